#pragma once

#include <memory>

#include "platform/display/DisplayObject.h"
#include "platform/display/Subscription.h"

namespace vh {

// A classic button with up, over and down looks and a hit shape (the up
// look when none is given). It shows down while pressed, over while a mouse
// hovers it without pressing, up otherwise; a release anywhere ends the
// press. Screens listen for Click on it.
class SimpleButton : public DisplayObject {
  public:
    enum class State { Up, Over, Down };

    static std::shared_ptr<SimpleButton> create(std::shared_ptr<DisplayObject> up,
                                                std::shared_ptr<DisplayObject> over,
                                                std::shared_ptr<DisplayObject> down,
                                                std::shared_ptr<DisplayObject> hit = nullptr);

    State state() const { return state_; }
    const std::shared_ptr<DisplayObject>& upState() const { return up_; }
    const std::shared_ptr<DisplayObject>& overState() const { return over_; }
    const std::shared_ptr<DisplayObject>& downState() const { return down_; }
    const std::shared_ptr<DisplayObject>& hitState() const { return hit_; }
    void setUpState(std::shared_ptr<DisplayObject> s) { up_ = std::move(s); }
    void setOverState(std::shared_ptr<DisplayObject> s) { over_ = std::move(s); }
    void setDownState(std::shared_ptr<DisplayObject> s) { down_ = std::move(s); }
    void setHitState(std::shared_ptr<DisplayObject> s) { hit_ = std::move(s); }

    // The look in force (falls back to up when a look is missing).
    std::shared_ptr<DisplayObject> currentLook() const;

    Rect localBounds() const override;
    std::shared_ptr<DisplayObject> hitTest(Point local) override;
    void dispose() override;

  protected:
    void draw(Painter& painter, const RenderState& state) override;

  private:
    SimpleButton() = default;
    void attach();
    std::shared_ptr<SimpleButton> self() {
        return std::static_pointer_cast<SimpleButton>(shared_from_this());
    }
    void onPress();
    void onHover();
    void onStageMove(const Event& e);
    void onStageRelease();

    std::shared_ptr<DisplayObject> up_, over_, down_, hit_;
    State state_ = State::Up;
    bool pressed_ = false;
    Subscription stageMove_, stageRelease_;
};

}  // namespace vh
