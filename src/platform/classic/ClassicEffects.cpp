#include "platform/classic/ClassicEffects.h"

#include <algorithm>
#include <cmath>

#include "platform/classic/Canvas.h"
#include "platform/display/Container.h"

namespace vh {

namespace {

// The layer cut down to its non-transparent pixels (an empty layer when none).
CanvasLayer cropToPixels(const CanvasLayer& l) {
    const BitmapData& b = l.pixels;
    int x0 = b.width(), y0 = b.height(), x1 = -1, y1 = -1;
    for (int y = 0; y < b.height(); ++y)
        for (int x = 0; x < b.width(); ++x)
            if (b.pixel(x, y)[3] != 0) {
                x0 = std::min(x0, x), y0 = std::min(y0, y);
                x1 = std::max(x1, x), y1 = std::max(y1, y);
            }
    if (x1 < 0) return {};
    CanvasLayer out{BitmapData(x1 - x0 + 1, y1 - y0 + 1), l.x + x0, l.y + y0};
    for (int y = y0; y <= y1; ++y)
        std::copy_n(b.pixel(x0, y), static_cast<size_t>(x1 - x0 + 1) * 4,
                    out.pixels.pixel(0, y - y0));
    return out;
}

}  // namespace

void ClassicEffects::setMask(std::shared_ptr<DisplayObject> mask) {
    if (mask_ && mask_ != mask) mask_->setVisible(true);
    mask_ = std::move(mask);
    invalidateCache();
    // A mask is a shape, not something to show.
    if (mask_) mask_->setVisible(false);
}

int ClassicEffects::drawingMargin() const {
    int margin = 1;
    if (shadow_) {
        const float blur =
            std::max(std::clamp(shadow_->blurX, 0.f, 64.f), std::clamp(shadow_->blurY, 0.f, 64.f));
        margin += static_cast<int>(std::ceil(blur * std::clamp(shadow_->quality, 1, 3) +
                                             std::clamp(std::fabs(shadow_->distance), 0.f, 1e4f)));
    }
    return margin;
}

void ClassicEffects::drawWithEffects(
    DisplayObject& self, Painter& painter, const RenderState& state,
    const std::function<void(Painter&, const RenderState&)>& content) {
    drewFromCache_ = false;
    auto* canvas = dynamic_cast<Canvas*>(&painter);
    if (!canvas || (!mask_ && !shadow_ && !cacheAsBitmap_)) {
        content(painter, state);
        return;
    }

    // Work only over the object's own pixels (and its shadow's reach), never
    // the whole canvas.
    const Rect r = state.matrix.mapRect(self.localBounds());
    if (!std::isfinite(r.x + r.y + r.width + r.height)) return;
    const int margin = drawingMargin();
    const auto clampI = [](float v) { return static_cast<int>(std::clamp(v, -1e6f, 1e6f)); };
    const int bx0 = clampI(std::floor(r.x)) - margin, by0 = clampI(std::floor(r.y)) - margin;
    const int bx1 = clampI(std::ceil(r.right())) + margin,
              by1 = clampI(std::ceil(r.bottom())) + margin;
    // Outside the part of the frame being composed: nothing to show.
    if (!canvas->reaches(bx0, by0, bx1, by1)) return;

    CanvasLayer layer;
    // The picture holds the colours it was drawn in: a new colour matrix (the
    // object or a container greyed) draws afresh.
    const auto tint = [](const std::optional<ColorMatrix>& m) {
        return m && !m->isIdentity() ? std::optional(m->values()) : std::nullopt;
    };
    const bool cacheFits = cache_ && cache_->whole && cache_->a == state.matrix.a &&
                           cache_->b == state.matrix.b && cache_->c == state.matrix.c &&
                           cache_->d == state.matrix.d &&
                           cache_->colorMatrix == tint(state.colorMatrix);
    if (cacheAsBitmap_ && cacheFits) {
        // Moved only: the same picture, shifted by whole pixels.
        layer = cache_->layer;
        layer.x += static_cast<int>(std::lround(state.matrix.tx - cache_->tx));
        layer.y += static_cast<int>(std::lround(state.matrix.ty - cache_->ty));
        drewFromCache_ = true;
    } else {
        RenderState opaque = state;
        opaque.alpha = 1;  // alpha is applied once, when the layer is composed
        canvas->beginLayer(bx0, by0, bx1, by1);
        content(*canvas, opaque);
        layer = canvas->endLayer();
        if (shadow_) {
            CanvasLayer shade{makeDropShadow(layer.pixels, *shadow_), layer.x, layer.y};
            canvas->beginLayer(layer.x, layer.y, layer.x + layer.pixels.width(),
                               layer.y + layer.pixels.height());
            canvas->compositeLayer(shade, 1);
            if (!shadow_->hideObject) canvas->compositeLayer(layer, 1);
            layer = canvas->endLayer();
        }
        if (cacheAsBitmap_) {
            // Drawn partly off the canvas, the picture lacks what was cut off:
            // it may be shown again only where it stands now.
            const bool whole = bx0 + 1 >= 0 && by0 + 1 >= 0 && bx1 - 1 <= canvas->width() &&
                               by1 - 1 <= canvas->height();
            Cache c{cropToPixels(layer), state.matrix.a, state.matrix.b,
                    state.matrix.c,      state.matrix.d, state.matrix.tx,
                    state.matrix.ty,     whole,          tint(state.colorMatrix)};
            cache_ = std::move(c);
        }
    }

    if (mask_) {
        // The mask's own place in the tree, seen from where this object is drawn.
        RenderState ms;
        ms.matrix = state.matrix;
        if (mask_->parent()) {
            bool ok = false;
            const Matrix2D rootToSelf = self.globalMatrix().inverted(&ok);
            if (ok)
                ms.matrix = state.matrix.after(rootToSelf).after(mask_->parent()->globalMatrix());
        }
        canvas->beginLayer(layer.x, layer.y, layer.x + layer.pixels.width(),
                           layer.y + layer.pixels.height());
        mask_->setVisible(true);
        mask_->render(*canvas, ms);
        mask_->setVisible(false);
        const CanvasLayer maskLayer = canvas->endLayer();
        canvas->compositeLayer(layer, state.alpha, &maskLayer);
    } else {
        canvas->compositeLayer(layer, state.alpha);
    }
}

}  // namespace vh
