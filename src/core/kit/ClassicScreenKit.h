#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "core/ScreenKit.h"
#include "platform/classic/BitmapData.h"
#include "platform/classic/TrueTypeFonts.h"
#include "platform/gpu/Texture.h"
#include "platform/gpu/TextureFormat.h"
#include "platform/gpu/TexturePool.h"

namespace vh {

// The one screen kit, of the running client and of screen tests alike:
// classic pictures and buttons from the rasterised interface pictures, GPU
// images in the current context's textures, TrueType labels in the embedded
// font.
class ClassicScreenKit : public ScreenKit {
  public:
    // `assetDir` holds ui/<name>.png and fonts/text-*.ttf.
    explicit ClassicScreenKit(std::string assetDir);
    // The current GPU context's pool (null while none exists).
    void setTextureSource(std::function<TexturePool*()> source) override {
        textures_ = std::move(source);
    }

    std::shared_ptr<DisplayObject> picture(std::string_view name) override;
    std::shared_ptr<DisplayObject> gpuImage(std::string_view name) override;
    std::shared_ptr<DisplayObject> button(std::string_view up, std::string_view down) override;
    std::shared_ptr<KitLabel> label(const TextFormat& format) override;
    float calculateTextFieldH(std::string_view text, float width, float fontSize) override;

    const std::shared_ptr<TrueTypeFonts>& fonts() const { return fonts_; }
    // The faces of a kit for text fields of a window's own (HTML texts);
    // a kit of another kind gives faces that hold none.
    static std::shared_ptr<TrueTypeFonts> fontsOf(ScreenKit& kit) {
        if (auto* classic = dynamic_cast<ClassicScreenKit*>(&kit)) return classic->fonts();
        return std::make_shared<TrueTypeFonts>();
    }
    // The pixels every classic picture of that name shows while one does
    // (read again once none does): how a caller tells which picture a
    // Bitmap holds.
    std::shared_ptr<const BitmapData> pictureData(std::string_view name) { return decoded(name); }

  private:
    struct Decoded {
        // Shared by the classic pictures showing it while one does, and read
        // again once none does: a screen left (the login's full-window
        // background) keeps no pixels through the next one. A picture only
        // GPU images show keeps none once uploaded (the GPU holds them).
        std::weak_ptr<const BitmapData> bitmap;
        // The texture every GPU image of the picture shows while one does:
        // a duel places the same picture hundreds of times, and a texture
        // each would fill page after page with copies of it.
        std::weak_ptr<Texture> texture;
    };
    // The picture's pixels from its file; empty when it cannot be read.
    std::shared_ptr<const BitmapData> read(std::string_view name) const;
    // The decoded picture, shared while a picture shows it; an unreadable
    // file gives an empty one, which is not kept.
    std::shared_ptr<const BitmapData> decoded(std::string_view name);
    void sizeToDesign(DisplayObject& o, std::string_view name) const;

    std::string assetDir_;
    std::function<TexturePool*()> textures_;
    std::shared_ptr<TrueTypeFonts> fonts_;
    // Pictures for GPU images made while no context exists: empty, safe.
    TexturePool noContext_{nullptr};
    // Hashes a name as a view, so that a look-up by a view makes no string.
    struct NameHash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const noexcept {
            return std::hash<std::string_view>{}(s);
        }
    };
    // Every picture a screen builds is looked up here: hashed, not a walk
    // of string comparisons down a tree.
    std::unordered_map<std::string, Decoded, NameHash, std::equal_to<>> cache_;
};

}  // namespace vh
