/*
 * Checks where the duel places board and hand cards, and what happens once they get there. Tests
 * fill the seats' card lists through onBoard() and inHand(), then lay them out at once with
 * layAtOnce(), or through tweens that advance() plays to the end. Finished tweens resume the event
 * pump and reopen input, so many tests check the pump state as well as coordinates. The rest cover
 * drawing order, card lookups, the hand pane and the expanded views.
 */
#include <cmath>

#include "screen/duel/TurnsFixture.h"

namespace vh::test {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::Not;

// ----- board and hand places -----

class TurnsLayout : public TurnsTable {
  protected:
    // The literal coordinates in the tests below follow from this stage and card setting, which
    // give cards of 152 by 195.
    void SetUp() override {
        open(800, 500, "CS_BIG");
        seatBoth();
    }
    static std::vector<float> ys(const VHDuelEx::CardList& cards) {
        std::vector<float> out;
        for (const auto& c : cards) out.push_back(c->y());
        return out;
    }
};

TEST_F(TurnsLayout, TheWorkedExampleOfAnEightHundredByFiveHundredStage) {
    ASSERT_FLOAT_EQ(duel->cardsW, 152);
    ASSERT_FLOAT_EQ(duel->cardsH, 195);
    ASSERT_FLOAT_EQ(duel->hDividerIns->y(), 242);
    VHDuelEx::CardList powers, objects, creatures, upper;
    for (int i = 0; i < 3; ++i) powers.push_back(onBoard(0, "POW-A", "p" + std::to_string(i)));
    objects.push_back(onBoard(0, "OBJ-A", "o0"));
    for (int i = 0; i < 5; ++i) creatures.push_back(onBoard(0, "CRE-A", 'c' + std::to_string(i)));
    for (int i = 0; i < 3; ++i) upper.push_back(onBoard(1, "POW-A", "u" + std::to_string(i)));
    auto upperObject = onBoard(1, "OBJ-A", "uo");
    layAtOnce(0);
    layAtOnce(1);

    // The last power ends on the stage's lower edge, 305 + 195 = 500. The 36 between 269 and 305
    // is shared by the two gaps of three cards, 18 each.
    EXPECT_THAT(ys(powers), ElementsAre(269, 287, 305));
    for (const auto& p : powers) EXPECT_FLOAT_EQ(p->x(), 168);
    // A column starts one card width and 4.8 after the one before: 168 + 152 + 4.8 = 324.8 here,
    // and 324.8 + 152 + 4.8 = 481.6 for the creatures.
    EXPECT_FLOAT_EQ(objects[0]->x(), 324.8f);
    // Two to a row; three rows 18 apart, later rows from the whole unit.
    const std::vector<std::pair<float, float>> places = {
        {481.6f, 269}, {641.6f, 269}, {481, 287}, {641, 287}, {481, 305}};
    for (size_t i = 0; i < creatures.size(); ++i) {
        EXPECT_FLOAT_EQ(creatures[i]->x(), places[i].first) << i;
        EXPECT_FLOAT_EQ(creatures[i]->y(), places[i].second) << i;
    }
    // The upper board runs the other way: the first card lies nearest the divider and later ones
    // go up by 13.
    EXPECT_THAT(ys(upper), ElementsAre(31, 18, 5));
    EXPECT_FLOAT_EQ(upperObject->x(), 328);

    VHDuelEx::CardList hand;
    for (int i = 0; i < 5; ++i) hand.push_back(inHand(0, "CRE-A", "h" + std::to_string(i)));
    duel->reorderHandCards("Hero", nullptr);
    advance(600);
    for (size_t i = 0; i < hand.size(); ++i) {
        // The step of 82 is less than the card width of 152, so hand cards overlap; the fifth
        // starts at 212.8 + 328 = 540.8.
        EXPECT_FLOAT_EQ(hand[i]->x(), 212.8f + 82 * static_cast<float>(i)) << i;
    }
}

TEST_F(TurnsLayout, TheDuelsOwnInvocationsAndDrawsLandInTheWorkedExamplesPlaces) {
    run();
    for (int i = 0; i < 3; ++i) onBoard(0, "POW-A", "p" + std::to_string(i));
    onBoard(0, "OBJ-A", "o0");
    VHDuelEx::CardList creatures;
    for (int i = 1; i < 5; ++i) creatures.push_back(onBoard(0, "CRE-A", 'c' + std::to_string(i)));
    // Puts the old cards in their places before the event, so what moves afterwards is due to the
    // invocation.
    layAtOnce(0);
    for (int i = 0; i < 4; ++i) inHand(0, "CRE-A", "h" + std::to_string(i));
    // The id matches the one in the event, so the duel takes this very card from the hand; four
    // cards stay behind for the draw further down.
    auto invoked = inHand(0, "CRE-A", "c0");
    apply(event("duel.evt.invokerune", "nick=Hero&definition_code=CRE-A&id=c0&"));
    advance(1600);
    // Creatures come first: the new one takes the grid's first place and
    // the others move one along.
    ASSERT_EQ(duel->playerCards[0][0], invoked);
    EXPECT_FLOAT_EQ(invoked->x(), 481.6f);
    EXPECT_FLOAT_EQ(invoked->y(), 269);
    EXPECT_FLOAT_EQ(invoked->width(), duel->cardsW);
    EXPECT_FLOAT_EQ(creatures[0]->x(), 641.6f);
    EXPECT_FLOAT_EQ(creatures[3]->y(), 305);
    // The pump must be running again, or the next server event would wait behind this step.
    EXPECT_FALSE(duel->isPumpPaused());

    // A fifth creature drawn into the four left makes the example's hand.
    apply(event("duel.evt.shownewrune", "nick=Hero&definition_code=CRE-A&id=h4&"));
    advance(1600);
    const auto& hand = duel->playerHandCards[0];
    ASSERT_EQ(hand.size(), 5u);
    for (size_t i = 0; i < hand.size(); ++i) {
        EXPECT_FLOAT_EQ(hand[i]->x(), 212.8f + 82 * static_cast<float>(i)) << i;
    }
    EXPECT_FALSE(duel->isPumpPaused());
}

TEST_F(TurnsLayout, AnOwnInvocationLowersThePaneAtOnceAndRaisesItAfterTheLayout) {
    run();
    duel->activePlayer = "Hero";
    // This second card stays in the hand after c0 is invoked. With an empty hand the pane wouldn't
    // rise again.
    inHand(0, "CRE-A", "h0");
    inHand(0, "CRE-A", "c0");
    duel->btnPaneMoveClicked(false);
    advance(700);
    ASSERT_FALSE(duel->isPaneDown);
    apply(event("duel.evt.invokerune", "nick=Hero&definition_code=CRE-A&id=c0&"));
    EXPECT_TRUE(duel->isPaneDown);
    EXPECT_FLOAT_EQ(duel->backCardsIns->y(), duel->paneDestDown);
    // Resumed 1.15 s after the event, raised 0.25 s later.
    advance(1300);
    EXPECT_FALSE(duel->isPumpPaused());
    EXPECT_TRUE(duel->isPaneDown);
    // 1300 + 150 = 1450 ms, just past the raise at 1150 + 250 = 1400 ms. The flag turns when the
    // move begins; the position needs the further wait below.
    advance(150);
    EXPECT_FALSE(duel->isPaneDown);
    advance(400);
    EXPECT_FLOAT_EQ(duel->backCardsIns->y(), duel->paneDestUp);

    // Not after an attack began, which clears the automatic raise.
    duel->commitPaneMove(false, true);
    duel->autoPaneUp = false;
    inHand(0, "CRE-A", "c1");
    apply(event("duel.evt.invokerune", "nick=Hero&definition_code=CRE-A&id=c1&"));
    advance(2000);
    EXPECT_TRUE(duel->isPaneDown);
}

TEST_F(TurnsLayout, TwoPowersSpanTheColumnAndEightCreaturesAtFourARowMakeThreeRows) {
    auto first = onBoard(0, "POW-A", "p0");
    auto second = onBoard(0, "POW-A", "p1");
    layAtOnce(0);
    EXPECT_FLOAT_EQ(first->y(), 269);
    // Two cards leave one gap, which takes the whole 36: the second starts at 305 and ends at 500.
    EXPECT_FLOAT_EQ(second->y() + duel->cardsH, 500);

    // A wider stage gives room for four a row.
    duel->playerCards[0].clear();
    duel->cardsW = 75;
    VHDuelEx::CardList creatures;
    for (int i = 0; i < 8; ++i) creatures.push_back(onBoard(0, "CRE-A", 'c' + std::to_string(i)));
    // (800 - (168 + 75 + 4.8)) / 75 = 7.36: seven a row makes two rows.
    layAtOnce(0);
    // Index 7 is the eighth card, the first of the second row. Two rows have one gap, so it drops
    // by the full 36.
    EXPECT_FLOAT_EQ(creatures[7]->y(), 269 + 36);
    duel->cardsW = 120;  // (800 - 292.8) / 120 = 4.2: four a row, three rows
    layAtOnce(0);
    // The step is that of three rows, 36 / 2 = 18, although eight cards at four a row fill two.
    // This fits a row count of 8 / 4 + 1 = 3, with the last row left empty.
    EXPECT_THAT(ys(creatures), ElementsAre(269, 269, 269, 269, 287, 287, 287, 287));
}

TEST_F(TurnsLayout, AWidthOfNothingStillLaysOneCreatureARowAndAnEmptyHandIsLeftAlone) {
    // The number of cards a row comes from dividing by this width, so zero has to be caught: the
    // layout falls back to one a row, and the positions stay real numbers.
    duel->cardsW = 0;
    auto a = onBoard(0, "CRE-A", "c0");
    auto b = onBoard(0, "CRE-A", "c1");
    layAtOnce(0);
    EXPECT_FLOAT_EQ(a->y(), 269);
    EXPECT_FALSE(std::isnan(b->y()));
    duel->reorderHandCards("Hero", nullptr);
    EXPECT_FALSE(duel->hasRunningTween());
}

TEST_F(TurnsTable, TheObserversRowsPeekFiveUnitsBelowAndTheOpponentsTenAbove) {
    open(1000, 625);
    seatBoth(true);
    ASSERT_TRUE(duel->isObserver);
    auto low = inHand(0, "NONE", "");
    auto high = inHand(1, "NONE", "");
    duel->reorderHandCards("Watched", low);
    duel->reorderHandCards("Rival", high);
    advance(600);
    const float s = app->scaleVNumber(1);
    // Measured from the stage edges: the lower card shows its top 5 units, the upper one its
    // bottom 10, both scaled to the stage.
    EXPECT_FLOAT_EQ(app->stageH - low->y(), 5 * s);
    EXPECT_FLOAT_EQ(high->y() + duel->cardsH, 10 * s);
}

// ----- tweens and completions -----

TEST_F(TurnsLayout, AnImmediateLayoutMakesNoTweenAndAFocusInPlaceStillTweens) {
    auto focus = onBoard(0, "CRE-A", "c0");
    duel->reorderInmediate = true;
    duel->reorderPlayingCards("Hero", focus, false, true, true);
    EXPECT_FALSE(duel->hasRunningTween());
    // The layout resets the flag itself, so an immediate placement holds for one call and the next
    // layout is animated again.
    EXPECT_FALSE(duel->reorderInmediate);
    // In place now, and the focus again: its tween is what ends the step.
    duel->setTimerRulesState(false);
    // The focus card has no distance to travel, yet it must get a tween, because the pump paused
    // above is resumed when that tween completes. Without it, later events would stay held.
    duel->reorderPlayingCards("Hero", focus, false, true, true);
    EXPECT_TRUE(duel->hasRunningTween());
    advance(500);
    EXPECT_FALSE(duel->isPumpPaused());
}

TEST_F(TurnsLayout, EachCompletionResumesAndOpensOnlyWithoutAnAttacker) {
    struct Case {
        const char* name;
        void (VHDuelEx::*complete)(const VHDuelEx::CardView&);
    };
    const Case cases[] = {{"hand", &VHDuelEx::completeReorderHandCards},
                          {"lower", &VHDuelEx::completeReorderPlayingCard0},
                          {"upper", &VHDuelEx::completeReorderPlayingCard1}};
    auto c = onBoard(0, "CRE-A", "c0");
    for (const auto& k : cases) {
        for (bool attacking : {false, true}) {
            duel->lastCardAttaking = attacking ? c : nullptr;
            duel->setTimerRulesState(false);
            // Both states start closed, so an open one afterwards can only come from the
            // completion under test.
            duel->acceptClicks2 = false;
            ((*duel).*k.complete)(c);
            // During an attack the completion leaves the pump paused and input closed, so a layout
            // that ends in the middle can't let the next event in.
            EXPECT_EQ(duel->isPumpPaused(), attacking) << k.name << attacking;
            EXPECT_EQ(duel->acceptClicks2, !attacking) << k.name << attacking;
        }
    }
}

TEST_F(TurnsLayout, TheRaisedPaneResumesAPausedPumpOnlyDuringACombat) {
    auto c = onBoard(0, "CRE-A", "c0");
    for (bool fighting : {false, true}) {
        duel->lastCardDefending = fighting ? c : nullptr;
        duel->setTimerRulesState(false);
        duel->completePaneMoveUp();
        // The reverse of the layout completions: here a card in combat is what makes the pump
        // resume, and without one it stays paused.
        EXPECT_EQ(duel->isPumpPaused(), !fighting) << fighting;
    }
}

TEST_F(TurnsLayout, TheOwnBoardLiesUnderThePaneAndTheUpperBoardUnderItsDeck) {
    run();
    auto power = onBoard(0, "POW-A", "p0");
    auto creature = onBoard(0, "CRE-A", "c0");
    auto object = onBoard(0, "OBJ-A", "o0");
    auto first = onBoard(1, "CRE-A", "u0");
    auto second = onBoard(1, "CRE-A", "u1");
    duel->rearrangePlayingCards("Hero");
    duel->rearrangePlayingCards("Rival");
    const int pane = duel->getCardPaneIdx();
    // The cards were added as power, creature, object, but the depth goes by kind: power lowest,
    // then object, then creature right under the pane.
    EXPECT_EQ(duel->getCardIdx(power) + 3, pane);
    EXPECT_EQ(duel->getCardIdx(object) + 2, pane);
    EXPECT_EQ(duel->getCardIdx(creature) + 1, pane);
    const int deck = duel->getBitmapIdx(duel->deck[1].get());
    EXPECT_LT(duel->getCardIdx(first), deck);
    // On the upper board the earlier card is drawn over the later one.
    EXPECT_GT(duel->getCardIdx(first), duel->getCardIdx(second));
    EXPECT_EQ(duel->getCardIdx(nullptr), 0);
}

// ----- lookups -----

TEST_F(TurnsLayout, LookupsTellTheOwnHandAndBoardAndAnObserverOwnsNothing) {
    onBoard(0, "CRE-A", "mine");
    inHand(0, "CRE-A", "held");
    onBoard(1, "CRE-A", "theirs");
    EXPECT_TRUE(duel->isMyUnit("mine"));
    EXPECT_FALSE(duel->isMyUnit("theirs"));
    EXPECT_FALSE(duel->isMyUnit("held"));
    EXPECT_TRUE(duel->isHandUnit("held"));
    EXPECT_FALSE(duel->isHandUnit("mine"));
    duel->isObserver = true;
    EXPECT_FALSE(duel->isMyUnit("mine"));
    // A card on its way out is in no table but still found.
    auto leaving = card("CRE-A", "leaving");
    EXPECT_EQ(duel->getCardById("leaving"), leaving);
}

// ----- the pane and the expanded views -----

TEST_F(TurnsLayout, ThePaneRisesWithCardsOnlyAndLowersAtOnceOrInAFade) {
    run();
    duel->activePlayer = "Hero";
    duel->btnPaneMoveClicked(false);
    EXPECT_TRUE(duel->isPaneDown) << "an empty hand raises nothing";

    auto held = inHand(0, "CRE-A", "h0");
    held->setPosition(300, 400);
    duel->btnPaneMoveClicked(false);
    EXPECT_FALSE(duel->isPaneDown);
    // The handle takes no touches while the pane is moving, so a second tap can't reverse a move
    // halfway; it is released once the pane has arrived.
    EXPECT_FALSE(duel->btnPaneMove->touchable());
    advance(700);
    EXPECT_FLOAT_EQ(duel->backCardsIns->y(), duel->paneDestUp);
    EXPECT_TRUE(duel->btnPaneMove->touchable());
    EXPECT_THAT(turns->calls, Contains("setSelectedHandUnit"));

    // Lowers with no time passing and hides the hand card too. Unlike lowering by the handle,
    // further down, this way leaves power selection as it is.
    duel->commitPaneMove(false, true);
    EXPECT_TRUE(duel->isPaneDown);
    EXPECT_FLOAT_EQ(duel->backCardsIns->y(), duel->paneDestDown);
    EXPECT_FALSE(held->visible());
    EXPECT_THAT(turns->calls, Not(Contains("setPowerSelectionMode off")));

    advance(500);
    duel->btnPaneMoveClicked(false);
    advance(700);
    turns->calls.clear();
    duel->btnPaneMoveClicked(false);
    // At 50 ms the pane must be strictly between its two ends, which tells the fade from the
    // immediate move.
    advance(50);
    EXPECT_GT(duel->backCardsIns->y(), duel->paneDestUp);
    EXPECT_LT(duel->backCardsIns->y(), duel->paneDestDown);
    advance(400);
    EXPECT_FLOAT_EQ(duel->backCardsIns->y(), duel->paneDestDown);
    EXPECT_FALSE(held->visible());
    EXPECT_THAT(turns->calls, Contains("setPowerSelectionMode off"));
}

TEST_F(TurnsLayout, ATapOnTheHandleOutsideTheOwnTurnIsHeardAndRefused) {
    run();
    // With a card in the hand, the refusal can't be put down to an empty hand; the turn is what
    // stops the pane.
    inHand(0, "CRE-A", "h0");
    duel->activePlayer = "Rival";
    duel->btnPaneMoveTapped();
    EXPECT_TRUE(played("btnLPressed"));
    EXPECT_TRUE(duel->isPaneDown);
}

TEST_F(TurnsLayout, OneOwnCardOrTwoOpposingCardsExpandNothing) {
    run();
    onBoard(0, "CRE-A", "c0");
    onBoard(1, "CRE-A", "u0");
    onBoard(1, "CRE-A", "u1");
    duel->btnExpandUpClicked();
    EXPECT_EQ(duel->expandedUpLevel, 0);
    duel->btnExpandDownClicked();
    EXPECT_EQ(duel->expandedDownLevel, 0);

    // The thresholds differ: two cards are enough to expand the own board, while the opposing one
    // needs three, as the steps with one and two cards above show.
    onBoard(0, "CRE-A", "c1");
    duel->btnExpandUpClicked();
    EXPECT_EQ(duel->expandedUpLevel, 1);
    EXPECT_TRUE(shown("backBackGreyUp"));
    advance(500);
    EXPECT_FLOAT_EQ(duel->playerCards[0][0]->y(), std::trunc(app->scaleVNumber(60)));
    // Expand-up again does nothing; expand-down folds the own board back.
    duel->btnExpandUpClicked();
    EXPECT_EQ(duel->expandedUpLevel, 1);
    // While the own board is expanded, this button just folds it; opening the other side would
    // take another press.
    duel->btnExpandDownClicked();
    EXPECT_EQ(duel->expandedUpLevel, 0);
    EXPECT_EQ(duel->expandedDownLevel, 0);
    EXPECT_FALSE(shown("backBackGreyUp"));

    onBoard(1, "CRE-A", "u2");
    duel->btnExpandDownClicked();
    EXPECT_EQ(duel->expandedDownLevel, 1);
    EXPECT_TRUE(shown("backBackGreyDown"));
    // Folds an expanded view without a button press and takes its grey backing away, so no shade
    // stays over the table.
    duel->reinitExpandPositions();
    EXPECT_EQ(duel->expandedDownLevel, 0);
    EXPECT_FALSE(shown("backBackGreyDown"));
}

}  // namespace vh::test
