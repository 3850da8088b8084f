#pragma once

namespace vh {

// The numeric properties an animation clock can move.
enum class TweenProp { X, Y, Width, Height, Alpha, ScaleX, ScaleY, Rotation };

// Anything a tween can move: display objects of both layers, particle
// emitters (X and Y are the emitter position). Tweens hold their target
// weakly, so a target must be owned by a std::shared_ptr.
class Tweenable {
  public:
    virtual ~Tweenable() = default;
    virtual float tweenGet(TweenProp prop) const = 0;
    virtual void tweenSet(TweenProp prop, float value) = 0;
};

}  // namespace vh
