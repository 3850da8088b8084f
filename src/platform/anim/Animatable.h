#pragma once

namespace vh {

// Anything an animation clock advances: tweens, delayed calls, particle
// systems, and clocks themselves (so the frame loop can treat a clock as one).
class Animatable {
  public:
    virtual ~Animatable() = default;
    // Moves the object forward by this many seconds.
    virtual void advanceTime(double seconds) = 0;
    // True once the object has nothing more to do; its clock then drops it.
    // A particle system never finishes by itself: its owner detaches it.
    virtual bool finished() const { return false; }
};

}  // namespace vh
