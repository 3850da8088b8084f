#pragma once

#include <span>

namespace vh {

// The numeric properties an animation clock can move.
enum class TweenProp { X, Y, Width, Height, Alpha, ScaleX, ScaleY, Rotation };

// A property and the value a tween sets it to.
struct TweenValue {
    TweenProp prop;
    float value;
};

// Anything a tween can move: display objects of both layers, particle
// emitters (X and Y are the emitter position). Tweens hold their target
// weakly, so a target must be owned by a std::shared_ptr.
class Tweenable {
  public:
    virtual ~Tweenable() = default;
    virtual float tweenGet(TweenProp prop) const = 0;
    virtual void tweenSet(TweenProp prop, float value) = 0;
    // As tweenSet of each in the order given; a target whose setters measure
    // what the others leave alone may measure it once for all.
    virtual void tweenSetAll(std::span<const TweenValue> values) {
        for (const TweenValue& v : values) tweenSet(v.prop, v.value);
    }
};

}  // namespace vh
