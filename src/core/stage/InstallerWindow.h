#pragma once

#include <optional>
#include <string>

#include "platform/system/SystemServices.h"

namespace vh {

// The window of the desktop installer build: its size is the player's
// choice of resolution (the preference "so.data.resol"), cut down when the
// screen is too small for it.
struct InstallerWindow {
    using Size = SystemServices::Size;

    // The window the installer opens: a size, or full screen at the
    // screen's size.
    struct Plan {
        Size size;
        bool fullscreen = false;
        bool operator==(const Plan&) const = default;
    };

    // The window for a stored choice: "640", "800", "1024" or "full"; an
    // unset or unknown choice is 800 x 600. A size whose height minus 1
    // exceeds the screen's height falls back to 800 x 600, then to 640 x 480.
    // A screen whose size is unknown (0) cuts nothing.
    static Plan plan(const std::optional<std::string>& resol, Size screen);

    // The window's frame takes 5 pixels of width and 25 of height from what
    // the client may draw on.
    static Size usableSize(Size window);

    // Sizes the window as planned from the choice (centred on the screen, or
    // full screen) and returns its size; when the device refuses, the window
    // keeps the size it has.
    static Size apply(SystemServices& system, const std::optional<std::string>& resol);
};

}  // namespace vh
