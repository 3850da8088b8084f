#pragma once

#include <limits>
#include <memory>
#include <vector>

#include "platform/anim/Animatable.h"
#include "platform/classic/Sprite.h"
#include "platform/display/EventDispatcher.h"
#include "platform/display/Point.h"

namespace vh {

class AnimClock;

// A classic-layer window onto one larger content object, moved by dragging
// the pointer across it: a drag threshold, rubber-band resistance past the
// ends, a glide that decays after the release, a spring back into range, and
// thin bars that show while the content moves. Presses on controls inside
// the content still reach them. All lengths are stage pixels.
class TapScroller : public Sprite, public Animatable {
  public:
    // The panel starts working the first time it is placed on a stage: its
    // press handler and its frame step (on `frames`, the classic layer's
    // clock, which steps once a frame) then stay attached for its life.
    static std::shared_ptr<TapScroller> create(std::shared_ptr<DisplayObject> content,
                                               float panelWidth, float panelHeight,
                                               std::weak_ptr<AnimClock> frames);
    // The stage keeps what it was given for a dead panel until a pointer
    // event of that kind comes, which a client left alone never sends: a
    // panel made and dropped again and again would pile them up there.
    ~TapScroller() override;

    // The scrolled object; its position is the scroll position.
    std::shared_ptr<DisplayObject> _content;
    const std::shared_ptr<DisplayObject>& content() const { return _content; }
    // The drag threshold; a move must pass it (strictly) to start a drag.
    float scrollFactor = 10;
    bool useVertical = true;
    bool useHorizontal = true;

    // From outside: while true the bars show and the content neither glides
    // nor springs back; the next release ends it.
    void setDragging(bool on) { isDragging_ = on; }
    // Always 0: reset at every release and raised by nothing.
    float blobsOnScroller() const { return blobCount_; }

    const std::shared_ptr<Sprite>& scrollBarV() const { return scrollBarV_; }
    const std::shared_ptr<Sprite>& scrollBarH() const { return scrollBarH_; }

    // The frame step.
    void advanceTime(double seconds) override;

  private:
    TapScroller(std::shared_ptr<DisplayObject> content, float panelWidth, float panelHeight,
                std::weak_ptr<AnimClock> frames);
    void activate();
    void handleTouchDown(Event& e);
    void handleTouchMove(Event& e);
    void handleTouchUp(Event& e);
    void redrawBars();
    float contentPos(int axis) const;
    void setContentPos(int axis, float p);
    float contentSize(int axis) const;
    float panel(int axis) const { return axis == 0 ? panelWidth_ : panelHeight_; }
    bool uses(int axis) const { return axis == 0 ? useHorizontal : useVertical; }
    Sprite& bar(int axis) { return axis == 0 ? *scrollBarH_ : *scrollBarV_; }
    // Where the bar of that axis stands for the content's position, and how
    // long it is; both stay within the panel.
    float barLength(int axis) const;
    void showBar(int axis, float p);
    void hideBar(int axis);
    // Springs back and glides one axis for one frame.
    void settle(int axis);

    std::shared_ptr<Sprite> scrollBarV_ = std::make_shared<Sprite>();
    std::shared_ptr<Sprite> scrollBarH_ = std::make_shared<Sprite>();
    std::shared_ptr<Sprite> mask_ = std::make_shared<Sprite>();
    std::weak_ptr<AnimClock> frames_;
    bool isDragging_ = false;
    float touchX_ = std::numeric_limits<float>::quiet_NaN();
    float touchY_ = std::numeric_limits<float>::quiet_NaN();
    float blobCount_ = 0;
    bool touchDrag_ = false;
    float panelWidth_, panelHeight_;
    Point lastPos_{0, 0};
    Point lastTouchPos_{0, 0};
    Point firstPos_;
    Point firstPanelPos_;
    Point diff_;
    Point inertia_;
    Point min_, max_;
    // The pointer's last known stage position, for the frames without moves.
    Point pointer_;
    bool activated_ = false;
    ListenerId moveListener_ = 0, releaseListener_ = 0, stageReleaseListener_ = 0;
    std::weak_ptr<Stage> releaseStage_;
    // What activation gave the stage, taken back with the panel.
    std::vector<ListenerId> pointerListeners_;
    std::weak_ptr<Stage> pointerStage_;
};

}  // namespace vh
