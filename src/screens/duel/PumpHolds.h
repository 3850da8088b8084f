#pragma once

#include <functional>
#include <memory>
#include <vector>

namespace vh {

class DisplayObject;

// What keeps a paused packet pump paused: each pause names the tween whose
// completion resumes it, or the control the player closes to resume it. A
// pause whose holds are all gone (the tween ended without resuming, the
// handler failed before its animation began, the card was not found) is a
// pump nobody will resume, so the duel's guard resumes it.
class PumpHolds {
  public:
    // Held while the object exists (a tween lives on its clock until it ends).
    void hold(std::weak_ptr<const void> thing);
    // Held while the control is on screen: a closed control is taken out of
    // its parent even when a field still refers to it.
    void holdOnScreen(std::weak_ptr<const DisplayObject> control);
    bool anyAlive() const;
    void clear() { holds_.clear(); }
    bool empty() const { return holds_.empty(); }

  private:
    std::vector<std::function<bool()>> holds_;
};

}  // namespace vh
