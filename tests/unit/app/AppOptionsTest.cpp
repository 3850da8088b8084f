/*
 * Runs tables of argument lists through parseAppOptions and compares what comes back. A result
 * carries either options or an error text, so the accepting tables stop a case that has no
 * options, while the refusing table wants options empty and a message present. Every row is parsed
 * by its own call, so rows do not depend on each other.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "app/AppOptions.h"

namespace vh {
namespace {

using Args = std::vector<std::string>;

TEST(AppOptions, ReadsEveryOptionInBothSpellings) {
    struct Case {
        Args args;
        int width, height;
        bool fullscreen;
        // -1 is what frameLimit holds when --frames is not given, which keeps it apart from an
        // explicit --frames=0.
        int64_t frames;
    };
    // The rows without --size pin the default of 1000x750. Named sizes and WxH go through the same
    // option, as "phone" giving 960x540 shows.
    const Case cases[] = {
        {{}, 1000, 750, false, -1},
        {{"--size", "800x600"}, 800, 600, false, -1},
        {{"--size=640x480", "--fullscreen"}, 640, 480, true, -1},
        {{"--size", "phone"}, 960, 540, false, -1},
        {{"--size=tablet"}, 1024, 768, false, -1},
        {{"--size", "desktop", "--frames", "10"}, 1280, 800, false, 10},
        {{"--frames=0"}, 1000, 750, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.args));
        auto r = parseAppOptions(c.args);
        // This has to be an ASSERT: the lines below dereference options, which is empty after a
        // refusal. The parser's own message is printed on failure.
        ASSERT_TRUE(r.options) << r.error;
        EXPECT_EQ(r.options->width, c.width);
        EXPECT_EQ(r.options->height, c.height);
        EXPECT_EQ(r.options->fullscreen, c.fullscreen);
        EXPECT_EQ(r.options->frameLimit, c.frames);
        EXPECT_FALSE(r.options->help);
    }
    EXPECT_TRUE(parseAppOptions({"--help"}).options->help);
}

TEST(AppOptions, TheWebHostAddressesAreKeptOnlyWhenGiven) {
    struct Case {
        Args args;
        // nullopt stands for an option that was not given and differs from an empty string, so
        // "--probe-url=" must come back as "".
        std::optional<std::string> probe;
        std::optional<std::string> serverMap;
        std::optional<std::string> emblems = std::nullopt;
        std::optional<std::string> defaultEmblem = std::nullopt;
    };
    const Case cases[] = {
        {{}, std::nullopt, std::nullopt},
        {{"--probe-url", "http://web.test/checkconn.txt"},
         "http://web.test/checkconn.txt",
         std::nullopt},
        {{"--probe-url=http://web.test/a=b/checkconn.txt"},
         "http://web.test/a=b/checkconn.txt",
         std::nullopt},
        // An empty address switches the probe off, whatever the build names.
        {{"--probe-url="}, "", std::nullopt},
        {{"--server-map", "http://127.0.0.1:8080/servermap2.txt"},
         std::nullopt,
         "http://127.0.0.1:8080/servermap2.txt"},
        {{"--server-map=http://web.test/m.txt", "--probe-url="}, "", "http://web.test/m.txt"},
        {{"--emblem-url", "http://c.test/logos/", "--default-emblem-url=http://w.test/d.png"},
         std::nullopt,
         std::nullopt,
         "http://c.test/logos/",
         "http://w.test/d.png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.args));
        auto r = parseAppOptions(c.args);
        ASSERT_TRUE(r.options) << r.error;
        // Comparing optionals checks presence as well as text, so an address that appears without
        // being asked for fails too.
        EXPECT_EQ(r.options->checkInternetURL, c.probe);
        EXPECT_EQ(r.options->serverMapURL, c.serverMap);
        EXPECT_EQ(r.options->kingdomLogosURL, c.emblems);
        EXPECT_EQ(r.options->kingdomDefaultLogoURL, c.defaultEmblem);
    }
}

TEST(AppOptions, RefusesBadInputWithAMessage) {
    // 99999 fits an int and is refused for its range, while the twenty-digit width does not fit
    // even 64 bits and must be refused without wrapping to a plausible number. "--frames -1" is
    // refused although -1 is the field's own default.
    const Args cases[] = {
        {"--size"},
        {"--size", "800"},
        {"--size", "800x"},
        {"--size", "x600"},
        {"--size", "0x600"},
        {"--size", "-800x600"},
        {"--size", "800x600x2"},
        {"--size", "99999x600"},
        {"--size", "99999999999999999999x600"},
        {"--size", "watch"},
        {"--frames"},
        {"--frames", "-1"},
        {"--frames", "10s"},
        {"--probe-url"},
        {"--server-map"},
        {"--emblem-url"},
        {"--default-emblem-url"},
        {"--fullscreen=no"},
        {"--colour", "red"},
        {"800x600"},
    };
    for (const Args& args : cases) {
        SCOPED_TRACE(testing::PrintToString(args));
        auto r = parseAppOptions(args);
        EXPECT_FALSE(r.options);
        EXPECT_FALSE(r.error.empty());
    }
}

}  // namespace
}  // namespace vh
