/*
 * Draws a button as one of its looks, picked by a pointer state, and tests hits against a separate
 * shape that ignores that state. Presses and moves on the button itself enter a state; handlers
 * subscribed on the stage leave it, because the pointer may be released or move on outside the
 * button. Drawing and bounds both go through currentLook(), so they change together.
 */
#include "platform/classic/SimpleButton.h"

#include "platform/display/Stage.h"

namespace vh {

std::shared_ptr<SimpleButton> SimpleButton::create(std::shared_ptr<DisplayObject> up,
                                                   std::shared_ptr<DisplayObject> over,
                                                   std::shared_ptr<DisplayObject> down,
                                                   std::shared_ptr<DisplayObject> hit) {
    std::shared_ptr<SimpleButton> b(new SimpleButton());
    b->up_ = std::move(up);
    b->over_ = std::move(over);
    b->down_ = std::move(down);
    b->hit_ = std::move(hit);
    // attach() calls self(), which needs a shared_ptr that already owns the button, so this cannot
    // move into the constructor.
    b->attach();
    return b;
}

void SimpleButton::attach() {
    addListener(EventType::PointerPress, self(), [](SimpleButton& b, Event&) { b.onPress(); });
    addListener(EventType::PointerMove, self(), [](SimpleButton& b, Event&) { b.onHover(); });
}

std::shared_ptr<DisplayObject> SimpleButton::currentLook() const {
    const auto& look = state_ == State::Down ? down_ : state_ == State::Over ? over_ : up_;
    // A missing over or down look falls back to up_; without that too the result is null, which
    // callers check.
    return look ? look : up_;
}

Rect SimpleButton::localBounds() const {
    const auto look = currentLook();
    return look ? look->boundsInParent() : Rect{};
}

std::shared_ptr<DisplayObject> SimpleButton::hitTest(Point local) {
    if (!visible() || !touchable() || disposed()) return nullptr;
    const auto& shape = hit_ ? hit_ : up_;
    if (!shape) return nullptr;
    bool ok = false;
    // The point is in the button's space but the shape tests in its own; a shape scaled to zero
    // has no inverse and takes no hits.
    const Matrix2D inv = shape->localMatrix().inverted(&ok);
    if (!ok) return nullptr;
    // The hit shape decides even when it is hidden: it is never shown.
    const bool wasVisible = shape->visible();
    shape->setVisible(true);
    const bool hit = shape->hitTest(inv.apply(local)) != nullptr;
    shape->setVisible(wasVisible);
    return hit ? shared_from_this() : nullptr;
}

void SimpleButton::onPress() {
    pressed_ = true;
    state_ = State::Down;
    if (auto st = stage()) {
        std::weak_ptr<SimpleButton> weak = self();
        // Held weakly, so the stage's handler does not keep the button alive.
        stageRelease_ = st->subscribe(EventType::PointerRelease, [weak](Event&) {
            if (auto b = weak.lock()) b->onStageRelease();
        });
    }
}

void SimpleButton::onHover() {
    if (pressed_ || state_ == State::Over) return;
    state_ = State::Over;
    if (auto st = stage()) {
        std::weak_ptr<SimpleButton> weak = self();
        stageMove_ = st->subscribe(EventType::PointerMove, [weak](Event& e) {
            if (auto b = weak.lock()) b->onStageMove(e);
        });
    }
}

void SimpleButton::onStageMove(const Event& e) {
    if (pressed_) return;
    const Point local = globalToLocal(e.stagePoint);
    if (!hitTest(local)) {
        state_ = State::Up;
        stageMove_ = {};
    }
}

void SimpleButton::onStageRelease() {
    pressed_ = false;
    // Up even with the pointer still on the button; the next move there brings Over back through
    // onHover().
    state_ = State::Up;
    stageRelease_ = {};
}

void SimpleButton::dispose() {
    stageMove_ = {};
    stageRelease_ = {};
    up_.reset(), over_.reset(), down_.reset(), hit_.reset();
    DisplayObject::dispose();
}

void SimpleButton::draw(Painter& painter, const RenderState& state) {
    if (const auto look = currentLook()) look->render(painter, state);
}

}  // namespace vh
