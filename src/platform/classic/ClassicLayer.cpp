#include "platform/classic/ClassicLayer.h"

#include <algorithm>
#include <cmath>

#include "platform/classic/Canvas.h"
#include "platform/classic/ClassicEffects.h"
#include "platform/classic/SimpleButton.h"
#include "platform/display/Container.h"

namespace vh {

ClassicLayer::ClassicLayer(float width, float height)
    : stage_(std::make_shared<Stage>(width, height)) {}

void ClassicLayer::resize(float width, float height) {
    stage_->setStageSize(width, height);
}

namespace {

// FNV-1a over what decides how an object is drawn.
struct Hasher {
    uint64_t h = 1469598103934665603ull;
    template <class T>
    void add(const T& v) {
        const auto* b = reinterpret_cast<const unsigned char*>(&v);
        for (size_t i = 0; i < sizeof(T); ++i) h = (h ^ b[i]) * 1099511628211ull;
    }
};

void hashTree(const DisplayObject& o, Hasher& h) {
    h.add(&o);
    h.add(o.x()), h.add(o.y()), h.add(o.scaleX()), h.add(o.scaleY()), h.add(o.rotation());
    h.add(o.alpha()), h.add(o.visible()), h.add(o.disposed()), h.add(o.blendMode());
    h.add(o.colorMatrix().has_value());
    if (const auto& m = o.colorMatrix()) h.add(m->values());
    if (const auto* fx = dynamic_cast<const ClassicEffects*>(&o)) {
        h.add(fx->contentStamp());
        if (fx->mask() && !fx->mask()->parent()) hashTree(*fx->mask(), h);
    }
    if (const auto* b = dynamic_cast<const SimpleButton*>(&o)) {
        h.add(b->state());
        if (const auto look = b->currentLook()) hashTree(*look, h);
    }
    if (const auto* c = dynamic_cast<const Container*>(&o)) {
        h.add(c->numChildren());
        for (const auto& child : c->children()) hashTree(*child, h);
    }
}

}  // namespace

uint64_t ClassicLayer::signature() const {
    Hasher h;
    h.add(visible_);
    if (visible_) hashTree(*stage_, h);
    return h.h;
}

const BitmapData& ClassicLayer::renderFrame() {
    // Compared with the frame as it can be made: a stage beyond the largest
    // picture would otherwise look resized, and be drawn anew, every frame.
    const auto side = [](float v) {
        return static_cast<int>(std::clamp(std::ceil(v), 0.f, float{BitmapData::kMaxSide}));
    };
    const int w = side(stage_->stageWidth());
    const int h = side(stage_->stageHeight());
    const uint64_t sig = signature();
    const bool resized = frame_.width() != w || frame_.height() != h;
    changed_ = forced_ || resized || sig != lastSignature_;
    if (!changed_) return frame_;
    forced_ = false;
    lastSignature_ = sig;
    if (resized) {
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
