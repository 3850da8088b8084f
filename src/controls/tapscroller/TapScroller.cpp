/*
 * Scrolls one content object inside a fixed panel by moving the content's own x and y. Pointer
 * handlers and the frame step share the work: a press records the start and the allowed offsets,
 * moves place the content directly once the threshold is passed, and the release turns the last
 * frame's pointer step into a glide speed. While no drag is on, advanceTime lets settle glide each
 * used axis and spring it back into range. Axis 0 is horizontal and axis 1 vertical throughout.
 */
#include "controls/tapscroller/TapScroller.h"

#include <algorithm>
#include <cmath>

#include "platform/anim/AnimClock.h"
#include "platform/display/Stage.h"

namespace vh {

namespace {

constexpr uint32_t kBarColor = 0x888899;
constexpr float kBarThickness = 6;
constexpr float kBarInset = 2;
constexpr float kBarCorner = 8;
// Added or taken once a frame, so a bar needs ten frames to fade fully in or out.
constexpr float kBarFadeStep = 0.1f;
// The share of an overshoot kept each frame at the start edge. kEndSpring is the share closed at
// the far edge, so both edges shrink an overshoot by a fifth a frame.
constexpr float kRubberSpring = 0.8f;
constexpr float kEndSpring = 0.2f;
constexpr float kGlideDecay = 0.95f;

// Returns a reference, so callers can also assign through it, as settle does with the glide speed.
float& at(Point& p, int axis) {
    return axis == 0 ? p.x : p.y;
}

}  // namespace

std::shared_ptr<TapScroller> TapScroller::create(std::shared_ptr<DisplayObject> content,
                                                 float panelWidth, float panelHeight,
                                                 std::weak_ptr<AnimClock> frames) {
    std::shared_ptr<TapScroller> s(
        new TapScroller(std::move(content), panelWidth, panelHeight, std::move(frames)));
    // Children need a parent that is already shared.
    if (s->_content) s->addChild(s->_content);
    s->addChild(s->mask_);
    s->addChild(s->scrollBarV_);
    s->addChild(s->scrollBarH_);
    s->addListener(EventType::AddedToStage, s, [](TapScroller& self, Event&) { self.activate(); });
    return s;
}

TapScroller::TapScroller(std::shared_ptr<DisplayObject> content, float panelWidth,
                         float panelHeight, std::weak_ptr<AnimClock> frames)
    : _content(std::move(content)),
      frames_(std::move(frames)),
      panelWidth_(panelWidth),
      panelHeight_(panelHeight) {
    // Invisible, yet the whole panel catches the pointer.
    fillRect({0, 0, panelWidth, panelHeight}, 0, 0);
    mask_->fillRect({0, 0, panelWidth, panelHeight}, 0xFFFFFF);
    if (auto* effects = dynamic_cast<ClassicEffects*>(_content.get())) effects->setMask(mask_);
    scrollBarV_->setX(panelWidth - 10);
    scrollBarH_->setY(panelHeight - 10);
    // Drawn only at a press; each frame moves and fades them.
    scrollBarV_->setCacheAsBitmap(true);
    scrollBarH_->setCacheAsBitmap(true);
    // The bars show over the content but never take a press from it.
    scrollBarV_->setTouchable(false);
    scrollBarH_->setTouchable(false);
}

TapScroller::~TapScroller() {
    if (auto st = pointerStage_.lock()) {
        for (ListenerId id : pointerListeners_) st->removeListener(id);
    }
    // Set only between a press and its release, so this matters for a panel dropped in the middle
    // of a gesture.
    if (auto st = releaseStage_.lock(); st && stageReleaseListener_) {
        st->removeListener(stageReleaseListener_);
    }
}

// Needs an owning shared_ptr for shared_from_this, which is why create registers it and the
// constructor does not call it. The flag keeps a panel that is placed on a stage again from
// attaching its handlers and frame step twice.
void TapScroller::activate() {
    if (activated_) return;
    activated_ = true;
    auto self = std::static_pointer_cast<TapScroller>(shared_from_this());
    addListener(EventType::PointerPress, self,
                [](TapScroller& s, Event& e) { s.handleTouchDown(e); });
    // The frames without moves measure the pointer where it was last seen
    // anywhere on the stage.
    if (auto st = stage()) {
        for (EventType t :
             {EventType::PointerPress, EventType::PointerMove, EventType::PointerRelease}) {
            pointerListeners_.push_back(st->addListener(
                t, self, [](TapScroller& s, Event& e) { s.pointer_ = e.stagePoint; }));
        }
        pointerStage_ = st;
    }
    if (auto clock = frames_.lock()) clock->attach(self);
}

void TapScroller::handleTouchDown(Event& e) {
    auto self = std::static_pointer_cast<TapScroller>(shared_from_this());
    // A second press before the release finds these listeners already in place and adds none, but
    // it still restarts the measurements below.
    if (!moveListener_) {
        moveListener_ = addListener(EventType::PointerMove, self,
                                    [](TapScroller& s, Event& ev) { s.handleTouchMove(ev); });
    }
    if (!releaseListener_) {
        releaseListener_ = addListener(EventType::PointerRelease, self,
                                       [](TapScroller& s, Event& ev) { s.handleTouchUp(ev); });
    }
    // A release outside the panel ends the gesture too.
    if (auto st = stage(); st && !stageReleaseListener_) {
        stageReleaseListener_ =
            st->addListener(EventType::PointerRelease, self,
                            [](TapScroller& s, Event& ev) { s.handleTouchUp(ev); });
        releaseStage_ = st;
    }
    pointer_ = e.stagePoint;
    touchX_ = e.stagePoint.x;
    touchY_ = e.stagePoint.y;
    // A press halts a running glide at once.
    inertia_ = {0, 0};
    firstPos_ = e.stagePoint;
    firstPanelPos_ = {contentPos(0), contentPos(1)};
    // The limits are pointer offsets from this press, not content positions. With a panel of 300,
    // a content of 1000 and the content at -200, they are -500 and 200, which lead to positions
    // -700 and 0. A content shorter than the panel at position 0 gets 0 for both, so every drag of
    // it counts as overshoot.
    for (int axis = 0; axis < 2; ++axis) {
        const float c = at(firstPanelPos_, axis);
        at(min_, axis) = std::min(-c, panel(axis) - contentSize(axis) - c);
        at(max_, axis) = -c;
    }
    redrawBars();
    e.stopPropagation();
}

void TapScroller::handleTouchMove(Event& e) {
    touchDrag_ = true;
    pointer_ = e.stagePoint;
    touchX_ = e.stagePoint.x;
    touchY_ = e.stagePoint.y;
    Point d{touchX_ - firstPos_.x, touchY_ - firstPos_.y};
    // Passing the threshold on one used axis frees both used axes, and the drag then lasts until
    // the release even if the pointer returns. The offset is not reduced by the threshold: at 10,
    // a move of 11 shifts the content by the full 11.
    if ((useVertical && std::fabs(d.y) > scrollFactor) ||
        (useHorizontal && std::fabs(d.x) > scrollFactor)) {
        isDragging_ = true;
    }
    if (isDragging_) {
        for (int axis = 0; axis < 2; ++axis) {
            if (!uses(axis)) continue;
            float o = at(d, axis);
            const float lo = at(min_, axis), hi = at(max_, axis);
            // Past an end the content follows the square root of the overshoot.
            if (o < lo) o = lo - std::sqrt(lo - o);
            // With a limit of 200, an offset of 225 becomes 200 + 5, so 25 pixels of overshoot
            // show as 5.
            if (o > hi) o = hi + std::sqrt(o - hi);
            setContentPos(axis, at(firstPanelPos_, axis) + o);
        }
    }
    e.stopImmediatePropagation();
}

void TapScroller::handleTouchUp(Event& e) {
    if (moveListener_) removeListener(moveListener_);
    moveListener_ = 0;
    blobCount_ = 0;
    pointer_ = e.stagePoint;
    touchX_ = e.stagePoint.x;
    touchY_ = e.stagePoint.y;
    isDragging_ = false;
    for (int axis = 0; axis < 2; ++axis) {
        // diff_ is renewed once a frame, so the speed is in pixels per frame. An unused axis keeps
        // the zero set at the press.
        if (uses(axis)) at(inertia_, axis) = at(diff_, axis);
    }
    // The stage it was attached to may be gone or no longer ours: then
    // there is nothing to detach there.
    if (auto st = releaseStage_.lock(); st && stageReleaseListener_) {
        st->removeListener(stageReleaseListener_);
    }
    // Clearing the ids lets the next press attach anew and makes a repeated release harmless to
    // the listeners.
    stageReleaseListener_ = 0;
    releaseStage_.reset();
    if (releaseListener_) removeListener(releaseListener_);
    releaseListener_ = 0;
    e.stopImmediatePropagation();
}

// The elapsed time is ignored: glide, springs and fades advance by frames, so their duration
// depends on the frame rate.
void TapScroller::advanceTime(double) {
    if (touchDrag_) {
        diff_ = {touchX_ - lastTouchPos_.x, touchY_ - lastTouchPos_.y};
        lastTouchPos_ = {touchX_, touchY_};
        if (diff_.x == 0 || diff_.y == 0) touchDrag_ = false;
    } else {
        const Point local = globalToLocal(pointer_);
        diff_ = {local.x - lastPos_.x, local.y - lastPos_.y};
        lastPos_ = local;
    }
    for (int axis = 0; axis < 2; ++axis) {
        if (!uses(axis)) continue;
        // During a drag handleTouchMove owns the position; settling here as well would pull an
        // overshot content back under the pointer.
        if (isDragging_) {
            showBar(axis, contentPos(axis));
        } else {
            settle(axis);
        }
    }
}

void TapScroller::settle(int axis) {
    float p = contentPos(axis);
    float& speed = at(inertia_, axis);
    const float size = contentSize(axis), view = panel(axis);
    if (p > 0) {
        speed = 0;
        p *= kRubberSpring;
        if (p < 1) p = 0;
    }
    // The far edge rests at view - size. For a view of 300 and a size of 1000, -710 is 10 short of
    // -700 and moves to -708; a gap of 1 or less closes in one step, so the spring does end.
    if (size >= view && p < view - size) {
        speed = 0;
        float gap = (view - size) - p;
        if (gap > 1) gap *= kEndSpring;
        p += gap;
    }
    // A content shorter than the panel has a single resting place, 0, whichever side it was pulled
    // to.
    if (size < view && p < 0) {
        speed = 0;
        p *= kRubberSpring;
        if (p > -1) p = 0;
    }
    // A speed of 10 moves the content by 10, then 9.5, and so on, about 180 pixels over 45 frames,
    // until it is no longer above 1. The springs above zero the speed, so a glide that crosses an
    // edge turns into a spring on the next frame.
    if (std::fabs(speed) > 1) {
        p += speed;
        speed *= kGlideDecay;
    } else {
        speed = 0;
    }
    setContentPos(axis, p);
    if (speed != 0) {
        showBar(axis, p);
    } else {
        hideBar(axis);
    }
}

float TapScroller::barLength(int axis) const {
    const float size = contentSize(axis), view = panel(axis);
    // A content with no extent, or shorter than the panel, has nothing to
    // scroll past: the bar is as long as the panel, never longer.
    if (!(size > view)) return std::max(0.f, view);
    // The bar takes the same share of the panel as the panel does of the content: 300 of 1000
    // gives 90.
    return view * (view / size);
}

void TapScroller::showBar(int axis, float p) {
    Sprite& b = bar(axis);
    b.setAlpha(std::min(1.f, b.alpha() + kBarFadeStep));
    // At position -700 a view of 300 on a size of 1000 puts the bar at 210, where its length of 90
    // just reaches the panel's end. The upper bound is kept at 0 or more because std::clamp
    // requires ordered bounds.
    const float size = contentSize(axis), view = panel(axis);
    float along = size > 0 ? view * std::min(1.f, -p / size) : 0;
    // Pulled past an end, the bar stops at the panel's edge.
    along = std::clamp(along, 0.f, std::max(0.f, view - barLength(axis)));
    if (axis == 0) {
        b.setX(along);
    } else {
        b.setY(along);
    }
}

void TapScroller::hideBar(int axis) {
    Sprite& b = bar(axis);
    b.setAlpha(std::max(0.f, b.alpha() - kBarFadeStep));
}

// Shapes start at the sprite's origin along the scroll axis, since showBar moves the whole sprite.
// The length is that of the content at the press; a later resize shows at the next one.
void TapScroller::redrawBars() {
    scrollBarV_->clearGraphics();
    scrollBarH_->clearGraphics();
    if (useVertical) {
        scrollBarV_->fillRoundRect({kBarInset, 0, kBarThickness, barLength(1)}, kBarCorner,
                                   kBarCorner, kBarColor);
    }
    if (useHorizontal) {
        scrollBarH_->fillRoundRect({0, kBarInset, barLength(0), kBarThickness}, kBarCorner,
                                   kBarCorner, kBarColor);
    }
}

// Without a content, position and size read as 0, so the frame step runs on without a special
// case.
float TapScroller::contentPos(int axis) const {
    if (!_content) return 0;
    return axis == 0 ? _content->x() : _content->y();
}

void TapScroller::setContentPos(int axis, float p) {
    if (!_content) return;
    if (axis == 0) {
        _content->setX(p);
    } else {
        _content->setY(p);
    }
}

float TapScroller::contentSize(int axis) const {
    if (!_content) return 0;
    return axis == 0 ? _content->width() : _content->height();
}

}  // namespace vh
