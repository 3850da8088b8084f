/*
 * Runs tables of inputs and expected answers through the player rules: level ranges, main rooms,
 * login checks, nick filtering and picture names. A loop walks each table with EXPECT checks, so a
 * failing row is reported with its input and the rows after it still run. The tests share no
 * state.
 */
#include "core/player/PlayerRules.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

namespace vh::player {
namespace {

// The distance depends on the band of the level: 10 gives 10-4 to 10+5, 11 goes seven each way, 21
// ten, 31 and 201 fifteen. Levels 50 to 200 share one fixed range. At the top the sum is clamped:
// INT_MAX - 15 plus 15 just fits, while INT_MAX - 14 would overflow by one.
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

// Rows such as 25 and 26 sit on both sides of a change, so a bound moved by one fails here. Zero
// and negative levels fall into the first band.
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

// The two checks are independent. An address needs '@' and '.' and is refused for control
// characters or broken UTF-8, yet may hold a space; a password is refused for a space, and even
// empty text passes.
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

// Five capital letters at the start decide, so TRAI and Trainer stay as they are. Bad text wins
// over the prefix: TRAIN followed by an escape character gives "".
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

// Codes are compared exactly: " 5" with its space falls back to role8, just as a missing role
// does.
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
