#pragma once

#include "platform/display/Container.h"

namespace vh {

// The root of one layer's tree. Objects inside it are "on the stage" and hear
// AddedToStage / RemovedFromStage. It catches every pointer position that
// nothing inside it catches, so stage listeners hear every pointer event;
// keyboard events are dispatched here.
class Stage : public Container {
  public:
    Stage(float stageWidth, float stageHeight) : width_(stageWidth), height_(stageHeight) {}

    float stageWidth() const { return width_; }
    float stageHeight() const { return height_; }
    void setStageSize(float w, float h) { width_ = w, height_ = h; }
    bool isStage() const override { return true; }

    // Hit test in stage coordinates: the deepest object, or the stage itself.
    std::shared_ptr<DisplayObject> hitTest(Point stagePoint) override;

    // Sends one key-down event to the stage's listeners.
    void dispatchKeyDown(int32_t keyCode, uint16_t mods);

  private:
    float width_;
    float height_;
};

// Sends AddedToStage or RemovedFromStage to an object and everything inside
// it, parents first.
void dispatchStageEvent(const std::shared_ptr<DisplayObject>& top, EventType type);

}  // namespace vh
