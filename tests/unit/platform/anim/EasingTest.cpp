/*
 * Checks the easing curves as plain functions from progress to value, without a clock or a target.
 * One test walks the full list of curves for their ends, another looks curves up by name and
 * compares chosen points, and the last covers names that do not exist.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/anim/Easing.h"

namespace vh {
namespace {

TEST(Easing, EveryCurveStartsAtZeroAndEndsAtOneExactly) {
    for (const auto& e : allEasings()) {
        SCOPED_TRACE(std::string(e.name));
        // Compared exactly, not within a tolerance, so a rounding residue at either end fails,
        // even for curves built on sines or powers.
        EXPECT_EQ(e.fn(0.0), 0.0);
        EXPECT_EQ(e.fn(1.0), 1.0);
        // Out of range progress is held at the ends rather than extrapolated.
        EXPECT_EQ(e.fn(-0.5), 0.0);
        EXPECT_EQ(e.fn(1.5), 1.0);
    }
}

// Reference values of the standard curves (cubic ease, back with overshoot
// 1.70158, elastic with period 0.3, the four-arc bounce), worked out by hand.
struct Point {
    const char* name;
    double t;
    double value;
};

TEST(Easing, CurvesPassThroughTheirReferencePoints) {
    // The combined curves are two half-size copies joined at the middle. easeInOut at 0.25 is half
    // of easeIn at 0.5, 0.125 / 2 = 0.0625; easeOutIn at 0.25 is half of easeOut at 0.5, 0.875 / 2
    // = 0.4375.
    const Point points[] = {
        {"linear", 0.25, 0.25},
        {"easeIn", 0.5, 0.125},
        {"easeOut", 0.5, 0.875},
        {"easeInOut", 0.25, 0.0625},
        {"easeInOut", 0.5, 0.5},
        {"easeInOut", 0.75, 0.9375},
        {"easeOutIn", 0.25, 0.4375},
        {"easeOutIn", 0.75, 0.5625},
        {"easeInBack", 0.5, -0.0876975},
        {"easeOutBack", 0.5, 1.0876975},
        {"easeInOutBack", 0.25, -0.04384875},
        {"easeOutInBack", 0.25, 0.54384875},
        {"easeInElastic", 0.5, -0.015625},
        {"easeOutElastic", 0.5, 1.015625},
        {"easeInOutElastic", 0.75, 1.0078125},
        {"easeOutBounce", 0.5, 0.765625},
        {"easeInBounce", 0.5, 0.234375},
        {"easeInOutBounce", 0.25, 0.1171875},
        {"easeOutInBounce", 0.25, 0.3828125},
        {"easeInQuad", 0.5, 0.25},
        {"easeOutQuad", 0.5, 0.75},
        {"easeInOutQuad", 0.25, 0.125},
        {"easeInSine", 0.5, 0.29289321881},
        {"easeOutSine", 0.5, 0.70710678118},
        {"easeInOutSine", 0.25, 0.14644660940},
        {"easeInExpo", 0.5, 0.03125},
        {"easeOutExpo", 0.5, 0.96875},
        {"easeInOutExpo", 0.75, 0.984375},
    };
    for (const Point& p : points) {
        SCOPED_TRACE(std::string(p.name) + " at " + std::to_string(p.t));
        Easing fn = findEasing(p.name);
        // An unknown name gives null, and calling it would crash, so this check ends the test
        // instead of just recording a failure.
        ASSERT_NE(fn, nullptr);
        EXPECT_NEAR(fn(p.t), p.value, 1e-7);
    }
}

TEST(Easing, UnknownNameIsFoundAsNothingAndUsedAsLinear) {
    EXPECT_EQ(findEasing("easeSideways"), nullptr);
    EXPECT_EQ(findEasing(""), nullptr);
    // Compares function addresses, so the fall-back has to be the linear curve itself and not
    // another function with equal values.
    EXPECT_EQ(easingOrLinear("easeSideways"), easing::linear);
    EXPECT_EQ(easingOrLinear("easeOutBack"), easing::easeOutBack);
}

}  // namespace
}  // namespace vh
