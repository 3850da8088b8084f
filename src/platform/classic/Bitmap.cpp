/*
 * Draws a picture by handing its pixels and bounds to the canvas inside drawWithEffects; a painter
 * that is no Canvas gets nothing.
 */
#include "platform/classic/Bitmap.h"

#include "platform/classic/Canvas.h"

namespace vh {

void Bitmap::draw(Painter& painter, const RenderState& state) {
    if (!data_ || data_->empty()) return;
    drawWithEffects(*this, painter, state, [this](Painter& p, const RenderState& s) {
        if (auto* canvas = dynamic_cast<Canvas*>(&p))
            canvas->drawBitmap(*data_, localBounds(), s, smoothing_);
    });
}

}  // namespace vh
