// Class-wide fields read and write as their values and go back to the value
// they were declared with, each its own, when all are restored.
#include "core/ClassWide.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <string>

namespace vh {
namespace {

struct Fields {
    static inline ClassWide<bool> flag{true};
    static inline ClassWide<int> count{3};
    static inline ClassWide<std::optional<std::string>> filter{};
    static inline ClassWide<std::map<std::string, char>> marks{};
};

TEST(ClassWide, EveryFieldReturnsToItsOwnInitialValue) {
    Fields::flag = false;
    Fields::count = 7;
    Fields::filter = "M-8";
    Fields::marks["CREATEDUEL"] = '1';
    EXPECT_FALSE(Fields::flag);
    EXPECT_EQ(Fields::count, 7);
    ASSERT_TRUE(Fields::filter);
    EXPECT_EQ(**Fields::filter, "M-8");
    EXPECT_EQ(Fields::marks->size(), 1u);

    ClassWideField::restoreAll();

    EXPECT_TRUE(Fields::flag);
    EXPECT_EQ(Fields::count, 3);
    EXPECT_FALSE(Fields::filter);
    EXPECT_TRUE(Fields::marks->empty());
}

TEST(ClassWide, AFieldGoneIsNoLongerRestored) {
    auto local = std::make_unique<ClassWide<int>>(1);
    *local = 5;
    local.reset();
    ClassWideField::restoreAll();  // must not reach the freed field
    Fields::count = 4;
    ClassWideField::restoreAll();
    EXPECT_EQ(Fields::count, 3);
}

}  // namespace
}  // namespace vh
