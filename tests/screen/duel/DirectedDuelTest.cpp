#include <gmock/gmock.h>

#include <algorithm>

#include "core/cardtypes/VHCardInstanceEx.h"
#include "core/tutorial/VHTutorialMsg.h"
#include "screen/duel/DuelFixture.h"
#include "screens/hub/VHRooms.h"
#include "support/DuelReplay.h"
#include "unit/cardtypes/FakeCardServices.h"

namespace vh::test {
namespace {

using ::testing::Contains;

// The demo session's duel against Rival, played through the real duel table
// against the stand-in's duel director: the player's taps as a player taps,
// a simple player's policy (every power out, every creature it can pay,
// every creature attacking from the second turn, each of Rival's attacks
// met by a creature free to fight when one is out), until a life is at zero.
class DirectedDuel : public DuelReplayRig {
  protected:
    void SetUp() override {
        standInTaps = false;
        recordedScreens = {"VHRooms"};
        auto services = catalogueCardViews("Hero");
        cardViews = services;
    }
    // The client against a scenario's duels, the player at `level`.
    void begin(std::optional<standin::Scenario> played, int level = 12) {
        ASSERT_TRUE(played);
        ASSERT_TRUE(startReplay(std::move(*played)));
        ASSERT_TRUE(server->director());
        app->player().apply([&](PlayerRecord& r) { r.globalPlayerLevel = level; });
        app->unloadScreen("VHLogin");
    }
    // A duel created by the player, opened and started.
    void openAndStart() {
        app->sendRequest("duel.createduel", "max_players=2&terrain=TER-GRASS-BASIC&");
        playFor(500);
        duel = openTable("D101");
        ASSERT_TRUE(duel);
        ASSERT_TRUE(playUntil([&] { return duel->btnStart && duel->btnStart->visible(); }, 5000))
            << dumpTree();
        press("btnStart");
    }
    // Frames, with every card picture arrived: there is no content host, and
    // a card shows once its picture came.
    void play(int64_t ms) {
        for (int64_t done = 0; done < ms; done += 50) {
            playFor(std::min<int64_t>(50, ms - done));
            watch.look(*duel, clock.nowMs());
        }
        showEveryCard(*duel);
    }
    bool playUntil(const std::function<bool()>& holds, int64_t ms) {
        const int64_t end = clock.nowMs() + ms;
        while (!holds() && clock.nowMs() < end) play(100);
        return holds();
    }
    size_t sent(const std::string& rule) const {
        const auto& rules = server->requestRules();
        return static_cast<size_t>(std::count(rules.begin(), rules.end(), rule));
    }
    void tap(const VHDuelEx::CardView& c, int64_t after = 150) {
        if (!c) return;
        press(c);
        play(after);
    }
    void doubleTap(const VHDuelEx::CardView& c, int64_t after = 1500) {
        tap(c);
        tap(c, after);
    }
    std::vector<VHDuelEx::CardView> own(bool hand) const {
        const auto& lists = hand ? duel->playerHandCards : duel->playerCards;
        if (lists.empty()) return {};
        std::vector<VHDuelEx::CardView> out;
        for (const auto& c : lists[0]) {
            if (c && !c->isDestroyed) out.push_back(c);
        }
        return out;
    }
    // The requests so far, one a line, for a failure's message.
    std::string journal() const {
        std::string text;
        for (const auto& [rule, params] : server->requests()) text += rule + " " + params + "\n";
        return text + "active " + duel->activePlayer + (duel->isDefending ? " defending" : "") +
               (duel->acceptClicks2 ? "" : " no clicks");
    }
    bool ended() const { return sent("duel.getduelresultsext") > 0; }
    bool ownMove() const {
        return duel->isMyTurn() && !duel->isDefending && duel->acceptClicks2 && duel->btnEndTurn &&
               duel->btnEndTurn->visible();
    }
    // One own turn: the powers, then each creature paid, then the attacks.
    void ownTurn(int turn) {
        for (const auto& c : own(true)) {
            if (c->isPower()) doubleTap(c);
        }
        for (const auto& c : own(true)) {
            if (c->isCriature() && ownMove()) doubleTap(c, 2500);
        }
        if (turn > 1) {
            for (const auto& c : own(false)) {
                if (!ended() && ownMove() && c->isCriature() && !c->isUsed) doubleTap(c, 3000);
            }
        }
        if (!ended() && ownMove()) press("btnEndTurn");
    }
    // Rival's attack: a creature of the board meets it when one can.
    void defend() {
        const bool ranged =
            duel->lastCardAttaking && duel->lastCardAttaking->hasSkill("SKILL-C-RANGE");
        for (const auto& c : own(false)) {
            if (c->isCriature() && !c->isUsed && !c->isFreezed &&
                (!ranged || c->hasSkill("SKILL-C-RANGE"))) {
                ++defences;
                doubleTap(c, 2000);
                return;
            }
        }
        ++letThrough;
        // Without a creature free to fight the table has answered by itself.
        if (duel->btnNoDefender && duel->btnNoDefender->visible()) press("btnNoDefender");
        play(2000);
    }

    std::shared_ptr<VHDuelEx> duel;
    StallWatch watch;
    int defences = 0;
    int letThrough = 0;
};

TEST_F(DirectedDuel, RivalsDuelIsPlayedFromTheWaitingRoomToALifeAtZero) {
    begin(standin::Scenario::load(std::string(VH_SCENARIO_DIR) + "/demo.txt"));
    openAndStart();
    int turn = 0;
    for (int step = 0; step < 200 && !ended(); ++step) {
        ASSERT_TRUE(playUntil([&] { return ended() || ownMove() || duel->isDefending; }, 20000))
            << "the duel stalled at step " << step << "\n"
            << journal();
        if (ended()) break;
        if (duel->isDefending) {
            defend();
        } else {
            ownTurn(++turn);
            playUntil([&] { return ended() || !duel->isMyTurn() || duel->isDefending; }, 5000);
        }
    }
    ASSERT_TRUE(ended());
    play(3000);
    EXPECT_GT(turn, 1);
    EXPECT_GT(defences + letThrough, 0);
    // The table shows the lives the director keeps, one of them at zero.
    const auto wren = server->director()->seat("D101", false);
    const auto rival = server->director()->seat("D101", true);
    ASSERT_TRUE(wren && rival);
    EXPECT_TRUE(wren->life == 0 || rival->life == 0) << wren->life << " " << rival->life;
    ASSERT_EQ(duel->playerLife.size(), 2u);
    EXPECT_EQ(duel->playerLife[0], wren->life);
    EXPECT_EQ(duel->playerLife[1], rival->life);
    for (const char* rule :
         {"duel.advduel.invokerune", "duel.advduel.setselectedrune", "duel.advduel.activatepower",
          "duel.advduel.vorhast.attack", "duel.advduel.vorhast.defense", "duel.advduel.endturn"}) {
        EXPECT_THAT(server->requestRules(), Contains(rule));
    }
    EXPECT_LT(watch.longestMs, 10000);

    // The result, and its button back to the hub.
    ASSERT_TRUE(playUntil([&] { return find("btnSubmit") != nullptr; }, 5000)) << dumpTree();
    press("btnSubmit");
    play(2000);
    EXPECT_THAT(*log, Contains("VHRooms.startLoad"));
}

// Each own turn opens the table to the player's moves, the turn change
// alone: with every card dealt at the start, no draw comes to open it.
TEST_F(DirectedDuel, EveryOwnTurnOpensTheTableWithoutADraw) {
    begin(standin::Scenario::parse(R"(duel Rival 4 PRF-WARLORD
  against POW-SPARKBOLT CRE-WOLF2 POW-SPARKBOLT CRE-GREYWOLF
  deck CRE-WOLF
  hand 4 1
  life 30
  pace 0
)"));
    openAndStart();
    for (int turn = 1; turn <= 4; ++turn) {
        ASSERT_TRUE(playUntil([&] { return ownMove() || duel->isDefending; }, 20000))
            << "turn " << turn << "\n"
            << journal();
        while (duel->isDefending) {
            defend();
            ASSERT_TRUE(playUntil([&] { return ownMove() || duel->isDefending; }, 20000))
                << "turn " << turn << "\n"
                << journal();
        }
        EXPECT_TRUE(duel->acceptClicks2) << "turn " << turn;
        const size_t ended = sent("duel.advduel.endturn");
        ownTurn(turn);
        play(300);
        EXPECT_EQ(sent("duel.advduel.endturn"), ended + 1) << "turn " << turn;
        playUntil([&] { return !duel->isMyTurn() || duel->isDefending; }, 5000);
    }
    EXPECT_THAT(server->requestRules(), Contains("duel.advduel.vorhast.attack"));
}

}  // namespace
}  // namespace vh::test
