#pragma once

namespace vh {

// A screen that opens pop-ups over itself (the hub, the duel) and is told
// when one of them closes, so it restores itself and lifts its dimming.
class SubWindowHost {
  public:
    virtual ~SubWindowHost() = default;
    virtual void subWindowClosed() = 0;
};

}  // namespace vh
