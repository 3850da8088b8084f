// Attack with all, paced by its timer, and the no-defence answer.
#include "screen/duel/ControlsFixture.h"

namespace vh::test {
namespace {

class ControlsAttackAll : public ControlsTable {
  protected:
    // Creates a creature on Hero's board. The attack defaults to 2 because a creature with an
    // attack of 0 is passed over.
    VHDuelEx::CardView creature(const std::string& id, const std::string& attack = "2") {
        return onBoard(id, "3", {{"SKILL-C-ATTACK", attack}});
    }
    // The server's side of one attack: answered, played and ended.
    void combat(const VHDuelEx::CardView& attacker) {
        // The answer releases the wait for the request, and lastCardAttaking marks the fight as
        // running for 700 ms. The card is set as used before the mark is cleared, so that the next
        // pick goes to another creature and not to the same one again.
        apply(answer("duel.advduel.vorhast.attack", "rc=true&"));
        duel->lastCardAttaking = attacker;
        advance(700);
        attacker->setIsUsed(true);
        duel->lastCardAttaking = nullptr;
    }
    // sent() hands out what was written since its last call, so each call here also empties the
    // log. A second call with no new request returns nothing.
    std::vector<std::string> attacks() {
        std::vector<std::string> out;
        for (const auto& line : sent()) {
            if (line.starts_with("duel.advduel.vorhast.attack")) out.push_back(line);
        }
        return out;
    }
};

TEST_F(ControlsAttackAll, ThreeCreaturesArePacedByTheTimerUntilNoneIsLeft) {
    auto a = creature("A"), b = creature("B"), c = creature("C");
    duel->btnAttackWithAllClicked();
    EXPECT_TRUE(duel->btnAttackWithAllCancel->visible());
    // The first attack leaves between 1400 and 1600 ms after the click, not at once.
    advance(1400);
    EXPECT_TRUE(attacks().empty());
    advance(200);
    EXPECT_EQ(attacks(), std::vector<std::string>{"duel.advduel.vorhast.attack id=D1&runeid=A"});
    // Each pair holds the creature whose fight is played and the id expected to attack next.
    // Comparing with a list of one also shows that no attack was sent twice.
    for (const auto& [attacker, next] :
         {std::pair{a, std::string("B")}, std::pair{b, std::string("C")}}) {
        combat(attacker);
        advance(700);
        EXPECT_EQ(attacks(),
                  std::vector<std::string>{"duel.advduel.vorhast.attack id=D1&runeid=" + next});
    }
    // With the last creature used, the next tick finds nobody, stops the timer and swaps the
    // buttons back.
    combat(c);
    advance(700);
    EXPECT_TRUE(attacks().empty());
    EXPECT_FALSE(duel->attackAllTime->running());
    EXPECT_TRUE(duel->btnAttackWithAll->visible());
    EXPECT_FALSE(duel->btnAttackWithAllCancel->visible());
}

TEST_F(ControlsAttackAll, AnAttackAnswerThatNeverCameHoldsNothingBackInTheNextTurn) {
    creature("A");
    duel->btnAttackWithAllClicked();
    advance(1600);
    ASSERT_EQ(attacks().size(), 1u);
    // The unanswered request blocks further attacks for the rest of the turn, even though A is
    // still ready.
    advance(2100);
    EXPECT_TRUE(attacks().empty());
    // A full change of turns drops the pending request, so the next click can send A again.
    for (const char* who : {"Rival", "Hero"}) {
        apply(event("duel.evt.beginplayerturn",
                    std::string("duelid=D1&nick=") + who + "&turn_max_time=30&total_duel_time=9&"));
    }
    duel->btnAttackWithAllClicked();
    advance(1600);
    EXPECT_EQ(attacks(), std::vector<std::string>{"duel.advduel.vorhast.attack id=D1&runeid=A"});
}

TEST_F(ControlsAttackAll, TheButtonIsShownAtTheOwnTurnsStartAboveLevelTwoOnly) {
    for (const int level : {3, 2}) {
        SCOPED_TRACE(level);
        app->player().apply([&](PlayerRecord& r) { r.globalPlayerLevel = level; });
        // The opponent's turn comes first, so the button starts out hidden and Hero's event is a
        // real start of his turn.
        apply(event("duel.evt.beginplayerturn",
                    "duelid=D1&nick=Rival&turn_max_time=30&total_duel_time=9&"));
        EXPECT_FALSE(duel->btnAttackWithAll->visible());
        apply(event("duel.evt.beginplayerturn",
                    "duelid=D1&nick=Hero&turn_max_time=30&total_duel_time=9&"));
        EXPECT_EQ(duel->btnAttackWithAll->visible(), level > 2);
        EXPECT_FALSE(duel->btnAttackWithAllCancel->visible());
    }
}

// The three unfit creatures stand before OK on the board, so the search has to pass over all of
// them within the same tick.
TEST_F(ControlsAttackAll, CreaturesThatCannotAttackAreSkipped) {
    creature("Z", "0");
    auto frozen = creature("F");
    frozen->isFreezed = true;
    auto used = creature("U");
    used->setIsUsed(true);
    creature("OK");
    duel->btnAttackWithAllClicked();
    advance(1600);
    EXPECT_EQ(attacks(), std::vector<std::string>{"duel.advduel.vorhast.attack id=D1&runeid=OK"});
}

TEST_F(ControlsAttackAll, AnAttackWithoutAnAnswerIsNotSentAgain) {
    creature("A");
    duel->btnAttackWithAllClicked();
    advance(1600);
    EXPECT_EQ(attacks().size(), 1u);
    advance(3000);
    EXPECT_TRUE(attacks().empty());
    // Even a refusal counts as an answer: it ends the wait, and the attack is sent once more
    // within 700 ms.
    apply(answer("duel.advduel.vorhast.attack", "rc=false&error=ERROR_OBJECT_ALREADY_SET&"));
    advance(700);
    EXPECT_EQ(attacks().size(), 1u);
}

TEST_F(ControlsAttackAll, StopDuringACombatSendsNothingMore) {
    auto a = creature("A");
    creature("B");
    duel->btnAttackWithAllClicked();
    advance(1600);
    // Throws away the first attack, so that the final check sees only what was sent after the
    // stop.
    sent();
    duel->lastCardAttaking = a;
    duel->btnAttackWithAllCancelClicked();
    EXPECT_EQ(textOf(duel->eventsLabel), nls("MSG_MASS_ATTACK_CANCEL"));
    // B is still ready when the fight ends, so only the cancel can keep it from attacking.
    combat(a);
    advance(3000);
    EXPECT_TRUE(attacks().empty());
    EXPECT_TRUE(duel->btnAttackWithAll->visible());
}

TEST_F(ControlsAttackAll, TwoErrorsStopItAndTheRepeatCodesAreSilent) {
    // Stopping and showing are independent: an unknown code is shown but the timer runs on, while
    // the two repeat codes do neither.
    struct Case {
        const char* error;
        bool stops, shown;
    } cases[] = {{"MSG_ADVDUEL_VH_CANNOTATTACKFIRSTTURN", true, true},
                 {"ERROR_WRONG_STATE", true, true},
                 {"ERROR_OBJECT_ALREADY_USED", false, false},
                 {"ERROR_OBJECT_ALREADY_SET", false, false},
                 {"SOMETHING_ELSE", false, true}};
    creature("A");
    for (const auto& c : cases) {
        duel->btnAttackWithAllClicked();
        advance(1600);
        // Empties the label, so a silent code leaves it empty and does not show the text of the
        // row before.
        duel->setEventText("", -1);
        apply(
            answer("duel.advduel.vorhast.attack", std::string("rc=false&error=") + c.error + "&"));
        EXPECT_EQ(!duel->attackAllTime->running(), c.stops) << c.error;
        EXPECT_EQ(textOf(duel->eventsLabel), c.shown ? nls(std::string("VHDuel.") + c.error) : "")
            << c.error;
        // Ends the run in the rows where the timer is still going, so that each row starts from a
        // fresh click.
        duel->btnAttackWithAllCancelClicked();
        sent();
    }
}

TEST_F(ControlsAttackAll, NoDefendSendsTheDefenceWithoutACardAndSoundsOnlyWhenTapped) {
    duel->activePlayer = "Rival";
    duel->btnNoDefender->setVisible(true);
    audio->clearEffects();
    // The click handler is shared with the automatic answer and stays silent. The sound belongs to
    // the tapped handler alone.
    duel->btnNoDefenderClicked();
    EXPECT_EQ(sent(), std::vector<std::string>{"duel.advduel.vorhast.defense id=D1&"});
    EXPECT_FALSE(duel->btnNoDefender->visible());
    EXPECT_FALSE(played("btnPressed"));
    duel->btnNoDefenderTapped();
    EXPECT_TRUE(played("btnPressed"));
}

}  // namespace
}  // namespace vh::test
