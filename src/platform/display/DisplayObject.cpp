#include "platform/display/DisplayObject.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/display/Container.h"
#include "platform/display/Stage.h"

namespace vh {

std::shared_ptr<Stage> DisplayObject::stage() const {
    std::shared_ptr<const DisplayObject> top;
    for (auto p = parent_.lock(); p; p = p->parent_.lock()) top = p;
    if (!top) {
        if (!isStage()) return nullptr;
        top = weak_from_this().lock();
    }
    if (!top || !top->isStage()) return nullptr;
    return std::const_pointer_cast<Stage>(std::static_pointer_cast<const Stage>(top));
}

std::shared_ptr<DisplayObject> DisplayObject::root() {
    std::shared_ptr<DisplayObject> top = weak_from_this().lock();
    for (auto p = parent_.lock(); p; p = p->parent_.lock()) top = p;
    return top;
}

void DisplayObject::removeFromParent(bool disposeIt) {
    if (auto p = parent_.lock()) {
        p->removeChild(this, disposeIt);
    } else if (disposeIt) {
        dispose();
    }
}

Matrix2D DisplayObject::localMatrix() const {
    return Matrix2D::compose(x_, y_, scaleX_, scaleY_, rotation_);
}

Matrix2D DisplayObject::globalMatrix() const {
    Matrix2D m = localMatrix();
    for (auto p = parent_.lock(); p; p = p->parent_.lock()) m = p->localMatrix().after(m);
    return m;
}

Rect DisplayObject::bounds(const DisplayObject* space) const {
    Matrix2D toRoot = globalMatrix();
    if (!space) return toRoot.mapRect(localBounds());
    bool ok = false;
    Matrix2D fromRoot = space->globalMatrix().inverted(&ok);
    if (!ok) return {};
    return fromRoot.after(toRoot).mapRect(localBounds());
}

Rect DisplayObject::boundsInParent() const {
    return localMatrix().mapRect(localBounds());
}

float DisplayObject::width() const {
    return boundsInParent().width;
}
float DisplayObject::height() const {
    return boundsInParent().height;
}

namespace {
// The scale that makes a measured size `current` (content size `own` at
// `scale`) become `target`; unchanged when there is nothing to scale.
float scaleFor(float target, float current, float own, float scale) {
    if (current != 0) return scale * target / current;
    // Scaled to zero: start again from the content's own size.
    if (own != 0 && scale == 0) return target / own;
    return scale;
}
}  // namespace

void DisplayObject::setWidth(float w) {
    fitWidth(w, localBounds());
}

void DisplayObject::setHeight(float h) {
    fitHeight(h, localBounds());
}

void DisplayObject::setSize(float w, float h) {
    const Rect own = localBounds();
    fitWidth(w, own);
    fitHeight(h, own);
}

void DisplayObject::fitWidth(float w, const Rect& own) {
    scaleX_ = scaleFor(w, localMatrix().mapRect(own).width, own.width, scaleX_);
}

void DisplayObject::fitHeight(float h, const Rect& own) {
    scaleY_ = scaleFor(h, localMatrix().mapRect(own).height, own.height, scaleY_);
}

Point DisplayObject::localToGlobal(Point p) const {
    return globalMatrix().apply(p);
}

Point DisplayObject::globalToLocal(Point p) const {
    bool ok = false;
    Matrix2D inv = globalMatrix().inverted(&ok);
    return ok ? inv.apply(p) : Point{};
}

std::shared_ptr<DisplayObject> DisplayObject::hitTest(Point local) {
    if (!visible_ || !touchable_ || disposed_) return nullptr;
    // An object not owned by a shared_ptr (being built) cannot be a target.
    return localBounds().contains(local) ? weak_from_this().lock() : nullptr;
}

void DisplayObject::dispatchEvent(Event& e) {
    std::shared_ptr<DisplayObject> self = weak_from_this().lock();
    if (!self) {
        // Not (or no longer) owned by a shared_ptr: only its own listeners hear it.
        e.currentTarget = this;
        invokeListeners(e);
        e.currentTarget = nullptr;
        return;
    }
    if (!e.target) e.target = self;
    if (!e.bubbles) {
        // The path would be this object alone, which `self` holds.
        if (!disposed_) {
            e.currentTarget = this;
            invokeListeners(e);
        }
        e.currentTarget = nullptr;
        return;
    }
    // The path is taken before any listener runs and holds every object on it,
    // so a listener that removes or drops objects cannot pull the path away.
    std::vector<std::shared_ptr<DisplayObject>> path{self};
    for (auto p = parent_.lock(); p; p = p->parent_.lock()) path.push_back(p);
    for (const auto& obj : path) {
        if (obj->disposed_) continue;
        e.currentTarget = obj.get();
        obj->invokeListeners(e);
        if (e.propagationStopped()) break;
    }
    e.currentTarget = nullptr;
}

void DisplayObject::render(Painter& painter, const RenderState& parentState) {
    if (!visible_ || disposed_) return;
    float a = std::clamp(alpha_, 0.0f, 1.0f);
    if (!(a > 0)) return;  // also skips NaN
    // Made whole in one go: filled in field by field after a default
    // construction, the state was first cleared, colour matrix and all, for
    // every object drawn.
    const RenderState state{
        parentState.matrix.after(localMatrix()), parentState.alpha * a,
        blend_ == BlendMode::Auto ? parentState.blend : blend_,
        !colorMatrix_ ? parentState.colorMatrix
        : parentState.colorMatrix
            ? std::optional<ColorMatrix>(parentState.colorMatrix->after(*colorMatrix_))
            : colorMatrix_};
    draw(painter, state);
}

void DisplayObject::dispose() {
    disposed_ = true;
    removeAllListeners();
}

float DisplayObject::tweenGet(TweenProp prop) const {
    switch (prop) {
        case TweenProp::X:
            return x_;
        case TweenProp::Y:
            return y_;
        case TweenProp::Width:
            return width();
        case TweenProp::Height:
            return height();
        case TweenProp::Alpha:
            return alpha_;
        case TweenProp::ScaleX:
            return scaleX_;
        case TweenProp::ScaleY:
            return scaleY_;
        case TweenProp::Rotation:
            return rotation_;
    }
    return 0;
}

void DisplayObject::tweenSetAll(std::span<const TweenValue> values) {
    std::optional<Rect> own;
    for (const TweenValue& v : values) {
        if (v.prop != TweenProp::Width && v.prop != TweenProp::Height) {
            tweenSet(v.prop, v.value);
            continue;
        }
        if (!own) own = localBounds();
        if (v.prop == TweenProp::Width) {
            fitWidth(v.value, *own);
        } else {
            fitHeight(v.value, *own);
        }
    }
}

void DisplayObject::tweenSet(TweenProp prop, float value) {
    switch (prop) {
        case TweenProp::X:
            x_ = value;
            break;
        case TweenProp::Y:
            y_ = value;
            break;
        case TweenProp::Width:
            setWidth(value);
            break;
        case TweenProp::Height:
            setHeight(value);
            break;
        case TweenProp::Alpha:
            alpha_ = value;
            break;
        case TweenProp::ScaleX:
            scaleX_ = value;
            break;
        case TweenProp::ScaleY:
            scaleY_ = value;
            break;
        case TweenProp::Rotation:
            rotation_ = value;
            break;
    }
}

}  // namespace vh
