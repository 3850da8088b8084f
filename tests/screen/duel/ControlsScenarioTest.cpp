// The controls against the stand-in's duel D5: the player's taps go out as
// requests, the scenario answers them, and the pump applies the answers.
#include <gtest/gtest.h>

#include "platform/gputext/BitmapTextField.h"
#include "screen/duel/ControlsFixture.h"
#include "support/DuelReplay.h"

namespace vh::test {
namespace {

// Plays against a scripted server: taps become requests, and the time passed with playFor lets the
// answers come back and be applied. No answer is fed in by hand, so a test has to leave enough
// time after a step before it checks the result.
class ControlsScenario : public DuelReplayRig {
  protected:
    void SetUp() override {
        // Set before the replay starts, because the test does the tapping itself.
        standInTaps = false;
        std::string error;
        // A fatal failure in SetUp keeps the test body from running on a table that was not
        // opened.
        ASSERT_TRUE(startReplay(std::string(VH_SCENARIO_DIR) + "/duel-controls.txt", &error))
            << error;
        app->player().apply([&](PlayerRecord& r) { r.globalPlayerLevel = 12; });
        duel = openTable("D5");
        ASSERT_TRUE(duel);
        playFor(1500);
        ASSERT_FALSE(duel->isObserver);
        // Turn, base data and limits are set directly, so that they give no reason to refuse the
        // taps.
        duel->activePlayer = "Hero";
        duel->initializedBaseData = true;
        duel->maxCriatures = duel->maxObjects = 5;
    }
    VHDuelEx::CardView card(const std::string& id, const std::string& type,
                            const ControlsSkills& skills, bool hand, int seat = 0) {
        auto c = controlsCard(*services, services, *duel, id, type, skills, seat);
        // A hand card lies 5 below the pane's top edge; board cards stand at 300 for the own seat
        // and at 100 for the opponent's.
        c->setPosition(300, hand ? duel->backCardsIns->y() + 5 : (seat == 0 ? 300 : 100));
        // A hand card joins the own hand whatever seat is given.
        auto& list = hand ? duel->playerHandCards[0] : duel->playerCards[size_t(seat)];
        list.push_back(c);
        return c;
    }
    // Press and release fall on one point with no move between, so the tap cannot turn into a
    // drag. The default wait of 100 ms leaves a following tap inside the double-tap window.
    void tap(const VHDuelEx::CardView& c, int64_t after = 100) {
        for (auto phase : {TouchPhase::Began, TouchPhase::Ended}) {
            Event e(EventType::Touch, true);
            e.phase = phase;
            e.target = c;
            e.stagePoint = {c->x() + 1, c->y() + 1};
            duel->onTouch(e);
        }
        playFor(after);
    }
    void doubleTap(const VHDuelEx::CardView& c, int64_t after = 1500) {
        tap(c);
        tap(c, after);
    }
    // The rules of the controls' requests the server read, in order.
    std::vector<std::string> controlRequests() const {
        std::vector<std::string> out;
        for (const auto& rule : server->requestRules()) {
            // getplayingrunes is left out so that its number and timing do not matter to the
            // expected order.
            if (rule.starts_with("duel.advduel.") && rule != "duel.advduel.getplayingrunes")
                out.push_back(rule);
        }
        return out;
    }
    std::string status() const {
        auto f = std::dynamic_pointer_cast<BitmapTextField>(duel->eventsLabel);
        return f ? f->text() : "";
    }

    std::shared_ptr<FakeCardServices> services = std::make_shared<FakeCardServices>();
    std::shared_ptr<VHDuelEx> duel;
};

TEST_F(ControlsScenario, ThePlayersControlsReachTheServerInOrderAndItsAnswersArePlayed) {
    auto power = card("H1", "2", {{"SKILL-P-POWER", "3"}}, true);
    auto spare = card("H2", "3", {{"SKILL-C-INVPOWER", "0"}}, true);
    card("P1", "2", {{"SKILL-P-POWER", "3"}}, false);
    auto attacker = card("C1", "3", {{"SKILL-C-ATTACK", "2"}}, false);
    auto target = card("T1", "3", {}, false, 1);

    auto enemy = card("C9", "3", {{"SKILL-C-ATTACK", "1"}}, false, 1);

    // The server invokes the power, then raises the selector; the power
    // leaves the hand for the board.
    doubleTap(power, 3000);
    EXPECT_EQ(duel->playerHandCards[0], (VHDuelEx::CardList{spare}));
    ASSERT_TRUE(duel->isSelectorPromptShown());
    EXPECT_EQ(duel->selectedSelector, 31);
    // The selector wants two answers: the first leaves a count of 1 and the prompt up, the second
    // uses it up and closes the prompt.
    doubleTap(target);
    EXPECT_EQ(duel->lastSelectorCnt, "1");
    doubleTap(target, 3000);
    EXPECT_FALSE(duel->isSelectorPromptShown());
    EXPECT_EQ(duel->selectedSelector, -1);

    duel->molliganValue = 1;
    duel->showMulliganControls();
    tap(spare, 1000);
    duel->markForDiscard();
    duel->backMulliganReadyClicked();
    // The hand is empty after 300 ms already. The rest takes longer and must end with the pump
    // released, or the answers to the attacks below would wait behind it.
    playFor(300);
    EXPECT_TRUE(duel->playerHandCards[0].empty());
    playFor(2500);
    EXPECT_FALSE(duel->isPumpPaused());
    EXPECT_FALSE(duel->isMulliganActive());

    // The first attack is refused, and that must not block the creature: the same double tap again
    // goes through and the turn passes.
    doubleTap(attacker);
    EXPECT_EQ(status(), app->getNlsString("VHDuel.MSG_ADVDUEL_VH_CANNOTATTACKFIRSTTURN"));
    doubleTap(attacker);
    // Rival's turn, and its creature attacks: Hero's creature could defend,
    // so the choice is the player's.
    EXPECT_EQ(duel->activePlayer, "Rival");
    EXPECT_EQ(duel->lastCardAttaking, enemy);
    ASSERT_TRUE(duel->btnNoDefender->visible());
    duel->btnNoDefenderTapped();
    playFor(500);

    // The second getselectors follows the answer that used up the selector. Both attacks are
    // listed, the refused one too, and the list ends with the choice not to defend.
    EXPECT_EQ(
        controlRequests(),
        (std::vector<std::string>{"duel.advduel.invokerune", "duel.advduel.getselectors",
                                  "duel.advduel.activateselector", "duel.advduel.activateselector",
                                  "duel.advduel.getselectors", "duel.advduel.discardcards",
                                  "duel.advduel.vorhast.attack", "duel.advduel.vorhast.attack",
                                  "duel.advduel.vorhast.defense"}));
}

}  // namespace
}  // namespace vh::test
