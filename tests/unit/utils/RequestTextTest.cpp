#include "utils/RequestText.h"

#include <gtest/gtest.h>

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

}  // namespace
}  // namespace vh
