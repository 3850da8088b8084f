#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vh {

// What the command line asks of the client.
struct AppOptions {
    int width = 1000;
    int height = 750;
    bool fullscreen = false;
    // Test use: leave after this many frames; -1 runs until the window closes.
    int64_t frameLimit = -1;
    // The connectivity probe's address in place of the build's; an empty one
    // turns the probe off.
    std::optional<std::string> checkInternetURL;
    // The server map's address in place of the build's.
    std::optional<std::string> serverMapURL;
    // The kingdom emblems' folder address and the default emblem's address
    // in place of the build's.
    std::optional<std::string> kingdomLogosURL;
    std::optional<std::string> kingdomDefaultLogoURL;
    bool help = false;
};

// The outcome of reading the command line: the options, or the message that
// says what was wrong with it.
struct AppOptionsResult {
    std::optional<AppOptions> options;
    std::string error;
};

// Reads --size WxH or a preset (phone, tablet, desktop), --fullscreen,
// --frames N, the addresses --probe-url, --server-map, --emblem-url and
// --default-emblem-url, and --help; "--name=value" works as well as
// "--name value".
AppOptionsResult parseAppOptions(const std::vector<std::string>& args);

// The text of --help.
std::string appUsage();

}  // namespace vh
