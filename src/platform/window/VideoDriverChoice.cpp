/*
 * Compares the driver SDL chose with the names listed by the user, ignoring case, and gives a
 * message for a driver that shows nothing and was not listed.
 */
#include "platform/window/VideoDriverChoice.h"

#include <string_view>

namespace vh {

namespace {

bool sameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        auto lower = [](char c) {
            return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
        };
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

// With the list "x11,Dummy" and the driver "dummy", the first pass compares "x11" and drops four
// characters, and the second matches. Blanks beside a comma are kept and prevent a match.
bool names(std::string_view list, std::string_view driver) {
    while (!list.empty()) {
        const size_t comma = list.find(',');
        if (sameName(list.substr(0, comma), driver)) return true;
        if (comma == std::string_view::npos) break;
        list.remove_prefix(comma + 1);
    }
    return false;
}

}  // namespace

std::optional<std::string> VideoDriverChoice::refusal(const char* chosen, const char* asked) {
    // A null driver becomes an empty name, which is neither invisible driver and so is not
    // refused.
    const std::string_view driver = chosen ? chosen : "";
    const bool invisible = sameName(driver, "offscreen") || sameName(driver, "dummy");
    if (!invisible || (asked && names(asked, driver))) return std::nullopt;
    return "no display to open the window on (DISPLAY and WAYLAND_DISPLAY reach none); "
           "run it in a desktop session, or set SDL_VIDEODRIVER=offscreen to run it without "
           "showing anything";
}

}  // namespace vh
