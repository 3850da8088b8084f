#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

#include "platform/anim/AnimClock.h"
#include "platform/runtime/Clock.h"
#include "platform/runtime/FrameLoop.h"
#include "platform/runtime/Random.h"
#include "platform/runtime/Sleeper.h"

namespace vh::test {

// The base of tests that need the runtime without a window: a virtual clock,
// a seeded random source, a frame loop on them and an animation clock
// attached to the loop. Time moves only through runFrames() and advance(),
// which run the frames that fall due on the way at 30 frames a second.
class HeadlessFixture : public ::testing::Test {
  protected:
    // Runs n frames; the first frame of a test runs at the clock's start.
    void runFrames(int n);
    // Moves time forward by ms, running every frame due up to then; the clock
    // ends exactly ms later, possibly between two frames.
    void advance(int64_t ms);

    VirtualClock clock;
    SeededRandom random{20261227};
    VirtualSleeper sleeper{clock};
    FrameLoop loop{clock, sleeper};
    std::shared_ptr<AnimClock> anim = makeAttachedClock();

  private:
    std::shared_ptr<AnimClock> makeAttachedClock();
    int64_t nextFrameMs() const;
    void runOneFrame();

    int64_t anchorMs_ = 0;
    int64_t framesSinceAnchor_ = 0;
};

}  // namespace vh::test
