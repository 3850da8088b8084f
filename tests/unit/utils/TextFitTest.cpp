#include <gtest/gtest.h>

#include "utils/TextFit.h"

namespace vh {
namespace {

// Room for `n` characters, an ellipsis counting as one.
std::function<bool(std::string_view)> roomFor(size_t n) {
    return [n](std::string_view s) {
        size_t chars = 0;
        for (unsigned char c : s) chars += (c & 0xC0) != 0x80;
        return chars <= n;
    };
}

TEST(TextFit, ALongTextIsCutBetweenCharactersBehindAnEllipsis) {
    struct Case {
        const char* text;
        size_t room;
        const char* shown;
    };
    const Case cases[] = {
        {"Mirabel", 7, "Mirabel"},     {"Mirabel", 8, "Mirabel"},
        {"Mirabel", 6, "Mirab…"},      {"", 0, ""},
        {"Ñandúño", 5, "Ñand…"},       {"ÑÑÑ", 2, "Ñ…"},
        {"Sir Ann of Oak", 5, "Sir…"}, {"Mirabel", 1, "…"},
        {"Mirabel", 0, "…"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(cutToFit(c.text, roomFor(c.room)), c.shown) << c.text << " in " << c.room;
    }
}

}  // namespace
}  // namespace vh
