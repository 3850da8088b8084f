#pragma once

#include <array>
#include <functional>
#include <memory>
#include <optional>

#include "platform/classic/BitmapData.h"
#include "platform/classic/Canvas.h"
#include "platform/classic/DropShadowFilter.h"
#include "platform/display/DisplayObject.h"

namespace vh {

// What a classic object can have besides its content: a mask (only the parts
// of the object under the mask's shape show), a drop shadow, and a cached
// drawing reused while nothing in it changes. Drawn through a Canvas; under
// any other painter the content is drawn plainly.
class ClassicEffects {
  public:
    // The mask is drawn where it stands in the tree (or, when it has no
    // parent, in the masked object's space) and is itself not shown.
    void setMask(std::shared_ptr<DisplayObject> mask);  // (changes the stamp)
    const std::shared_ptr<DisplayObject>& mask() const { return mask_; }

    void setDropShadow(std::optional<DropShadowFilter> f) {
        shadow_ = std::move(f);
        invalidateCache();
    }
    const std::optional<DropShadowFilter>& dropShadow() const { return shadow_; }
    // How far, in pixels, drawing may reach past the object's bounds (its
    // shadow's blur and distance, and a pixel of rounding).
    int drawingMargin() const;

    // The object is drawn once into a picture and that picture is reused
    // while its transform keeps its scale and rotation; moving it reuses the
    // picture. A change of its own drawing invalidates it; code that changes
    // its children calls invalidateCache().
    void setCacheAsBitmap(bool on) {
        cacheAsBitmap_ = on;
        invalidateCache();
    }
    bool cacheAsBitmap() const { return cacheAsBitmap_; }
    void invalidateCache() {
        cache_.reset();
        ++stamp_;
    }
    // Changes whenever the object's own drawing changes, so the layer can
    // tell a frame that needs composing from one that does not.
    uint64_t contentStamp() const { return stamp_; }
    // Whether the last frame drew from the cached picture (for tests).
    bool drewFromCache() const { return drewFromCache_; }

  protected:
    ~ClassicEffects() = default;
    // Draws `content` with the effects in force.
    void drawWithEffects(DisplayObject& self, Painter& painter, const RenderState& state,
                         const std::function<void(Painter&, const RenderState&)>& content);

  private:
    struct Cache {
        CanvasLayer layer;  // cropped to its pixels, at the canvas position drawn
        float a, b, c, d, tx, ty;
        // Nothing of the drawing was cut off by the canvas's edges.
        bool whole;
        std::optional<std::array<float, 20>> colorMatrix;
    };

    std::shared_ptr<DisplayObject> mask_;
    std::optional<DropShadowFilter> shadow_;
    bool cacheAsBitmap_ = false;
    uint64_t stamp_ = 0;
    bool drewFromCache_ = false;
    std::optional<Cache> cache_;
};

}  // namespace vh
