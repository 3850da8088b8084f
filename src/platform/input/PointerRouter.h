#pragma once

#include <memory>
#include <optional>

#include "platform/display/Stage.h"
#include "platform/input/PointerInput.h"

namespace vh {

// Delivers the pointer stream to the two layers. One pointer at a time: a
// second finger that comes down while one is held is ignored.
//
// The classic layer, drawn on top, hears every pointer step as press, move
// and release events aimed at the object under the pointer (the stage when
// there is none) and travelling up to the stage; a release over the object
// that was pressed is also a click. The GPU layer hears a pointer that went
// down where no classic object is: a touch that began on its target, whose
// moves and end go to that same target, in GPU stage coordinates.
class PointerRouter {
  public:
    void setClassicStage(std::weak_ptr<Stage> stage) { classic_ = std::move(stage); }
    // The GPU stage and where its origin lies in the window (the viewport's
    // corner); a rebuilt GPU layer is set again.
    void setGpuStage(std::weak_ptr<Stage> stage, Point origin);

    void handle(const PointerInput& in);
    // Ends the held pointer, if any, as a Cancel at its last position (a
    // release without a click, a touch end marked cancelled); called when
    // the application loses the front, as the pointer's own release may then
    // never come.
    void cancel();
    // Key presses go to both stages.
    void handleKey(const KeyInput& key);

  private:
    void classicStep(const std::shared_ptr<Stage>& stage, const PointerInput& in);
    void gpuStep(const PointerInput& in);

    std::weak_ptr<Stage> classic_;
    std::weak_ptr<Stage> gpu_;
    Point gpuOrigin_;
    std::optional<int64_t> active_;
    Point last_;
    std::weak_ptr<DisplayObject> pressTarget_;
    std::weak_ptr<DisplayObject> touchTarget_;
    bool gpuOwnsPointer_ = false;
};

}  // namespace vh
