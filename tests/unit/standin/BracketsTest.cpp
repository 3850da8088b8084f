/*
 * Checks brackets at two levels: the pairings Bracket::of lays out for a number of players, and
 * the scenario text bracketScenario writes, which Scenario::parse must accept at each stage tried.
 */
#include <gtest/gtest.h>

#include <string>

#include "standin/Brackets.h"
#include "standin/Scenario.h"

namespace vh::standin {
namespace {

// Rounds, the pairings of each and the byes, for every size the bracket
// screen is played with: an odd count at any round gives its last player a
// pairing of its own.
TEST(Brackets, PairEveryRoundWithAByeForAnOddCount) {
    struct Case {
        int players;
        std::vector<size_t> duelsPerRound;
        std::vector<bool> byePerRound;
    };
    // A round has half as many duels as players, rounded up, and that number plays the next round:
    // 5 players give 3 duels, the last a bye, then 3 give 2 with another bye, then 2 give 1.
    const Case cases[] = {
        {2, {1}, {false}},
        {3, {2, 1}, {true, false}},
        {4, {2, 1}, {false, false}},
        {5, {3, 2, 1}, {true, true, false}},
        {8, {4, 2, 1}, {false, false, false}},
        {16, {8, 4, 2, 1}, {false, false, false, false}},
        {33, {17, 9, 5, 3, 2, 1}, {true, true, true, true, true, false}},
        {64, {32, 16, 8, 4, 2, 1}, {false, false, false, false, false, false}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.players);
        const Bracket b = Bracket::of(c.players);
        ASSERT_EQ(b.rounds.size(), c.duelsPerRound.size());
        for (size_t r = 0; r < b.rounds.size(); ++r) {
            EXPECT_EQ(b.rounds[r].size(), c.duelsPerRound[r]) << "round " << r + 1;
            EXPECT_EQ(b.rounds[r].back().nick2.empty(), c.byePerRound[r]) << "round " << r + 1;
        }
        EXPECT_EQ(b.rounds.back().front().winner, "P1");
    }
}

TEST(Brackets, EveryStageParsesAsAScenario) {
    for (int players : {2, 3, 4, 5, 8, 16, 33, 64}) {
        for (auto stage : {BracketStage::Open, BracketStage::FirstRound, BracketStage::Final,
                           BracketStage::Ended, BracketStage::Cancelled}) {
            // One flag feeds the last two arguments, so each stage is tried with both off and with
            // both on.
            for (bool live : {false, true}) {
                std::string error;
                const auto s = Scenario::parse(bracketScenario(players, stage, live, live), &error);
                EXPECT_TRUE(s) << players << " players: " << error;
            }
        }
    }
}

}  // namespace
}  // namespace vh::standin
