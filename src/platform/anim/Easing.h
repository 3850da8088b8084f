#pragma once

#include <span>
#include <string_view>

namespace vh {

// An easing maps the linear progress of a tween, 0 to 1, to the progress of
// its values. Every easing gives exactly 0 at 0 and 1 at 1; back and elastic
// curves leave [0, 1] on the way.
using Easing = double (*)(double);

namespace easing {
double linear(double t);
// The plain ease family is cubic.
double easeIn(double t);
double easeOut(double t);
double easeInOut(double t);
double easeOutIn(double t);
double easeInBack(double t);
double easeOutBack(double t);
double easeInOutBack(double t);
double easeOutInBack(double t);
double easeInElastic(double t);
double easeOutElastic(double t);
double easeInOutElastic(double t);
double easeOutInElastic(double t);
double easeInBounce(double t);
double easeOutBounce(double t);
double easeInOutBounce(double t);
double easeOutInBounce(double t);
double easeInQuad(double t);
double easeOutQuad(double t);
double easeInOutQuad(double t);
double easeOutInQuad(double t);
double easeInSine(double t);
double easeOutSine(double t);
double easeInOutSine(double t);
double easeOutInSine(double t);
double easeInExpo(double t);
double easeOutExpo(double t);
double easeInOutExpo(double t);
double easeOutInExpo(double t);
}  // namespace easing

struct NamedEasing {
    std::string_view name;
    Easing fn;
};

// Every easing with its name ("linear", "easeOut", "easeInOutBack", ...).
std::span<const NamedEasing> allEasings();
// The easing of that name, or nullptr for an unknown name.
Easing findEasing(std::string_view name);
// The easing of that name, linear for an unknown one.
Easing easingOrLinear(std::string_view name);

}  // namespace vh
