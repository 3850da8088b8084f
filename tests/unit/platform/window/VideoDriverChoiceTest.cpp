/*
 * Checks when an SDL video driver that shows nothing is refused, given the driver SDL chose and
 * the value of SDL_VIDEODRIVER, and what the refusal text must contain.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/window/VideoDriverChoice.h"

namespace vh {
namespace {

TEST(VideoDriverChoice, AnInvisibleDriverIsRefusedUnlessItWasAskedFor) {
    struct Case {
        const char* chosen;
        const char* asked;  // SDL_VIDEODRIVER; null when unset
        bool refused;
    };
    // Only offscreen and dummy can be refused. The request is matched without regard to case and
    // may be a comma-separated list, so "x11,offscreen" permits offscreen, while an empty value
    // counts as no request.
    const Case cases[] = {
        {"x11", nullptr, false},
        {"wayland", nullptr, false},
        {"kmsdrm", nullptr, false},
        // No display server answered and SDL fell back on its own.
        {"offscreen", nullptr, true},
        {"dummy", nullptr, true},
        {"offscreen", "", true},
        {"offscreen", "offscreen", false},
        {"offscreen", "OffScreen", false},
        {"dummy", "dummy", false},
        {"offscreen", "x11,offscreen", false},
        // Asked for one invisible driver, given another.
        {"dummy", "offscreen", true},
        {"x11", "wayland", false},
    };
    for (const auto& c : cases) {
        // A null request needs a substitute here, because appending a null pointer to a
        // std::string is undefined.
        SCOPED_TRACE(std::string(c.chosen) + " asked " + (c.asked ? c.asked : "<unset>"));
        const auto refusal = VideoDriverChoice::refusal(c.chosen, c.asked);
        EXPECT_EQ(refusal.has_value(), c.refused);
        if (refusal) {
            EXPECT_NE(refusal->find("no display"), std::string::npos) << *refusal;
            EXPECT_NE(refusal->find("SDL_VIDEODRIVER=offscreen"), std::string::npos) << *refusal;
        }
    }
}

}  // namespace
}  // namespace vh
