#include <set>

#include "screens/ScreenTable.h"
#include "support/DuelReplay.h"
#include "support/ScreenFixture.h"

namespace vh::test {

// The recorded duel played into the real screen by the stand-in's rules.
class Replay : public ScreenFixture {
  protected:
    void SetUp() override {
        std::string error;
        auto loaded = standin::Scenario::load(VH_SCENARIO_DIR "/duel-recorded.txt", &error);
        ASSERT_TRUE(loaded) << error;
        scenario = *loaded;
        addAllScreens(factory);
        factory.addGpu("VHDuelEx", [](Vorhast& v) { return std::make_shared<SeatedDuel>(&v); });
        startClient(1024, 768);
        reachFirstContext();
        app->globalPlayer = "Hero";
        server = std::make_unique<ScenarioServer>(scenario, tcp, clock);
        app->serverIPSecondary = "world.test";
        app->serverPortSecondary = 7002;
        app->connectSecondary();
    }
    std::shared_ptr<SeatedDuel> openDuel() {
        auto s = app->transitionToEx(std::nullopt, "VHDuelEx", true, [](ScreenBase& screen) {
            if (auto d = dynamic_cast<VHDuelEx*>(&screen)) d->duelId = "D1";
        });
        return std::dynamic_pointer_cast<SeatedDuel>(s);
    }
    standin::Scenario scenario;
    std::unique_ptr<ScenarioServer> server;
};

TEST_F(Replay, TheRecordingHoldsEveryRuleOfTheTable) {
    std::set<std::string> recorded;
    for (const auto& m : scenarioMessages(scenario)) {
        if (auto rule = APIPackage(m).rule()) recorded.insert(*rule);
    }
    for (const auto& b : VHDuelEx::branches()) {
        EXPECT_TRUE(recorded.contains(std::string(b.rule))) << b.rule;
    }
}

TEST_F(Replay, TheRecordedDuelRunsFromTheWaitingRoomToItsEndWithoutAStall) {
    for (int i = 0; i < 3; ++i) {
        server->serve();
        runFrames(1);
    }
    auto duel = openDuel();
    ASSERT_TRUE(duel);
    StallWatch watch;
    // Until everything was sent and applied, and the delayed ends are due.
    int64_t quietSince = -1;
    for (int frame = 0; frame < 30 * 120; ++frame) {
        server->serve();
        runFrames(1);
        watch.look(*duel, clock.nowMs());
        const bool quiet = duel->pendingRules.empty() && !server->hasPending();
        if (!quiet) quietSince = -1;
        if (quiet && quietSince < 0) quietSince = clock.nowMs();
        if (quiet && clock.nowMs() - quietSince > 5000) break;
    }
    // The surrender and the time-out at once, the death and the end of the
    // dead later.
    EXPECT_EQ(duel->resultsOpened, 4);
    EXPECT_TRUE(duel->pendingRules.empty());
    EXPECT_TRUE(duel->isRunning);
    EXPECT_EQ(duel->nick, (std::vector<std::string>{"Hero", "Rival"}));
    EXPECT_EQ(duel->lastActiveDeck, "42");
    EXPECT_EQ(duel->currentTurnTimeHalf, 22);
    EXPECT_LT(watch.longestMs, 100);
    // Every request of the duel had its answer in the recording.
    std::vector<int> uses;
    for (const auto& rule : server->requestRules()) {
        EXPECT_TRUE(scenario.ruleFor(rule, "", uses) || rule == "cityroom.switchprincipalroom")
            << rule;
    }
}

}  // namespace vh::test
