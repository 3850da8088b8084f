#include <gmock/gmock.h>

#include <set>

#include "support/DuelReplay.h"

namespace vh::test {

// The recorded duel played into the real screen by the stand-in's rules.
class Replay : public DuelReplayRig {
  protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(startRecordedDuel(&error)) << error;
    }
};

TEST_F(Replay, TheRecordingHoldsEveryRuleOfTheTable) {
    std::set<std::string> recorded;
    for (const auto& m : scenarioMessages(scenario)) {
        if (auto rule = APIPackage(m).rule()) recorded.insert(*rule);
    }
    const auto rules = VHDuelEx(nullptr).replies.rules();
    for (const auto& rule : rules) {
        EXPECT_TRUE(recorded.contains(rule)) << rule;
    }
}

TEST_F(Replay, TheRecordedDuelRunsFromTheWaitingRoomToItsEndWithoutAStall) {
    auto duel = openDuel();
    ASSERT_TRUE(duel);
    const auto played = playToTheEnd(*duel);
    // The surrender and the time-out at once, the death and the end of the
    // dead later.
    EXPECT_EQ(duel->resultsOpened, 4);
    EXPECT_TRUE(duel->pendingRules.empty());
    EXPECT_TRUE(duel->isRunning);
    EXPECT_EQ(duel->nick, (std::vector<std::string>{"Hero", "Rival"}));
    EXPECT_EQ(duel->lastActiveDeck, "42");
    // The seats as the real seating filled them, with the opponent's board
    // and card back.
    EXPECT_TRUE(duel->isDuelOwner);
    EXPECT_EQ(duel->nickTeam, (std::vector<std::string>{"T1", "T2"}));
    EXPECT_EQ(duel->lastBoardUp, "moss");
    EXPECT_EQ(duel->lastCardBackUp, "ember");
    EXPECT_TRUE(duel->isPLayerReady);
    EXPECT_LT(played.longestStallMs, 100);
    for (const char* rule :
         {"duel.setplayerready", "duel.isranked", "rune.getdeckconfigs", "duel.advduel.start"}) {
        EXPECT_THAT(server->requestRules(), ::testing::Contains(rule));
    }
    // Every request of the duel had its answer in the recording.
    std::vector<int> uses;
    for (const auto& rule : server->requestRules()) {
        EXPECT_TRUE(scenario.ruleFor(rule, "", uses) || rule == "cityroom.switchprincipalroom")
            << rule;
    }
}

// The same recording from the stand-in server over loopback sockets.
class LoopbackReplay : public DuelReplayRig {
  protected:
    void SetUp() override {
        std::string error;
        auto recorded = recordedDuel(&error);
        ASSERT_TRUE(recorded) << error;
        ASSERT_TRUE(startLoopback(std::move(*recorded), &error)) << error;
    }
};

TEST_F(LoopbackReplay, TheRecordedDuelRunsToItsEndAgainstTheStandIn) {
    auto duel = openDuel();
    ASSERT_TRUE(duel);
    const auto played = playToTheEnd(*duel);
    EXPECT_EQ(duel->resultsOpened, 4);
    EXPECT_TRUE(duel->pendingRules.empty());
    EXPECT_EQ(duel->nick, (std::vector<std::string>{"Hero", "Rival"}));
    EXPECT_LT(played.longestStallMs, 100);
    EXPECT_GT(standin->requests().size(), 20u);
}

}  // namespace vh::test
