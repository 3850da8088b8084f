/*
 * Checks a hand-moved clock and a generator repeatable from its seed.
 */
#include <gtest/gtest.h>

#include "platform/runtime/Clock.h"
#include "platform/runtime/Random.h"

namespace vh {
namespace {

TEST(VirtualClock, MovesOnlyForwardAndKeepsEpochInStep) {
    VirtualClock clock(1000);
    clock.advance(250);
    // Neither a negative step nor a set to 100, behind the 250 already reached, moves the clock
    // back.
    clock.advance(-50);
    clock.set(100);
    EXPECT_EQ(clock.nowMs(), 250);
    EXPECT_EQ(clock.epochMs(), 1250);
}

TEST(SeededRandom, SameSeedSameSequenceAlwaysInUnitInterval) {
    SeededRandom a(7), b(7);
    for (int i = 0; i < 1000; ++i) {
        double x = a.next();
        EXPECT_EQ(x, b.next());
        EXPECT_GE(x, 0.0);
        EXPECT_LT(x, 1.0);
    }
}

}  // namespace
}  // namespace vh
