#include "support/HeadlessFixture.h"

namespace vh::test {

std::shared_ptr<AnimClock> HeadlessFixture::makeAttachedClock() {
    auto c = std::make_shared<AnimClock>();
    loop.addClock(c);
    return c;
}

int64_t HeadlessFixture::nextFrameMs() const {
    return anchorMs_ + FrameLoop::frameOffsetMs(framesSinceAnchor_);
}

void HeadlessFixture::runOneFrame() {
    // A test that moved the clock itself past the schedule starts a new one,
    // as the real loop does after a long frame.
    if (clock.nowMs() > nextFrameMs()) {
        anchorMs_ = clock.nowMs();
        framesSinceAnchor_ = 0;
    }
    clock.set(nextFrameMs());
    loop.step();
    ++framesSinceAnchor_;
}

void HeadlessFixture::runFrames(int n) {
    for (int i = 0; i < n; ++i) {
        runOneFrame();
    }
}

void HeadlessFixture::advance(int64_t ms) {
    const int64_t target = clock.nowMs() + (ms > 0 ? ms : 0);
    while (nextFrameMs() <= target) {
        runOneFrame();
    }
    clock.set(target);
}

}  // namespace vh::test
