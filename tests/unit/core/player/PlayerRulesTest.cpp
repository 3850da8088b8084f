#include "core/player/PlayerRules.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

namespace vh::player {
namespace {

TEST(DesiredLevels, EveryBandAtItsEdges) {
    struct Case {
        int level, min, max;
    };
    const std::vector<Case> cases = {
        {-3, 1, 2},
        {0, 1, 2},
        {1, 1, 2},
        {2, 1, 3},
        {3, 2, 7},
        {5, 2, 7},
        {6, 2, 11},
        {10, 6, 15},
        {11, 4, 18},
        {20, 13, 27},
        {21, 11, 31},
        {30, 20, 40},
        {31, 16, 46},
        {49, 34, 64},
        {50, 40, 200},
        {200, 40, 200},
        {201, 186, 216},
        // The largest levels a server can give: the range stops at the top.
        {INT_MAX - 15, INT_MAX - 30, INT_MAX},
        {INT_MAX - 14, INT_MAX - 29, INT_MAX},
        {INT_MAX, INT_MAX - 15, INT_MAX},
    };
    for (const auto& c : cases) {
        LevelRange r = desiredLevelRange(c.level);
        EXPECT_EQ(r.min, c.min) << "level " << c.level;
        EXPECT_EQ(r.max, c.max) << "level " << c.level;
    }
}

TEST(MainRoom, EveryBandAtItsEdges) {
    struct Case {
        int level;
        std::string room;
    };
    const std::vector<Case> cases = {
        {-1, "CRM-ZVK-VH-MAIN"},    {0, "CRM-ZVK-VH-MAIN"},     {1, "CRM-ZVK-VH-MAIN"},
        {10, "CRM-ZVK-VH-MAIN"},    {11, "CRM-ZVK-VH-MAIN-1"},  {25, "CRM-ZVK-VH-MAIN-1"},
        {26, "CRM-ZVK-VH-MAIN-2"},  {50, "CRM-ZVK-VH-MAIN-2"},  {51, "CRM-ZVK-VH-MAIN-3"},
        {100, "CRM-ZVK-VH-MAIN-3"}, {101, "CRM-ZVK-VH-CENTER"}, {5000, "CRM-ZVK-VH-CENTER"},
    };
    for (const auto& c : cases) EXPECT_EQ(mainRoomFor(c.level), c.room) << "level " << c.level;
}

const MinuteUnits kEnglish{"Min/s", "Hour/s", "Day/s", "Now"};

TEST(MinuteTexts, WithDaysLongAndShortAtTheUnitBoundaries) {
    struct Case {
        int minutes;
        std::string longForm, shortForm;
    };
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
    const std::vector<Case> cases = {
        {0, "Now"},          {-5, "-5 Min/s"},  {1, "1 Min/s"},
        {60, "60 Min/s"},    {61, "1 Hour/s"},  {150, "2 Hour/s"},
        {1439, "23 Hour/s"}, {1440, "1 Day/s"}, {3000, "2 Day/s"},
    };
    for (const auto& c : cases) EXPECT_EQ(minutesSingle(c.minutes, kEnglish), c.text) << c.minutes;
}

TEST(LoginChecks, AddressesAndPasswords) {
    struct Case {
        std::string text;
        bool email, password;
    };
    const std::vector<Case> cases = {
        {"ana@mail.org", true, true},
        {"ana.mail@", true, true},  // both characters, any order
        {".@", true, true},
        {"ana@mail", false, true},
        {"ana.mail.org", false, true},
        {"", false, true},
        {"ana @mail.org", true, false},
        {" secret", false, false},
        {"secret ", false, false},
        {"ana@mail.org\n", false, true},      // a control character
        {"ana@m\xC3\xA1il.org", true, true},  // UTF-8 letters are fine
        {"ana@m\xC3il.org", false, true},     // a cut sequence is not
        {"ana@\xFF.org", false, true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(isValidEmail(c.text), c.email) << "'" << c.text << "'";
        EXPECT_EQ(isValidPassword(c.text), c.password) << "'" << c.text << "'";
    }
}

TEST(NickFilter, TrainersShowAsTheTrainerTextAndBadTextIsRefused) {
    struct Case {
        std::string nick, shown;
    };
    const std::vector<Case> cases = {
        {"TRAIN", "[trainer]"},
        {"TRAINER_7", "[trainer]"},
        {"TRAINxyz", "[trainer]"},
        {"Trainer", "Trainer"},
        {"TRAI", "TRAI"},
        {"train_it", "train_it"},
        {"", ""},
        {"Ana\xC3\xB1", "Ana\xC3\xB1"},
        {"Ana\x07", ""},
        {"TRAIN\x1B", ""},
        {"Ana\xC3", ""},
        {"\xED\xA0\x80x", ""},  // a surrogate
    };
    for (const auto& c : cases) EXPECT_EQ(filterNickName(c.nick, "[trainer]"), c.shown) << c.nick;
}

TEST(Pictures, ProfessionsAndRolesWithTheirFallBacks) {
    const std::vector<std::pair<std::optional<std::string_view>, std::string_view>> professions = {
        {"PRF-WARLORD", "warlordImage"}, {"PRF-IA", "iaImage"}, {"PRF-SORCERER", "sorcererImage"},
        {"PRF-wizard", "sorcererImage"}, {"", "sorcererImage"}, {std::nullopt, "sorcererImage"},
    };
    for (const auto& [code, picture] : professions)
        EXPECT_EQ(professionPicture(code), picture) << code.value_or("none");
    const std::vector<std::pair<std::optional<std::string_view>, std::string_view>> roles = {
        {"5", "role5"}, {"8", "role8"},  {"16", "role16"}, {"32", "role32"},
        {"0", "role8"}, {"64", "role8"}, {" 5", "role8"},  {std::nullopt, "role8"},
    };
    for (const auto& [role, picture] : roles)
        EXPECT_EQ(kingdomRolePicture(role), picture) << role.value_or("none");
}

}  // namespace
}  // namespace vh::player
