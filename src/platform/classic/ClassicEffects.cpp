#include "platform/classic/ClassicEffects.h"

#include <algorithm>
#include <cmath>

#include "platform/classic/Canvas.h"
#include "platform/display/Container.h"

namespace vh {

namespace {

// The smallest box that holds every non-transparent pixel, or nullopt.
std::optional<std::array<int, 4>> opaqueBox(const BitmapData& b) {
    int x0 = b.width(), y0 = b.height(), x1 = -1, y1 = -1;
    for (int y = 0; y < b.height(); ++y)
        for (int x = 0; x < b.width(); ++x)
            if (b.pixel(x, y)[3] != 0) {
                x0 = std::min(x0, x), y0 = std::min(y0, y);
                x1 = std::max(x1, x), y1 = std::max(y1, y);
            }
    if (x1 < 0) return std::nullopt;
    return std::array<int, 4>{x0, y0, x1 + 1, y1 + 1};
}

BitmapData crop(const BitmapData& src, int x0, int y0, int x1, int y1) {
    BitmapData out(x1 - x0, y1 - y0);
    for (int y = y0; y < y1; ++y)
        std::copy_n(src.pixel(x0, y), static_cast<size_t>(x1 - x0) * 4, out.pixel(0, y - y0));
    return out;
}

// Places a cropped picture back onto a full-size layer at an offset.
BitmapData uncrop(const BitmapData& part, int w, int h, int atX, int atY) {
    BitmapData out(w, h);
    for (int y = 0; y < part.height(); ++y) {
        const int ty = y + atY;
        if (ty < 0 || ty >= h) continue;
        for (int x = 0; x < part.width(); ++x) {
            const int tx = x + atX;
            if (tx < 0 || tx >= w) continue;
            std::copy_n(part.pixel(x, y), 4, out.pixel(tx, ty));
        }
    }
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

void ClassicEffects::drawWithEffects(
    DisplayObject& self, Painter& painter, const RenderState& state,
    const std::function<void(Painter&, const RenderState&)>& content) {
    drewFromCache_ = false;
    auto* canvas = dynamic_cast<Canvas*>(&painter);
    if (!canvas || (!mask_ && !shadow_ && !cacheAsBitmap_)) {
        content(painter, state);
        return;
    }

    BitmapData layer;
    const bool cacheFits = cache_ && cache_->a == state.matrix.a && cache_->b == state.matrix.b &&
                           cache_->c == state.matrix.c && cache_->d == state.matrix.d;
    if (cacheAsBitmap_ && cacheFits) {
        // Moved only: the same picture, shifted by whole pixels.
        const int dx = static_cast<int>(std::lround(state.matrix.tx - cache_->tx));
        const int dy = static_cast<int>(std::lround(state.matrix.ty - cache_->ty));
        layer = uncrop(cache_->pixels, canvas->width(), canvas->height(), cache_->x + dx,
                       cache_->y + dy);
        drewFromCache_ = true;
    } else {
        RenderState opaque = state;
        opaque.alpha = 1;  // alpha is applied once, when the layer is composed
        canvas->beginLayer();
        content(*canvas, opaque);
        layer = canvas->endLayer();
        if (shadow_) {
            BitmapData shade = makeDropShadow(layer, *shadow_);
            canvas->beginLayer();
            canvas->compositeLayer(shade, 1);
            if (!shadow_->hideObject) canvas->compositeLayer(layer, 1);
            layer = canvas->endLayer();
        }
        if (cacheAsBitmap_) {
            Cache c{};
            if (auto box = opaqueBox(layer)) {
                c.pixels = crop(layer, (*box)[0], (*box)[1], (*box)[2], (*box)[3]);
                c.x = (*box)[0], c.y = (*box)[1];
            }
            c.a = state.matrix.a, c.b = state.matrix.b, c.c = state.matrix.c, c.d = state.matrix.d;
            c.tx = state.matrix.tx, c.ty = state.matrix.ty;
            cache_ = std::move(c);
        }
    }

    if (mask_) {
        // The mask's own place in the tree, seen from where this object is drawn.
        RenderState ms;
        ms.matrix = state.matrix;
        if (mask_->parent()) {
            bool ok = false;
            const Matrix2D selfToRoot = self.globalMatrix();
            const Matrix2D rootToSelf = selfToRoot.inverted(&ok);
            if (ok)
                ms.matrix = state.matrix.after(rootToSelf).after(mask_->parent()->globalMatrix());
        }
        canvas->beginLayer();
        mask_->setVisible(true);
        mask_->render(*canvas, ms);
        mask_->setVisible(false);
        BitmapData maskLayer = canvas->endLayer();
        canvas->compositeLayer(layer, state.alpha, &maskLayer);
    } else {
        canvas->compositeLayer(layer, state.alpha);
    }
}

}  // namespace vh
