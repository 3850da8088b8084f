/*
 * Computes the easing curves and finds them by name. The public functions pass a family's "in"
 * curve to one of four templates, which mirror or join it and pin both ends; the name table then
 * lists those functions. Nothing here holds changing state, so a curve's result depends on its
 * argument alone.
 */
#include "platform/anim/Easing.h"

#include <array>
#include <cmath>
#include <numbers>

namespace vh {

namespace {

// Each family is written once as its "in" curve; out, in-out and out-in are
// derived from it, so the four variants of a family always agree.
double cubicIn(double t) {
    return t * t * t;
}
double quadIn(double t) {
    return t * t;
}
double sineIn(double t) {
    return 1.0 - std::cos(t * std::numbers::pi / 2.0);
}
// The formula alone would give 2^-10, about 0.001, at 0. outInOf calls this unclamped at its
// midpoint, so without the explicit zero the curve would jump there.
double expoIn(double t) {
    return t <= 0.0 ? 0.0 : std::pow(2.0, 10.0 * (t - 1.0));
}
// Negative until t reaches s / (s + 1), about 0.63, which makes the pull back: at 0.5 the result
// is about -0.088.
double backIn(double t) {
    constexpr double s = 1.70158;
    return t * t * ((s + 1.0) * t - s);
}
double elasticIn(double t) {
    if (t <= 0.0 || t >= 1.0) {
        return t <= 0.0 ? 0.0 : 1.0;
    }
    // p is the length of one swing in units of t. The quarter-period shift makes the sine -1 at u
    // = 0, so the curve arrives at 1 while the power term grows the swings towards the end.
    constexpr double p = 0.3;
    const double u = t - 1.0;
    return -std::pow(2.0, 10.0 * u) * std::sin((u - p / 4.0) * 2.0 * std::numbers::pi / p);
}
double bounceOutCurve(double t) {
    constexpr double s = 7.5625;
    constexpr double d = 2.75;
    // Four parabolas of the same width factor. As s equals d * d, the first reaches 1 at t = 1 /
    // d; the later ones dip to 0.75, 0.9375 and 0.984375 and meet at 1.
    if (t < 1.0 / d) {
        return s * t * t;
    }
    if (t < 2.0 / d) {
        t -= 1.5 / d;
        return s * t * t + 0.75;
    }
    if (t < 2.5 / d) {
        t -= 2.25 / d;
        return s * t * t + 0.9375;
    }
    t -= 2.625 / d;
    return s * t * t + 0.984375;
}
double bounceIn(double t) {
    return 1.0 - bounceOutCurve(1.0 - t);
}

// Exact ends for every curve, whatever rounding the formula has there.
double clampEnds(double t, double value) {
    // Progress outside 0 to 1 is held at the nearer end too, so an overshooting curve cannot run
    // on past its range.
    if (t <= 0.0) {
        return 0.0;
    }
    if (t >= 1.0) {
        return 1.0;
    }
    return value;
}

template <double (*In)(double)>
double outOf(double t) {
    // The "in" curve turned half round: quadIn at 0.25 gives 1 - 0.75 * 0.75 = 0.4375.
    return clampEnds(t, 1.0 - In(1.0 - t));
}
template <double (*In)(double)>
double inOf(double t) {
    return clampEnds(t, In(t));
}
template <double (*In)(double)>
double inOutOf(double t) {
    // Each half runs a whole curve at double speed and half height. With cubicIn, 0.25 gives 0.125
    // / 2 = 0.0625 and 0.75 gives 0.875 / 2 + 0.5 = 0.9375.
    return clampEnds(t, t < 0.5 ? In(2.0 * t) / 2.0 : outOf<In>(2.0 * t - 1.0) / 2.0 + 0.5);
}
template <double (*In)(double)>
double outInOf(double t) {
    // The halves swapped, so the movement slows towards the middle: cubicIn gives 0.4375 at 0.25
    // and 0.5625 at 0.75.
    return clampEnds(t, t < 0.5 ? outOf<In>(2.0 * t) / 2.0 : In(2.0 * t - 1.0) / 2.0 + 0.5);
}

}  // namespace

namespace easing {
double linear(double t) {
    return clampEnds(t, t);
}
double easeIn(double t) {
    return inOf<cubicIn>(t);
}
double easeOut(double t) {
    return outOf<cubicIn>(t);
}
double easeInOut(double t) {
    return inOutOf<cubicIn>(t);
}
double easeOutIn(double t) {
    return outInOf<cubicIn>(t);
}
double easeInBack(double t) {
    return inOf<backIn>(t);
}
double easeOutBack(double t) {
    return outOf<backIn>(t);
}
double easeInOutBack(double t) {
    return inOutOf<backIn>(t);
}
double easeOutInBack(double t) {
    return outInOf<backIn>(t);
}
double easeInElastic(double t) {
    return inOf<elasticIn>(t);
}
double easeOutElastic(double t) {
    return outOf<elasticIn>(t);
}
double easeInOutElastic(double t) {
    return inOutOf<elasticIn>(t);
}
double easeOutInElastic(double t) {
    return outInOf<elasticIn>(t);
}
double easeInBounce(double t) {
    return inOf<bounceIn>(t);
}
// Mirroring bounceIn, itself a mirror, leads back to bounceOutCurve(t).
double easeOutBounce(double t) {
    return outOf<bounceIn>(t);
}
double easeInOutBounce(double t) {
    return inOutOf<bounceIn>(t);
}
double easeOutInBounce(double t) {
    return outInOf<bounceIn>(t);
}
double easeInQuad(double t) {
    return inOf<quadIn>(t);
}
double easeOutQuad(double t) {
    return outOf<quadIn>(t);
}
double easeInOutQuad(double t) {
    return inOutOf<quadIn>(t);
}
double easeOutInQuad(double t) {
    return outInOf<quadIn>(t);
}
double easeInSine(double t) {
    return inOf<sineIn>(t);
}
double easeOutSine(double t) {
    return outOf<sineIn>(t);
}
double easeInOutSine(double t) {
    return inOutOf<sineIn>(t);
}
double easeOutInSine(double t) {
    return outInOf<sineIn>(t);
}
double easeInExpo(double t) {
    return inOf<expoIn>(t);
}
double easeOutExpo(double t) {
    return outOf<expoIn>(t);
}
double easeInOutExpo(double t) {
    return inOutOf<expoIn>(t);
}
double easeOutInExpo(double t) {
    return outInOf<expoIn>(t);
}
}  // namespace easing

namespace {
using namespace easing;
// A curve missing from this table cannot be found by name, and easingOrLinear would quietly
// replace it with linear.
constexpr std::array kEasings{
    NamedEasing{"linear", linear},
    NamedEasing{"easeIn", easeIn},
    NamedEasing{"easeOut", easeOut},
    NamedEasing{"easeInOut", easeInOut},
    NamedEasing{"easeOutIn", easeOutIn},
    NamedEasing{"easeInBack", easeInBack},
    NamedEasing{"easeOutBack", easeOutBack},
    NamedEasing{"easeInOutBack", easeInOutBack},
    NamedEasing{"easeOutInBack", easeOutInBack},
    NamedEasing{"easeInElastic", easeInElastic},
    NamedEasing{"easeOutElastic", easeOutElastic},
    NamedEasing{"easeInOutElastic", easeInOutElastic},
    NamedEasing{"easeOutInElastic", easeOutInElastic},
    NamedEasing{"easeInBounce", easeInBounce},
    NamedEasing{"easeOutBounce", easeOutBounce},
    NamedEasing{"easeInOutBounce", easeInOutBounce},
    NamedEasing{"easeOutInBounce", easeOutInBounce},
    NamedEasing{"easeInQuad", easeInQuad},
    NamedEasing{"easeOutQuad", easeOutQuad},
    NamedEasing{"easeInOutQuad", easeInOutQuad},
    NamedEasing{"easeOutInQuad", easeOutInQuad},
    NamedEasing{"easeInSine", easeInSine},
    NamedEasing{"easeOutSine", easeOutSine},
    NamedEasing{"easeInOutSine", easeInOutSine},
    NamedEasing{"easeOutInSine", easeOutInSine},
    NamedEasing{"easeInExpo", easeInExpo},
    NamedEasing{"easeOutExpo", easeOutExpo},
    NamedEasing{"easeInOutExpo", easeInOutExpo},
    NamedEasing{"easeOutInExpo", easeOutInExpo},
};
}  // namespace

std::span<const NamedEasing> allEasings() {
    return kEasings;
}

// The match is exact, including case: "easein" finds nothing.
Easing findEasing(std::string_view name) {
    for (const auto& e : kEasings) {
        if (e.name == name) {
            return e.fn;
        }
    }
    return nullptr;
}

Easing easingOrLinear(std::string_view name) {
    Easing fn = findEasing(name);
    return fn ? fn : easing::linear;
}

}  // namespace vh
