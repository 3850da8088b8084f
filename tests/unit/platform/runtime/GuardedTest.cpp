#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/runtime/Guarded.h"

namespace vh {
namespace {

// What the debug log was told while a test ran; the default sink comes back
// at the end, so no other test hears of it.
class SwallowedFailures : public ::testing::Test {
  protected:
    void SetUp() override {
        debuglog::setSink([this](std::string_view t) { lines.emplace_back(t); });
    }
    void TearDown() override { debuglog::setSink({}); }
    std::vector<std::string> lines;
};

TEST_F(SwallowedFailures, AreReportedWithTheirTextAndWhereTheyWereCaught) {
    EXPECT_TRUE(runGuarded([] {}));
    EXPECT_TRUE(lines.empty()) << "a callback that ends well says nothing";

    EXPECT_FALSE(runGuarded([] { throw std::runtime_error("the deck file is cut"); }));
    EXPECT_FALSE(runGuarded([] { throw 7; }));
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[0].find("the deck file is cut"), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find("GuardedTest.cpp"), std::string::npos) << "the caller's place";
    EXPECT_NE(lines[1].find("no standard type"), std::string::npos) << lines[1];
}

TEST_F(SwallowedFailures, ASinkThatFailsIsNotAFailureOfTheCallback) {
    debuglog::setSink([](std::string_view) { throw std::runtime_error("sink down"); });
    EXPECT_FALSE(runGuarded([] { throw std::runtime_error("x"); }));
    EXPECT_TRUE(runGuarded([] {}));
}

}  // namespace
}  // namespace vh
