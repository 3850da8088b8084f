#include <gtest/gtest.h>

#include "standin/Scenario.h"

namespace vh {
namespace {

TEST(HubScenarios, TheHubScenariosParse) {
    for (const char* file :
         {"hub-level1.txt", "hub-level2.txt", "hub-level3.txt", "hub-level4.txt",
          "hub-level10-besieged.txt", "hub-level10-others.txt", "hub-level10-calm.txt",
          "duels-lists.txt", "duels-joins.txt", "duels-create.txt", "duel-results.txt",
          "matches-subscribe.txt", "matches-lists.txt", "matches-subscriptions.txt",
          "bracket-siege.txt", "demo.txt",
          // The deck manager's.
          "deck-empty.txt", "deck-one.txt", "deck-short.txt", "deck-large.txt", "deck-full.txt"}) {
        std::string error;
        auto s = standin::Scenario::load(std::string(VH_SCENARIO_DIR) + "/" + file, &error);
        // An expectation rather than an assertion, so one broken file does not hide the others;
        // the message carries the file and the parser's error.
        EXPECT_TRUE(s) << file << ": " << error;
    }
}

}  // namespace
}  // namespace vh
