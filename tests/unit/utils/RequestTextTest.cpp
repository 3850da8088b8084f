#include "utils/RequestText.h"

#include <gtest/gtest.h>

#include <string>

namespace vh {
namespace {

TEST(WithoutRequestSeparators, RemovesOnlyTheStructuralCharacters) {
    struct Case {
        const char* typed;
        const char* expected;
    };
    const Case cases[] = {
        {"Bob", "Bob"},
        {"a&b=c\"d\ne", "abcde"},
        {"x&pass=evil", "xpassevil"},
        {"\"\n&=", ""},
        {"", ""},
        {"mail+tag@example.org, hi! 50% \xC3\xB1", "mail+tag@example.org, hi! 50% \xC3\xB1"},
        {"tab\there\rcr\r\n", "tab\therecr"},
        {"pass\r\n&user=x", "passuserx"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(withoutRequestSeparators(c.typed), c.expected) << c.typed;
    }
}

// Every byte alone, at the start, the middle and the end of a token: only
// letters of the plain alphabet, digits, '-' and '_' leave it plain, and
// an empty text is no token.
TEST(IsPlainToken, OnlyTheTokenAlphabetAnywhereInTheText) {
    EXPECT_FALSE(isPlainToken(""));
    EXPECT_TRUE(isPlainToken("R-12_ab"));
    for (int b = 0; b < 256; ++b) {
        const char c = static_cast<char>(b);
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                           (c >= '0' && c <= '9') || c == '-' || c == '_';
        for (const std::string& text :
             {std::string(1, c), std::string(1, c) + "ab", "ab" + std::string(1, c) + "cd",
              "abcdefghijklmnopqrstuvwxyz" + std::string(1, c)}) {
            EXPECT_EQ(isPlainToken(text), plain) << "byte " << b << " in \"" << text << "\"";
        }
    }
}

}  // namespace
}  // namespace vh
