#pragma once
// The headless loop the whole-client screen targets run their client on.
#include <memory>

#include "platform/net/HeadlessHttpClient.h"
#include "platform/net/HeadlessTcp.h"
#include "platform/runtime/FrameLoop.h"
#include "platform/runtime/Sleeper.h"

namespace vh::fuzz {

// A virtual clock, the frame loop on it and the headless sockets and HTTP;
// declared before the client so that it outlives it.
struct ClientLoop {
    VirtualClock clock;
    VirtualSleeper sleeper{clock};
    FrameLoop loop{clock, sleeper};
    std::shared_ptr<HeadlessTcpFactory> tcp = std::make_shared<HeadlessTcpFactory>();
    std::shared_ptr<HeadlessHttpClient> http = std::make_shared<HeadlessHttpClient>(&clock);

    // One frame of the client: a 30th of a second, then the loop's turn.
    void frame() {
        clock.advance(33);
        loop.step();
    }
};

}  // namespace vh::fuzz
