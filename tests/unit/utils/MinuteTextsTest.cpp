/*
 * Checks how minute counts become text, in a form that can show two units and in one that shows a
 * single unit. Each test walks a table of expected strings, and a failing row prints its minutes.
 */
#include "utils/MinuteTexts.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vh {
namespace {

const MinuteUnits kEnglish{"Min/s", "Hour/s", "Day/s", "Now"};

TEST(MinuteTexts, WithDaysLongAndShortAtTheUnitBoundaries) {
    struct Case {
        int minutes;
        std::string longForm, shortForm;
    };
    // Hours start at 61, so 60 is still minutes, but days start at 1440 itself. Once days show,
    // odd minutes are dropped: 2939 is 2 days and 59 minutes and gives "2d".
    const std::vector<Case> cases = {
        {0, "0 Min/s", "0m"},
        {45, "45 Min/s", "45m"},
        {60, "60 Min/s", "60m"},
        {61, "1 Hour/s 1 Min/s", "1h 1m"},
        {90, "1 Hour/s 30 Min/s", "1h 30m"},
        {120, "2 Hour/s", "2h"},
        {1439, "23 Hour/s 59 Min/s", "23h 59m"},
        {1440, "1 Day/s", "1d"},
        {1500, "1 Day/s 1 Hour/s", "1d 1h"},
        {2939, "2 Day/s", "2d"},
        {3000, "2 Day/s 2 Hour/s", "2d 2h"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(minutesWithDays(c.minutes, false, kEnglish), c.longForm) << c.minutes;
        EXPECT_EQ(minutesWithDays(c.minutes, true, kEnglish), c.shortForm) << c.minutes;
    }
}

TEST(MinuteTexts, SingleUnitDropsTheRest) {
    struct Case {
        int minutes;
        std::string text;
    };
    // Zero takes the fourth name, and 150 gives 2 hours, cut and not rounded.
    const std::vector<Case> cases = {
        {0, "Now"},          {-5, "-5 Min/s"},  {1, "1 Min/s"},
        {60, "60 Min/s"},    {61, "1 Hour/s"},  {150, "2 Hour/s"},
        {1439, "23 Hour/s"}, {1440, "1 Day/s"}, {3000, "2 Day/s"},
    };
    for (const auto& c : cases) EXPECT_EQ(minutesSingle(c.minutes, kEnglish), c.text) << c.minutes;
}

}  // namespace
}  // namespace vh
