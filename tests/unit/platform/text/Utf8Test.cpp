#include "platform/text/Utf8.h"

#include <gtest/gtest.h>

namespace vh {
namespace {

TEST(Utf8, MalformedBytesBecomeReplacementLetters) {
    const std::string r = "\xEF\xBF\xBD";
    struct Case {
        std::string in, out;
    } cases[] = {
        {"plain", "plain"},
        {"a\xC3\xB1o", "a\xC3\xB1o"},              // ñ kept
        {"\xE2\x88\x9E", "\xE2\x88\x9E"},          // ∞ kept
        {"\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80"},  // four-byte letter
        {"a\x80z", "a" + r + "z"},                 // stray continuation
        {"\xC3", r},                               // cut short at the end
        {"\xE2\x88z", r + r + "z"},                // cut short mid-text
        {"\xC0\xAF", r + r},                       // overlong "/"
        {"\xED\xA0\x80", r + r + r},               // surrogate
        {"\xF4\x90\x80\x80", r + r + r + r},       // beyond U+10FFFF
        {"\xFF", r},
    };
    for (const auto& c : cases) EXPECT_EQ(utf8::sanitize(c.in), c.out) << c.in;
}

TEST(Utf8, BoundariesNeverSplitALetter) {
    const std::string s = "a\xC3\xB1\xE2\x88\x9E";  // a ñ ∞
    EXPECT_EQ(utf8::length(s), 3u);
    EXPECT_EQ(utf8::nextBoundary(s, 0), 1u);
    EXPECT_EQ(utf8::nextBoundary(s, 1), 3u);
    EXPECT_EQ(utf8::nextBoundary(s, 3), 6u);
    EXPECT_EQ(utf8::nextBoundary(s, 6), 6u);
    EXPECT_EQ(utf8::prevBoundary(s, 6), 3u);
    EXPECT_EQ(utf8::prevBoundary(s, 3), 1u);
    EXPECT_EQ(utf8::prevBoundary(s, 1), 0u);
    EXPECT_EQ(utf8::prevBoundary(s, 0), 0u);
    // A lone continuation byte is a letter of its own.
    EXPECT_EQ(utf8::prevBoundary("a\x80", 2), 1u);
}

}  // namespace
}  // namespace vh
