// The grammar of touch on the duel table: double taps on the clock, drags,
// the magnifier's rectangle, zoom rules, observers and the input gate.
#include "screen/duel/ControlsFixture.h"

namespace vh::test {
namespace {

class ControlsTaps : public ControlsTable {};

// The window is 500 ms and its end lies outside: taps 499 ms apart make a pair, taps 500 ms apart
// are two single ones.
TEST_F(ControlsTaps, ASecondTouchCountsAsDoubleOnlyStrictlyInsideTheWindow) {
    struct Case {
        int64_t gap;
        bool attacks;
    } cases[] = {{499, true}, {500, false}, {1, true}};
    int n = 0;
    for (const auto& c : cases) {
        auto creature = onBoard("C" + std::to_string(n++), "3", {{"SKILL-C-ATTACK", "2"}});
        tap(creature, c.gap);
        // The long wait keeps the next case's first tap from pairing with this one.
        tap(creature, 2000);
        const auto rules = rulesSent();
        // Attacks are counted by themselves, because a single tap can send a request of its own.
        EXPECT_EQ(std::count(rules.begin(), rules.end(), "duel.advduel.vorhast.attack"),
                  c.attacks ? 1 : 0)
            << c.gap;
    }
}

TEST_F(ControlsTaps, ADragStartsOnlyPastThirtyUnitsAndADropOnThePaneEdgeGoesBack) {
    // The threshold is scaled like the rest of the table, and a move of exactly 30 units does not
    // pass it.
    const float s30 = app->scaleVNumber(30);
    struct Case {
        float travel;
        bool drags;
    } cases[] = {{s30, false}, {app->scaleVNumber(31), true}};
    int n = 0;
    for (const auto& c : cases) {
        auto card = inHand("H" + std::to_string(n++), "2");
        // Selects the card; the wait then keeps the touch that begins the drag from counting as
        // the second tap of a pair.
        tap(card, 1000);
        auto began = touch(TouchPhase::Began, card, {0, 0});
        duel->onTouch(began);
        auto moved = touch(TouchPhase::Moved, card, {0, c.travel});
        duel->onTouch(moved);
        EXPECT_EQ(duel->lastDraggingUnit == card, c.drags) << c.travel;
        auto ended = touch(TouchPhase::Ended, card, {0, c.travel});
        duel->onTouch(ended);
        EXPECT_FALSE(duel->lastDraggingUnit);
        // Whatever the drop did to the gate, the next round starts with it open.
        duel->setAcceptClicks(true);
        advance(1000);
    }
    sent();
    // Dropped on the pane's top edge: back to the hand, nothing invoked.
    auto power = inHand("P1", "2");
    // The edge itself still belongs to the pane: a drop there returns the card, and one a single
    // unit higher invokes it.
    const float edge = duel->backCardsIns->y();
    for (float dropY : {edge, edge - 1}) {
        // Forgets the layouts recorded so far, so that the count below belongs to this drop.
        duel->calls.clear();
        tap(power, 1000);
        auto began = touch(TouchPhase::Began, power, {0, 0});
        duel->onTouch(began);
        auto moved = touch(TouchPhase::Moved, power, {0, dropY});
        duel->onTouch(moved);
        auto ended = touch(TouchPhase::Ended, power, {0, dropY});
        duel->onTouch(ended);
        const auto rules = rulesSent();
        const bool invoked =
            std::find(rules.begin(), rules.end(), "duel.advduel.invokerune") != rules.end();
        EXPECT_EQ(invoked, dropY < edge) << dropY;
        EXPECT_EQ(duel->count("reorderHandCards Hero"), dropY < edge ? 0u : 1u) << dropY;
        EXPECT_EQ(duel->lastInvokedByDragging, dropY < edge);
        duel->setAcceptClicks(true);
        advance(1000);
    }
}

TEST_F(ControlsTaps, TheMagnifiersRectangleKeepsTheSelectionAndStartsNoDragEvenHidden) {
    auto card = inHand("H1", "3");
    tap(card, 1000);
    ASSERT_EQ(duel->lastSelectedUnit, card);
    duel->btnLupa->setVisible(false);
    const Point lupa = middle(*duel->btnLupa);
    // The touch lands on the table, not on the hidden button, so its place alone has to tell that
    // the magnifier was meant.
    auto began = touch(TouchPhase::Began, duel, lupa);
    duel->onTouch(began);
    EXPECT_EQ(duel->lastSelectedUnit, card);
    // No press was recorded, so the move of 300 that follows has nothing to drag, although a card
    // is selected.
    EXPECT_EQ(duel->isMouseDown, 0);
    auto moved = touch(TouchPhase::Moved, duel, {lupa.x + 300, lupa.y});
    duel->onTouch(moved);
    EXPECT_FALSE(duel->lastDraggingUnit);
    // Anywhere else the selection goes.
    auto elsewhere = touch(TouchPhase::Began, duel, {2, 2});
    duel->onTouch(elsewhere);
    EXPECT_FALSE(duel->lastSelectedUnit);
    EXPECT_EQ(duel->isMouseDown, 1);
}

TEST_F(ControlsTaps, OnlyTheOwnFaceDownCardIsZoomed) {
    struct Case {
        const char* owner;
        bool zooms;
    } cases[] = {{"Rival", false}, {"", false}, {"Hero", true}};
    int n = 0;
    for (const auto& c : cases) {
        // The three cards lie in the same seat, so it is the owner's name that decides. A card
        // with no owner, or with another player's name, stays face down.
        auto card = onBoard("F" + std::to_string(n++), "3");
        card->isHidden = true;
        if (std::string(c.owner).empty()) {
            card->ownerName.reset();
        } else {
            card->ownerName = c.owner;
        }
        duel->lastSelectedUnit = card;
        duel->btnZoomClicked();
        EXPECT_EQ(duel->isZoomActive, c.zooms) << c.owner;
        advance(600);
        duel->zoomOut();
    }
}

// A zoomed card destroyed meanwhile: its close opens the board, as the end
// of its layout would have.
TEST_F(ControlsTaps, AZoomClosedAfterItsCardLeftTheTableOpensTheBoard) {
    // Runs the table's own layout instead of merely counting the calls, because the end of that
    // layout is what opens the gate after a zoom.
    duel->realLayout = true;
    auto card = onBoard("C1", "3", {{"SKILL-C-ATTACK", "2"}});
    tap(card, 1000);
    duel->btnZoomClicked();
    advance(600);
    ASSERT_TRUE(duel->isZoomActive);
    ASSERT_FALSE(duel->acceptClicks2);
    // The card leaves both the seat's list and the display, so the layout has nothing to move and
    // cannot open the gate by bringing the card home.
    std::erase(duel->playerCards[0], card);
    card->removeFromParent();
    duel->zoomOut();
    advance(500);
    EXPECT_TRUE(duel->acceptClicks2);
}

// The table building its card views from the test's catalogue.
class ControlsCatalogue : public ControlsTable {
  protected:
    void SetUp() override {
        // The catalogue has to be in place before the base SetUp runs, or the table would be set
        // up without it.
        cardViews = cardServices;
        ControlsTable::SetUp();
    }
};

TEST_F(ControlsCatalogue, AnInvokedCardOfAnUnknownKindShowsAsTheUnknownCardAndTheBoardOpens) {
    duel->realLayout = true;
    // The entry has a name of its own, "Odd", so the "Unknown" expected below cannot have come
    // from it.
    cardServices->add("ODD-1", {{"TYPE", "7"}, {"NAME.en", "Odd"}});
    apply(event("duel.evt.invokerune", "duelid=D1&nick=Rival&definition_code=ODD-1&id=R9&"));
    advance(3000);
    ASSERT_EQ(duel->playerCards[1].size(), 1u);
    const auto card = duel->playerCards[1][0];
    EXPECT_EQ(card->objectId, "R9");
    EXPECT_EQ(card->getCardName(), "Unknown");
    // A card of a kind that cannot be shown must not stall the duel: both the gate and the pump
    // have to be open again.
    EXPECT_TRUE(duel->acceptClicks2);
    EXPECT_FALSE(duel->isPumpPaused());
}

TEST_F(ControlsTaps, TheZoomShowsThePanelAndTheHintAndATapOnTheCardClosesIt) {
    auto card = onBoard("C1", "3", {{"SKILL-C-ATTACK", "2"}});
    tap(card, 1000);
    duel->btnZoomClicked();
    // The gate shuts at once, before the card has finished growing.
    EXPECT_FALSE(duel->acceptClicks2);
    advance(600);
    ASSERT_TRUE(duel->cardInfo);
    EXPECT_TRUE(duel->cardInfo->visible());
    EXPECT_TRUE(duel->childByName("tapToClose"));
    EXPECT_NEAR(card->x(), app->scaleVNumber(10), 0.01);
    // The height is rounded down before it is enlarged: at a scale of 1 this is 122 * 2.1 = 256.2.
    EXPECT_NEAR(card->height(), std::floor(app->scaleVNumber(122)) * 2.1f, 0.01);
    // The layout is only counted in this part and has no end that opens the gate, so it is opened
    // by hand to let the closing tap through.
    duel->setAcceptClicks(true);
    tap(card, 100);
    EXPECT_FALSE(duel->isZoomActive);
    EXPECT_FALSE(duel->childByName("tapToClose"));
    EXPECT_FALSE(duel->cardInfo->visible());
    EXPECT_EQ(duel->count("reorderPlayingCards Hero"), 1u);

    // With the duel's layout the card flies back to its board place and the
    // layout's end opens the gate the zoom closed.
    duel->realLayout = true;
    advance(1000);
    tap(card, 1000);
    duel->btnZoomClicked();
    advance(600);
    ASSERT_TRUE(duel->isZoomActive);
    ASSERT_FALSE(duel->acceptClicks2);
    duel->zoomOut();
    // Zooming out does not open the gate itself; that waits until the card is back in its place.
    EXPECT_FALSE(duel->acceptClicks2);
    advance(500);
    EXPECT_TRUE(duel->acceptClicks2);
    const float x = card->x(), y = card->y(), w = card->width();
    // Laying the board out again at once must change nothing, which shows that the flight ended
    // exactly where the layout puts the card and at board size.
    duel->reorderInmediate = true;
    duel->reorderPlayingCards("Hero", nullptr, false, true, true);
    EXPECT_FLOAT_EQ(card->x(), x);
    EXPECT_FLOAT_EQ(card->y(), y);
    EXPECT_FLOAT_EQ(card->width(), w);
    EXPECT_FLOAT_EQ(w, duel->cardsW);
}

TEST_F(ControlsTaps, AnObserverZoomsADoubleTappedCardAtOnceOrWhenTheCombatIsOver) {
    duel->isObserver = true;
    auto hand = inHand("H1", "3");
    tap(hand, 1000);
    // A single tap by an observer selects nothing, so the zoom further down has to come from the
    // double tap alone.
    EXPECT_FALSE(duel->lastSelectedUnit);
    auto card = onBoard("C1", "3", {}, 1);
    doubleTap(card);
    EXPECT_TRUE(duel->isZoomActive);
    advance(600);
    // Held while zoomed; the guard lets it wait.
    EXPECT_TRUE(duel->isPumpPaused());
    duel->zoomOut();
    advance(1000);
    // With an attack under way the same double tap opens no zoom; the card is kept in
    // lastCardToZoomOnBackground for later.
    duel->lastCardAttaking = onBoard("A1", "3", {}, 1);
    doubleTap(card);
    EXPECT_FALSE(duel->isZoomActive);
    EXPECT_EQ(duel->lastCardToZoomOnBackground, card);
}

TEST_F(ControlsTaps, AClosedGateLetsOnlyListedCardsThroughAndNeverADrag) {
    auto creature = onBoard("C1", "3", {{"SKILL-C-ATTACK", "2"}});
    duel->setAcceptClicks(false);
    doubleTap(creature);
    EXPECT_TRUE(rulesSent().empty());
    advance(1000);
    // The permission goes by card id. It lets the double tap attack while the gate stays closed.
    duel->allowClickOnCard("C1");
    doubleTap(creature);
    EXPECT_EQ(rulesSent(), std::vector<std::string>{"duel.advduel.vorhast.attack"});
    // No press is recorded for a listed card either, so a move could not begin a drag.
    EXPECT_EQ(duel->isMouseDown, 0);
}

// The time of the last touch belongs to the table, not to a card. Without the hidden card's touch
// the creature's taps lie 1100 ms apart and stay single. With it, the last tap comes 100 ms after
// a touch and attacks, although that touch was on another card.
TEST_F(ControlsTaps, AnInvisibleCardsTouchStillStartsTheWindow) {
    auto creature = onBoard("C1", "3", {{"SKILL-C-ATTACK", "2"}});
    auto hidden = inHand("H1", "3");
    hidden->setVisible(false);
    for (bool touchHidden : {false, true}) {
        tap(creature, 1000);
        if (touchHidden) {
            tap(hidden, 100);
        } else {
            advance(100);
        }
        tap(creature, 2000);
        const auto rules = rulesSent();
        EXPECT_EQ(std::count(rules.begin(), rules.end(), "duel.advduel.vorhast.attack"),
                  touchHidden ? 1 : 0);
    }
}

// The second tap completes the pair and attacks. The third comes 100 ms later, inside the window
// again, but must not form a new pair with the second.
TEST_F(ControlsTaps, ThreeQuickTapsSendOneAttack) {
    auto creature = onBoard("C1", "3", {{"SKILL-C-ATTACK", "2"}});
    tap(creature, 100);
    tap(creature, 100);
    tap(creature, 100);
    EXPECT_EQ(rulesSent(), std::vector<std::string>{"duel.advduel.vorhast.attack"});
    EXPECT_EQ(duel->attackRequestsPending, 1);
}

TEST_F(ControlsTaps, WhileAnOwnCardAttacksTapsOnCardsDoNothing) {
    auto creature = onBoard("C1", "3", {{"SKILL-C-ATTACK", "2"}});
    duel->lastCardAttaking = creature;
    doubleTap(creature);
    EXPECT_TRUE(rulesSent().empty());
    // Not even the selection changes while the attack is under way.
    EXPECT_FALSE(duel->lastSelectedUnit);
}

// Both defenders belong to the player and are free to fight, so the missing SKILL-C-RANGE is what
// turns the first away. The refusal leaves the defence open for the second.
TEST_F(ControlsTaps, ADefenceAgainstARangedAttackerNeedsARangedDefender) {
    duel->activePlayer = "Rival";
    duel->isDefending = true;
    duel->lastCardAttaking = onBoard("A1", "3", {{"SKILL-C-RANGE", "1"}}, 1);
    auto plain = onBoard("C1", "3");
    auto ranged = onBoard("C2", "3", {{"SKILL-C-RANGE", "2"}});
    doubleTap(plain);
    EXPECT_TRUE(rulesSent().empty());
    EXPECT_EQ(textOf(duel->eventsLabel), nls("VHDuel.MSG_ATTACKER_IS_RANGED"));
    advance(1000);
    doubleTap(ranged);
    EXPECT_EQ(sent(), std::vector<std::string>{"duel.advduel.vorhast.defense id=D1&runeid=C2"});
}

TEST_F(ControlsTaps, OnlyAnOwnCreatureFreeToFightDefendsAndOnlyOnce) {
    struct Case {
        const char* name;
        int seatIndex;
        bool used;
        bool frozen;
        bool attacker;
    };
    const Case refused[] = {
        {"the opponent's creature", 1, false, false, false},
        {"the attacker itself", 1, false, false, true},
        {"a used own creature", 0, true, false, false},
        {"a frozen own creature", 0, false, true, false},
    };
    // Sets up the opponent's attack afresh, so that what one try leaves behind does not decide the
    // next.
    const auto attacked = [&] {
        duel->activePlayer = "Rival";
        duel->isDefending = true;
        duel->lastCardAttaking = onBoard("A1", "3", {}, 1);
        duel->btnNoDefender->setVisible(true);
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.name);
        attacked();
        // For the attacker's own case the card tapped is the one already on the table; the other
        // cases add a card and mark it used or frozen.
        auto card = c.attacker ? duel->lastCardAttaking : onBoard("X1", "3", {}, c.seatIndex);
        card->setIsUsed(c.used);
        card->isFreezed = c.frozen;
        doubleTap(card);
        EXPECT_TRUE(rulesSent().empty());
        // A refused defender does not use up the choice, so the button to go without one stays.
        EXPECT_TRUE(duel->btnNoDefender->visible());
        advance(1000);
    }
    // One answer per attack, whichever way the second would go.
    attacked();
    auto first = onBoard("C1", "3");
    auto second = onBoard("C2", "3");
    doubleTap(first);
    EXPECT_EQ(sent(), std::vector<std::string>{"duel.advduel.vorhast.defense id=D1&runeid=C1"});
    EXPECT_FALSE(duel->btnNoDefender->visible());
    EXPECT_FALSE(duel->btnNoDefenderLabel->visible());
    advance(1000);
    // The defence has been given: neither another creature nor the button for no defender may send
    // a second answer.
    doubleTap(second);
    duel->btnNoDefenderClicked();
    EXPECT_TRUE(rulesSent().empty());
}

TEST_F(ControlsTaps, ServerCardIdsLoseTheRequestSeparators) {
    // Put into a request as it stands, the ampersand would end the runeid value and begin a
    // parameter x.
    auto creature = onBoard("C1&x=1", "3", {{"SKILL-C-ATTACK", "2"}});
    doubleTap(creature);
    const auto lines = sent();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].find("&x=1"), std::string::npos) << lines[0];
}

TEST_F(ControlsTaps, ADroppedCreatureThatCannotBePaidGoesBackAndOpensTheGate) {
    auto creature = inHand("H1", "3", {{"SKILL-C-INVPOWER", "4"}});
    // No power is on the board, so the cost of 4 cannot be met when the card is dropped.
    tap(creature, 1000);
    sent();
    auto began = touch(TouchPhase::Began, creature, {0, 0});
    duel->onTouch(began);
    // The touch that starts the drag names the card like any single tap.
    EXPECT_EQ(rulesSent(), std::vector<std::string>{"duel.advduel.setselectedrune"});
    auto moved = touch(TouchPhase::Moved, creature, {0, 100});
    duel->onTouch(moved);
    // The card takes its drag size as soon as the drag starts.
    EXPECT_NEAR(creature->height(), duel->cardsHDrag, 0.01);
    auto ended = touch(TouchPhase::Ended, creature, {0, 100});
    duel->onTouch(ended);
    EXPECT_TRUE(rulesSent().empty());
    EXPECT_EQ(textOf(duel->eventsLabel), nls("NOT_ENO_ENERGY"));
    // Nothing was sent, so no answer will come to open the gate; the refusal has to leave it open
    // itself.
    EXPECT_TRUE(duel->acceptClicks2);
    EXPECT_EQ(duel->count("reorderHandCards Hero"), 1u);
    EXPECT_FALSE(creature->isInvoked);
}

TEST_F(ControlsTaps, TheZoomHidesTheCardsMarksAndTheZoomOutGivesThemBack) {
    auto creature = onBoard("C1", "3");
    creature->setIsUsed(true);
    creature->isFreezed = true;
    creature->setIsSelectedCross(true);
    duel->lastSelectedUnit = creature;
    duel->btnZoomClicked();
    advance(600);
    // The zoom clears the card's own flags, not just their pictures, so the old values have to be
    // kept somewhere until the zoom closes.
    EXPECT_FALSE(creature->isUsed);
    EXPECT_FALSE(creature->isFreezed);
    EXPECT_FALSE(creature->isSelected);
    duel->zoomOut();
    // No time passes between zoomOut and these checks: the marks, the backdrop and the pump's hold
    // are settled at once, not at the end of the card's flight.
    EXPECT_TRUE(creature->isUsed);
    EXPECT_TRUE(creature->isFreezed);
    EXPECT_TRUE(creature->isSelected);
    EXPECT_FALSE(duel->zoomBack->visible());
    EXPECT_FALSE(duel->hasPumpHold());
}

TEST_F(ControlsTaps, TheChosenHandCardLiesOnTopWithItsFrameAndNearerCardsOverFurther) {
    std::vector<VHDuelEx::CardView> hand;
    for (const char* id : {"A", "B", "C", "D", "E"}) hand.push_back(inHand(id, "3"));
    // C is the middle card of five, so there are two neighbours on either side to compare.
    duel->setSelectedHandUnit(hand[2], true, true);
    const auto at = [&](const std::shared_ptr<DisplayObject>& o) {
        return duel->childIndex(o.get());
    };
    // The last child is drawn on top. The frame comes right below the chosen card, and the others
    // lie under the frame.
    EXPECT_EQ(at(hand[2]), duel->numChildren() - 1);
    EXPECT_EQ(at(duel->selectedUnitIns), at(hand[2]) - 1);
    EXPECT_TRUE(duel->selectedUnitIns->visible());
    // Depth falls with the distance from C on both sides: B covers A on the left and D covers E on
    // the right.
    EXPECT_LT(at(hand[0]), at(hand[1]));
    EXPECT_GT(at(hand[3]), at(hand[4]));
    EXPECT_LT(at(hand[3]), at(duel->selectedUnitIns));
}

}  // namespace
}  // namespace vh::test
