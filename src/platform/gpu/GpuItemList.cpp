/*
 * Lays cells out in a row and scrolls that row horizontally by touch. The list's content container
 * passes its touch events to a TouchScroller, which turns them into drags, flings and returns from
 * beyond an end. Positions run from minX() at the far end to 0 at the start, and moveTo applies
 * each one to the content and the scroll fraction together. advanceTime drives both the animations
 * and the clock that stamps touch samples, so it must run for release speeds to be measured.
 */
#include "platform/gpu/GpuItemList.h"

#include <algorithm>
#include <cmath>

#include "platform/anim/Easing.h"

namespace vh {

namespace {

// The release speed is read over the moves of this last stretch of time: an
// older move says nothing about how the finger left.
constexpr double kSpeedWindow = 0.1;

}  // namespace

void TouchScroller::setContent(std::weak_ptr<DisplayObject> content, float contentWidth) {
    content_ = std::move(content);
    setContentWidth(contentWidth);
}

// Clamping again pulls the content back in when a narrower width leaves it past the end.
void TouchScroller::setContentWidth(float width) {
    contentWidth_ = std::isfinite(width) ? std::max(0.f, width) : 0.f;
    moveTo(clamped(x_));
}

float TouchScroller::clamped(float x) const {
    if (!std::isfinite(x)) return 0;
    return std::clamp(x, minX(), 0.f);
}

void TouchScroller::moveTo(float x) {
    x_ = std::isfinite(x) ? x : 0;
    // No range, nothing to divide by: the content stands at its start.
    percent_ = range() > 0 ? std::clamp(-x_ / range(), 0.f, 1.f) : 0.f;
    if (auto c = content_.lock()) c->setX(x_);
}

// A move without duration is made at once, which also keeps advanceTime from dividing by zero.
void TouchScroller::animateTo(float x, double seconds) {
    if (seconds <= 0 || x == x_) {
        anim_.reset();
        moveTo(x);
        return;
    }
    anim_ = Move{x_, x, seconds, 0};
}

void TouchScroller::setPercent(float fraction, bool animated) {
    if (!std::isfinite(fraction)) fraction = 0;
    fraction = std::clamp(fraction, 0.f, 1.f);
    // With a range of 300, a fraction of 0.25 puts the content at -75.
    const float x = range() > 0 ? -fraction * range() : 0.f;
    if (animated) {
        animateTo(x, settings_.setSeconds);
    } else {
        anim_.reset();
        moveTo(x);
    }
}

void TouchScroller::sample(float x) {
    samples_.push_back({now_, x});
    std::erase_if(samples_, [this](const Sample& s) { return now_ - s.at > kSpeedWindow; });
}

// Dropping the animation lets a touch catch content that is still gliding.
void TouchScroller::touchBegan(float x) {
    anim_.reset();
    tracking_ = true;
    dragging_ = false;
    startX_ = lastX_ = x;
    samples_.clear();
    sample(x);
}

void TouchScroller::touchMoved(float x) {
    if (!tracking_ || !std::isfinite(x)) return;
    if (!dragging_) {
        if (std::fabs(x - startX_) < settings_.holdDistance) return;
        dragging_ = true;
        // The move that crosses the hold distance only sets the reference point, so the content
        // does not jump by that distance when the drag starts.
        lastX_ = x;
        sample(x);
        return;
    }
    const float dx = x - lastX_;
    lastX_ = x;
    sample(x);
    float next = x_ + dx;
    // Past an end the content follows the finger at half its movement.
    if (next > 0 || next < minX()) next = x_ + dx / 2;
    anim_.reset();
    moveTo(next);
}

void TouchScroller::touchEnded() {
    if (!tracking_) return;
    tracking_ = false;
    const bool dragged = dragging_;
    dragging_ = false;
    if (!dragged) return;
    // Pruned again because time may have passed since the last move: a finger held still beyond
    // the window leaves no samples and so no fling.
    std::erase_if(samples_, [this](const Sample& s) { return now_ - s.at > kSpeedWindow; });
    double speed = 0;
    if (samples_.size() >= 2) {
        const double dt = samples_.back().at - samples_.front().at;
        // Samples taken between two clock steps share a time, and the speed then stays 0.
        // Otherwise 20 units in 0.05 seconds give 400 per second.
        if (dt > 0) speed = (samples_.back().x - samples_.front().x) / dt;
    }
    samples_.clear();
    // Released past an end, the content returns to that end and the speed is ignored.
    if (x_ > 0 || x_ < minX()) {
        animateTo(clamped(x_), settings_.setSeconds);
        return;
    }
    const float target = clamped(static_cast<float>(x_ + speed * settings_.flingCarry));
    animateTo(target, settings_.flingSeconds);
}

void TouchScroller::handleTouch(const Event& e) {
    switch (e.phase) {
        case TouchPhase::Began:
            touchBegan(e.stagePoint.x);
            break;
        case TouchPhase::Moved:
            touchMoved(e.stagePoint.x);
            break;
        case TouchPhase::Ended:
            touchEnded();
            break;
    }
}

void TouchScroller::advanceTime(double seconds) {
    // Written this way round so that NaN is refused too.
    if (!(seconds > 0)) return;
    now_ += seconds;
    if (!anim_) return;
    Move& m = *anim_;
    m.done = std::min(m.seconds, m.done + seconds);
    const double t = m.done / m.seconds;
    const float x = static_cast<float>(m.from + (m.to - m.from) * easing::easeOutExpo(t));
    if (m.done >= m.seconds) {
        // Copied first, because m refers into the animation that reset destroys.
        const float end = m.to;
        anim_.reset();
        moveTo(end);
    } else {
        moveTo(x);
    }
}

std::shared_ptr<GpuItemList> GpuItemList::create(TouchScroller::Settings settings) {
    std::shared_ptr<GpuItemList> list(new GpuItemList());
    list->content_ = std::make_shared<Container>();
    list->content_->setName("content");
    list->addChild(list->content_);
    list->scroller_ = std::make_shared<TouchScroller>(settings);
    list->scroller_->setContent(list->content_, 0);
    list->content_->addListener(EventType::Touch, list,
                                [](GpuItemList& l, Event& e) { l.scroller_->handleTouch(e); });
    return list;
}

void GpuItemList::addItem(std::shared_ptr<DisplayObject> cell, float width) {
    if (!cell) return;
    // Uses the total before this cell is added: widths of 100 and 50 put the cells at 0 and 100
    // and make the content 150 wide.
    cell->setX(contentWidth_);
    content_->addChild(cell);
    items_.push_back(std::move(cell));
    // A negative or non-finite width counts as 0, so the next cell starts at the same place.
    contentWidth_ += std::isfinite(width) ? std::max(0.f, width) : 0.f;
    scroller_->setContentWidth(contentWidth_);
}

}  // namespace vh
