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

// A text set smaller takes the largest step at which it fits, else the
// smallest the floor allows: what trying each step from the top finds,
// whether it fits a step down, many, at the last, or never; with no step
// above the floor it keeps its size.
TEST(TextFit, ATextSetSmallerTakesTheLargestStepThatFits) {
    struct Case {
        float top, least, fitsFrom;
    };
    for (const Case c : {Case{20, 12, 19.5f}, Case{20, 12, 15}, Case{20, 12, 12}, Case{20, 12, 11},
                         Case{14, 8.4f, 9}, Case{10, 9.8f, 5}, Case{13.5f, 8.1f, 13}}) {
        float stepped = c.top;
        while (stepped > c.fitsFrom && stepped - 0.5f >= c.least) stepped -= 0.5f;
        const float found = largestFittingSize(c.top, 0.5f, c.least, [&](float size) {
            EXPECT_LT(size, c.top) << "the top is known not to fit";
            return size <= c.fitsFrom;
        });
        EXPECT_EQ(found, stepped) << c.top << " fitting from " << c.fitsFrom;
    }
}

}  // namespace
}  // namespace vh
