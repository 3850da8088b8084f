#pragma once
// The kit the screen targets share across their runs.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "core/kit/ClassicScreenKit.h"
#include "platform/classic/Bitmap.h"
#include "platform/gpu/GpuImage.h"

namespace vh::fuzz {

// The one kit, which also keeps the pixels of each packaged picture it gave
// a classic picture, a button or a GPU image, and the texture of each GPU
// image: the kit itself keeps them only while something shows them, so
// every input's screen would decode (inflate and premultiply) or upload them
// all again, which took most of a run.
class KeepingKit final : public ClassicScreenKit {
  public:
    using ClassicScreenKit::ClassicScreenKit;
    std::shared_ptr<DisplayObject> picture(std::string_view name) override {
        auto shown = ClassicScreenKit::picture(name);
        // The pixels the picture holds (the kit's own while they are kept,
        // so the same pointer each time): asking the kit again would read a
        // missing file a second time.
        const auto* bitmap = dynamic_cast<const Bitmap*>(shown.get());
        if (bitmap && bitmap->bitmapData() && !bitmap->bitmapData()->empty()) {
            pixels_.insert(bitmap->bitmapData());
        }
        return shown;
    }
    std::shared_ptr<DisplayObject> gpuImage(std::string_view name) override {
        // A new GPU layer makes new textures (a duel opened from a list makes
        // one for every input), and the kit uploads them from the pixels a
        // picture still shows, else from the file, decoded again: kept here,
        // they are decoded once.
        auto it = kept_.find(name);
        if ((it == kept_.end() || !it->second || !it->second->valid()) && !unread_.count(name)) {
            auto pixels = pictureData(name);
            if (!pixels->empty()) {
                pixels_.insert(std::move(pixels));
            } else {
                // Read once more by the kit itself, not a third time.
                unread_.emplace(name);
            }
        }
        auto image = ClassicScreenKit::gpuImage(name);
        // By name: a new GPU layer makes new textures, and the old ones go.
        if (auto* gpu = dynamic_cast<GpuImage*>(image.get())) {
            if (it == kept_.end()) {
                kept_.emplace(std::string(name), gpu->texture());
            } else if (it->second != gpu->texture()) {
                it->second = gpu->texture();
            }
        }
        return image;
    }

  private:
    // Both are asked for every picture a screen builds: hashed, not a walk
    // of string comparisons down a tree.
    struct NameHash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const noexcept {
            return std::hash<std::string_view>{}(s);
        }
    };
    std::unordered_set<std::shared_ptr<const BitmapData>> pixels_;
    std::unordered_map<std::string, std::shared_ptr<Texture>, NameHash, std::equal_to<>> kept_;
    std::unordered_set<std::string, NameHash, std::equal_to<>> unread_;
};

// One kit for every run, as the client keeps one for its whole life: its
// packaged pictures are decoded once, where decoding them again for each
// input took most of a run and is not what is fuzzed. A client lets go of
// the kit's texture source when it ends, so each run's client takes it over.
inline std::shared_ptr<ClassicScreenKit> packagedKit() {
    static const auto kit = std::make_shared<KeepingKit>(VH_ASSET_DIR);
    return kit;
}

}  // namespace vh::fuzz
