#include "platform/classic/ClassicLayer.h"

#include <cmath>

#include "platform/classic/Canvas.h"

namespace vh {

ClassicLayer::ClassicLayer(float width, float height)
    : stage_(std::make_shared<Stage>(width, height)) {}

void ClassicLayer::resize(float width, float height) {
    stage_->setStageSize(width, height);
}

const BitmapData& ClassicLayer::renderFrame() {
    const int w = static_cast<int>(std::ceil(stage_->stageWidth()));
    const int h = static_cast<int>(std::ceil(stage_->stageHeight()));
    if (frame_.width() != w || frame_.height() != h) {
        frame_ = BitmapData(w, h);
    } else {
        frame_.fill(0);
    }
    if (visible_) drawInto(frame_, *stage_);
    return frame_;
}

void ClassicLayer::drawInto(BitmapData& target, DisplayObject& object, const Matrix2D& transform) {
    Canvas canvas(target);
    bool ok = false;
    const Matrix2D undoOwn = object.localMatrix().inverted(&ok);
    if (!ok) return;
    RenderState state;
    state.matrix = transform.after(undoOwn);
    // Drawing an object shows it even when it is hidden in its tree.
    const bool wasVisible = object.visible();
    object.setVisible(true);
    object.render(canvas, state);
    object.setVisible(wasVisible);
}

}  // namespace vh
