#pragma once

#include <cstdint>
#include <memory>

#include "platform/display/Point.h"

namespace vh {

class DisplayObject;

// What happened. Modules that need more kinds number them from Custom up.
enum class EventType : uint16_t {
    AddedToStage,
    RemovedFromStage,
    // GPU layer: one touch phase (see TouchPhase) in stage coordinates.
    Touch,
    // Classic layer pointer events.
    PointerPress,
    PointerMove,
    PointerRelease,
    Click,
    // A GPU button was pressed and released over itself.
    Triggered,
    // Keyboard, dispatched at the stage.
    KeyDown,
    // A GPU layer's context exists (again); sent by the layer itself.
    ContextCreated,
    Custom = 256,
};

enum class TouchPhase : uint8_t { Began, Moved, Ended };

// One event travelling through the tree. Bubbling events visit the target,
// then each container above it up to the stage, until a listener stops them.
struct Event {
    explicit Event(EventType t, bool bubbling = false) : type(t), bubbles(bubbling) {}

    EventType type;
    bool bubbles;
    // Pointer position in stage coordinates of the layer it was delivered in.
    Point stagePoint;
    int pointerId = 0;
    TouchPhase phase = TouchPhase::Began;
    // An Ended touch that did not come from a release (the application lost
    // the front, the release went missing): gestures end, nothing triggers.
    bool cancelled = false;
    // Keyboard: an SDL key code and modifier mask.
    int32_t keyCode = 0;
    uint16_t keyMods = 0;

    // The object the event was aimed at, and the one whose listener runs now.
    std::shared_ptr<DisplayObject> target;
    DisplayObject* currentTarget = nullptr;

    // Stops the event after the listeners of the current object have run.
    void stopPropagation() { stopped_ = true; }
    // Stops the event at once, skipping the current object's other listeners.
    void stopImmediatePropagation() { stopped_ = immediate_ = true; }
    bool propagationStopped() const { return stopped_; }
    bool immediateStopped() const { return immediate_; }

  private:
    bool stopped_ = false;
    bool immediate_ = false;
};

}  // namespace vh
