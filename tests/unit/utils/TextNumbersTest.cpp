/*
 * Checks a table of texts against the 32-bit integer each one must give, including blank,
 * malformed and out-of-range input.
 */
#include "utils/TextNumbers.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

namespace vh {
namespace {

TEST(TextToIntTruncated, ReadsDecimalTextCutTowardZero) {
    struct Case {
        std::string text;
        int32_t expected;
    };
    // The fraction is dropped, so -3.9 gives -3, not -4. Trailing letters make the whole text 0,
    // and 99999999999 stops at the int32_t maximum, yet 1e400, beyond a double's range, gives 0.
    const Case cases[] = {
        {"25", 25},
        {" 25\t", 25},
        {"12.7", 12},
        {"-3.9", -3},
        {"+7", 7},
        {"1e3", 1000},
        {".5", 0},
        {"007", 7},
        {"", 0},
        {"   ", 0},
        {"abc", 0},
        {"12abc", 0},
        {"1 2", 0},
        {"inf", 0},
        {"nan", 0},
        {"-", 0},
        {"1e400", 0},
        {"99999999999", std::numeric_limits<int32_t>::max()},
        {"-99999999999", std::numeric_limits<int32_t>::min()},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(textToIntTruncated(c.text), c.expected) << "text: \"" << c.text << "\"";
    }
}

}  // namespace
}  // namespace vh
