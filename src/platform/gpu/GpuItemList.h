#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "platform/anim/Animatable.h"
#include "platform/display/Container.h"
#include "platform/display/Event.h"

namespace vh {

// Moves a content sideways under a finger: a hold distance before a touch
// scrolls (so a tap stays a tap), elastic ends that follow the finger at half
// its movement and spring back, a fling with the release speed that always
// stops inside the range, and positions set from outside reached with an
// exponential ease-out. The position is also a fraction of the range, 0 with
// the content's left edge at the view's, 1 with its right edge at the view's
// right; a content not wider than the view has no range and sits at 0.
// It steps with the animation clock it is attached to.
class TouchScroller : public Animatable {
  public:
    struct Settings {
        // Pixels a touch must travel along the axis before it scrolls.
        float holdDistance = 10;
        // The width the range is measured against.
        float viewWidth = 100;
        // Seconds to a position set from outside, and to spring back.
        double setSeconds = 0.2;
        // How far a fling carries: the release speed times this, in seconds.
        double flingCarry = 0.35;
        double flingSeconds = 0.8;
    };

    TouchScroller() : TouchScroller(Settings{}) {}
    explicit TouchScroller(Settings settings) : settings_(settings) {}

    // The object moved; held weakly.
    void setContent(std::weak_ptr<DisplayObject> content, float contentWidth);
    void setContentWidth(float width);

    // Touch phases in the coordinates of the content's parent (or any frame
    // that does not move with the content).
    void touchBegan(float x);
    void touchMoved(float x);
    void touchEnded();
    // One Touch event of the content, by its phase.
    void handleTouch(const Event& e);

    // The range's fraction now, 0..1 (0 without a range).
    float percent() const { return percent_; }
    // Moves to a fraction of the range (clamped to 0..1): at once, or over
    // the set time.
    void setPercent(float fraction, bool animated);

    float position() const { return x_; }
    float range() const { return contentWidth_ - settings_.viewWidth; }
    bool isDragging() const { return dragging_; }
    bool isMoving() const { return anim_.has_value(); }
    const Settings& settings() const { return settings_; }

    void advanceTime(double seconds) override;

  private:
    struct Move {
        float from = 0;
        float to = 0;
        double seconds = 0;
        double done = 0;
    };
    float minX() const { return range() > 0 ? -range() : 0; }
    float clamped(float x) const;
    void moveTo(float x);
    void animateTo(float x, double seconds);
    void sample(float x);

    Settings settings_;
    std::weak_ptr<DisplayObject> content_;
    float contentWidth_ = 0;
    float x_ = 0;
    float percent_ = 0;
    double now_ = 0;
    bool tracking_ = false;
    bool dragging_ = false;
    float startX_ = 0;
    float lastX_ = 0;
    struct Sample {
        double at;
        float x;
    };
    std::vector<Sample> samples_;
    std::optional<Move> anim_;
};

// A horizontal row of equal cells, each at the right edge of the one before,
// in a content the scroller moves; the content forwards its touches to it.
class GpuItemList : public Container {
  public:
    // Made through create, so the content's listener can hold the list weakly.
    static std::shared_ptr<GpuItemList> create(TouchScroller::Settings settings = {});

    void addItem(std::shared_ptr<DisplayObject> cell, float width);
    const std::vector<std::shared_ptr<DisplayObject>>& items() const { return items_; }
    Container& content() { return *content_; }
    const Container& content() const { return *content_; }
    float contentWidth() const { return contentWidth_; }
    const std::shared_ptr<TouchScroller>& scroller() const { return scroller_; }

  private:
    GpuItemList() = default;

    std::shared_ptr<Container> content_;
    std::shared_ptr<TouchScroller> scroller_;
    std::vector<std::shared_ptr<DisplayObject>> items_;
    float contentWidth_ = 0;
};

}  // namespace vh
