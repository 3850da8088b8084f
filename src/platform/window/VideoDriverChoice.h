#pragma once

#include <optional>
#include <string>

namespace vh {

// Whether the window may open on the video driver SDL chose. Without a
// display SDL falls back on a driver that shows nothing (offscreen, dummy),
// and the client would run where nobody sees it; that driver is fine only
// when SDL_VIDEODRIVER asked for it, as the tests do.
struct VideoDriverChoice {
    // The message that tells the user why the window does not open, or none
    // when `chosen` may be used. `asked` is SDL_VIDEODRIVER (one driver or a
    // comma-separated list), null when unset.
    static std::optional<std::string> refusal(const char* chosen, const char* asked);
};

}  // namespace vh
