/*
 * Loads the two scenario scripts of the character screens from VH_SCENARIO_DIR and reports the
 * loader's message if one does not parse.
 */
#include <gtest/gtest.h>

#include "standin/Scenario.h"

namespace vh {
namespace {

TEST(StandinScenarios, TheCharacterScreensScenariosParse) {
    for (const char* file : {"characters.txt", "characters-refused.txt"}) {
        std::string error;
        auto s = standin::Scenario::load(std::string(VH_SCENARIO_DIR) + "/" + file, &error);
        EXPECT_TRUE(s) << file << ": " << error;
    }
}

}  // namespace
}  // namespace vh
