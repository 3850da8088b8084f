/*
 * Turns the command line into an AppOptions, or into an error text when an argument is unknown or
 * its value is missing or malformed. parseAppOptions() walks the arguments once, splits
 * "--name=value", and passes sizes and numbers to strict readers and address options through a
 * table. The first bad argument ends the walk without options; a value option given twice keeps
 * the last value.
 */
#include "app/AppOptions.h"

#include <charconv>
#include <string_view>

namespace vh {

namespace {

constexpr int kMaxSide = 16384;

struct SizePreset {
    std::string_view name;
    int width;
    int height;
};
// Landscape sizes of typical devices; the stage rules cap the ratio at 1.6.
constexpr SizePreset kPresets[] = {
    {"phone", 960, 540},
    {"tablet", 1024, 768},
    {"desktop", 1280, 800},
};

// A whole decimal number and nothing else.
std::optional<int64_t> readInt(std::string_view text) {
    int64_t value = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // from_chars stops at the first character that does not fit, so "12px" leaves ptr short of the
    // end and is refused, as are a leading space or "+" and a number beyond 64 bits. A minus sign
    // passes, so callers check the range.
    if (text.empty() || ec != std::errc() || ptr != end) {
        return std::nullopt;
    }
    return value;
}

// Writes to `out` only on success. A text such as "800x600x2" is cut at the first x, and "600x2"
// then fails as a number.
bool readSize(std::string_view text, AppOptions& out) {
    for (const SizePreset& p : kPresets) {
        if (text == p.name) {
            out.width = p.width;
            out.height = p.height;
            return true;
        }
    }
    const size_t x = text.find('x');
    if (x == std::string_view::npos) {
        return false;
    }
    auto w = readInt(text.substr(0, x));
    auto h = readInt(text.substr(x + 1));
    // The range is checked on the 64-bit values, so the casts to int below lose nothing.
    if (!w || !h || *w < 1 || *h < 1 || *w > kMaxSide || *h > kMaxSide) {
        return false;
    }
    out.width = static_cast<int>(*w);
    out.height = static_cast<int>(*h);
    return true;
}

// The options that name an address in place of the build's.
struct AddressOption {
    const char* name;
    // A pointer to member, so one branch of the parser can set whichever field the matched row
    // names.
    std::optional<std::string> AppOptions::*field;
    const char* example;
};

constexpr AddressOption kAddressOptions[] = {
    {"--probe-url", &AppOptions::checkInternetURL, "http://host/checkconn.txt (empty: no probe)"},
    {"--server-map", &AppOptions::serverMapURL, "http://host/servermap2.txt"},
    {"--emblem-url", &AppOptions::kingdomLogosURL, "http://host/publicbuilds/prod/clanlogos/"},
    {"--default-emblem-url", &AppOptions::kingdomDefaultLogoURL,
     "http://host/staticfiles/prod/clanlogos/default_vh.png"},
};

const AddressOption* addressOption(std::string_view name) {
    for (const AddressOption& a : kAddressOptions)
        if (a.name == name) return &a;
    return nullptr;
}

}  // namespace

AppOptionsResult parseAppOptions(const std::vector<std::string>& args) {
    AppOptions options;
    for (size_t i = 0; i < args.size(); ++i) {
        std::string_view arg = args[i];
        std::string_view name = arg;
        std::optional<std::string_view> inlineValue;
        // Only the first '=' splits: "--server-map=a=b" gives the value "a=b".
        if (const size_t eq = arg.find('=');
            arg.starts_with("--") && eq != std::string_view::npos) {
            name = arg.substr(0, eq);
            inlineValue = arg.substr(eq + 1);
        }
        // Gives the inline value, else the next argument whatever it looks like: "--size --help"
        // tries "--help" as a size. The second case moves i on, so call this at most once per
        // option.
        auto value = [&]() -> std::optional<std::string_view> {
            if (inlineValue) {
                return inlineValue;
            }
            if (i + 1 < args.size()) {
                return std::string_view(args[++i]);
            }
            return std::nullopt;
        };

        if (name == "--help" || name == "-h") {
            // The walk goes on, so a bad argument after --help still gives an error.
            options.help = true;
        } else if (name == "--fullscreen" && !inlineValue) {
            options.fullscreen = true;
        } else if (name == "--size") {
            auto v = value();
            if (!v) {
                return {std::nullopt, "--size needs a value, e.g. --size 1000x750 or --size phone"};
            }
            if (!readSize(*v, options)) {
                return {std::nullopt,
                        "--size takes WIDTHxHEIGHT (1 to 16384 each) or phone, "
                        "tablet, desktop; not \"" +
                            std::string(*v) + "\""};
            }
        } else if (name == "--frames") {
            auto v = value();
            auto n = v ? readInt(*v) : std::nullopt;
            if (!n || *n < 0) {
                return {std::nullopt, "--frames takes a whole number of frames, 0 or more"};
            }
            options.frameLimit = *n;
        } else if (const AddressOption* a = addressOption(name)) {
            auto v = value();
            if (!v) {
                return {std::nullopt, std::string(a->name) + " needs an address, e.g. " + a->name +
                                          " " + a->example};
            }
            // An empty value is stored as a present, empty string, which is not the same as an
            // unset field.
            options.*(a->field) = std::string(*v);
        } else {
            return {std::nullopt, "unknown option \"" + std::string(arg) + "\" (see --help)"};
        }
    }
    return {options, {}};
}

std::string appUsage() {
    // The preset sizes are written out by hand here, so a change to kPresets needs one here too.
    return "Usage: vorhast [options]\n"
           "  --size WxH     window size in pixels, or phone (960x540), tablet (1024x768),\n"
           "                 desktop (1280x800); default 1000x750\n"
           "  --fullscreen   fill the screen\n"
           "  --frames N     leave after N frames (for tests)\n"
           "  --probe-url URL\n"
           "                 address of the connectivity probe (checkconn.txt on the web\n"
           "                 host) in place of the build's; empty: no probe\n"
           "  --server-map URL\n"
           "                 address of the server map (servermap2.txt on the web host)\n"
           "                 in place of the build's\n"
           "  --emblem-url URL\n"
           "                 folder address of the kingdom emblems in place of the build's\n"
           "  --default-emblem-url URL\n"
           "                 address of the default kingdom emblem in place of the build's\n"
           "  --help         show this text\n";
}

}  // namespace vh
