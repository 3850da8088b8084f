// The card flow on the real table, laid out by the duel's own layouts: the
// timelines of invocations and draws as the player sees them.
#include "screen/duel/TurnsFixture.h"

namespace vh::test {
namespace {

// Each case of a loop calls table() anew, so no card, pause or pane position carries over from the
// case before.
class FlowOnTable : public TurnsTable {
  protected:
    void SetUp() override { table(); }
    void table(bool observing = false) {
        open(1024, 640);
        seatBoth(observing);
        run();
        // Registered here so that CRE-A has its type and name before a test deals or invokes it.
        // The requests sent while opening are dropped last, so they don't mix with those of a
        // test.
        cardServices->add("CRE-A", {{"TYPE", "3"}, {"NAME.en", "Wolf"}});
        requests();
    }
    // Milliseconds from now until the pump runs again (up to the limit).
    int64_t untilResumed(int64_t limitMs = 4000) {
        // The clock is moved in steps, so the result can be a little late, which the callers'
        // tolerance of 60 ms absorbs. A pump that stays paused ends the loop at the limit, and the
        // caller then fails on about 4000 instead of hanging.
        const int64_t start = clock.nowMs();
        while (duel->isPumpPaused() && clock.nowMs() - start < limitMs) advance(10);
        return clock.nowMs() - start;
    }
    // The 700 ms pass before a test starts to measure, so the rise isn't counted in its timeline.
    // A failed ASSERT leaves only this helper; the calling test goes on.
    void raisePane() {
        duel->activePlayer = "Hero";
        duel->btnPaneMoveClicked(false);
        advance(700);
        ASSERT_FALSE(duel->isPaneDown);
    }
};

TEST_F(FlowOnTable, EachKindOfInvocationKeepsItsTimelineWithTheDuelsLayout) {
    struct Case {
        const char* name;
        bool observer;
        std::string owner;
        bool dragged;
        int64_t resumeMs;
    };
    // Dragging shortens an own card's pause by 400 ms (1150 to 750), while somebody else's card
    // holds the pump 700 ms longer than an own tap (1150 to 1850). Watched shows that the owner
    // decides and not the seat: its cards lie in seat 0, like Hero's, and still take the long
    // timeline.
    const Case cases[] = {
        {"own card by tap", false, "Hero", false, 1150},
        {"own card dragged", false, "Hero", true, 750},
        {"the opponent's card", false, "Rival", false, 1850},
        {"a card an observer sees", true, "Watched", false, 1850},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        table(c.observer);
        const bool own = c.owner == "Hero";
        // The event names C7, so an own hand must already hold that id. Other hands hold face-down
        // cards with no code or id, and the event's C7 takes the place of one of them.
        if (own) inHand(0, "CRE-A", "C7");
        for (int i = 0; i < 3 && !own; ++i) inHand(c.owner == "Rival" ? 1 : 0, "NONE", "");
        duel->lastInvokedByDragging = c.dragged;
        apply(event("duel.evt.invokerune", "nick=" + c.owner + "&definition_code=CRE-A&id=C7&"));
        ASSERT_TRUE(duel->isPumpPaused());
        EXPECT_NEAR(static_cast<double>(untilResumed()), static_cast<double>(c.resumeMs), 60);
        EXPECT_TRUE(duel->acceptClicks2);
        // Laid out: in place at the board's size, nothing left to move.
        auto card = duel->getCardById("C7");
        ASSERT_TRUE(card);
        EXPECT_FLOAT_EQ(card->width(), duel->cardsW);
        // Copied before layAtOnce lays the same seat again: a card still on its way, or left off
        // its slot, would then differ from these values.
        const float x = card->x(), y = card->y();
        layAtOnce(c.owner == "Rival" ? 1 : 0);
        EXPECT_FLOAT_EQ(card->x(), x);
        EXPECT_FLOAT_EQ(card->y(), y);
    }
}

TEST_F(FlowOnTable, ADraggedCreatureRaisesThePaneAQuarterSecondAfterItsLayoutEnds) {
    for (const bool cardLeft : {true, false}) {
        SCOPED_TRACE(cardLeft ? "a card left in the hand" : "the hand emptied");
        table();
        duel->activePlayer = "Hero";
        ASSERT_TRUE(duel->isPaneDown);
        inHand(0, "CRE-A", "C7");
        if (cardLeft) inHand(0, "CRE-A", "C8");
        duel->lastInvokedByDragging = true;
        apply(event("duel.evt.invokerune", "nick=Hero&definition_code=CRE-A&id=C7&"));
        EXPECT_NEAR(static_cast<double>(untilResumed()), 750, 60);
        // The pump resumes near 750 ms and the pane follows 250 ms later, near 1000, so the looks
        // at about 950 and 1050 stand on either side. With the hand emptied it stays down, which
        // is why the last check depends on cardLeft.
        advance(200);
        EXPECT_TRUE(duel->isPaneDown);
        advance(100);
        EXPECT_EQ(duel->isPaneDown, !cardLeft);
    }
}

TEST_F(FlowOnTable, AnOwnDrawLandsAtHalfASecondOrAfterThePaneRisesAtOnePointOne) {
    struct Case {
        bool paneDown;
        int64_t resumeMs;
    };
    // A pane that is down has to rise first, which adds 600 ms: 500 becomes 1100. Either way it
    // ends up raised.
    for (const auto& c : {Case{false, 500}, Case{true, 1100}}) {
        SCOPED_TRACE(c.paneDown ? "pane down" : "pane up");
        table();
        duel->activePlayer = "Hero";
        inHand(0, "POW-A", "P1");
        inHand(0, "CRE-A", "C1");
        if (!c.paneDown) raisePane();
        apply(event("duel.evt.shownewrune", "nick=Hero&definition_code=POW-A&id=P2&"));
        ASSERT_TRUE(duel->isPumpPaused());
        EXPECT_NEAR(static_cast<double>(untilResumed()), static_cast<double>(c.resumeMs), 60);
        EXPECT_FALSE(duel->isPaneDown);
        EXPECT_TRUE(duel->acceptClicks2);
        // In its slot of the hand, level with the others.
        const auto& hand = duel->playerHandCards[0];
        // The hand was P1, C1. P2 has P1's code and goes in behind it, giving P1, P2, C1, so it is
        // looked for at index 1 and not at the end.
        ASSERT_EQ(hand.size(), 3u);
        EXPECT_EQ(hand[1]->objectId, "P2");
        EXPECT_FLOAT_EQ(hand[1]->y(), hand[0]->y());
        EXPECT_GT(hand[1]->x(), hand[0]->x());
        EXPECT_LT(hand[1]->x(), hand[2]->x());
    }
}

TEST_F(FlowOnTable, AfterAnOpponentsInvocationOrMulliganItsRowClosesUp) {
    for (const bool mulligan : {false, true}) {
        SCOPED_TRACE(mulligan ? "mulligan" : "invocation");
        table();
        for (int i = 0; i < 4; ++i) inHand(1, "NONE", "");
        // The row is laid and left to settle first, because first and step are what the final row
        // is measured against.
        duel->reorderHandCards("Rival", nullptr);
        advance(600);
        const auto& hand = duel->playerHandCards[1];
        const float first = hand[0]->x();
        const float step = hand[1]->x() - hand[0]->x();
        if (mulligan) {
            apply(event("duel.evt.shownewrune", "nick=Rival&ismulligan=1&"));
        } else {
            apply(event("duel.evt.invokerune", "nick=Rival&definition_code=CRE-A&id=C7&"));
            untilResumed();
            duel->reorderHandCards("Rival", nullptr);
        }
        advance(2500);
        // A mulligan leaves four cards, so the old step must return. An invocation takes one away,
        // and the remaining three spread wider.
        ASSERT_EQ(hand.size(), mulligan ? 4u : 3u);
        // From the same start, evenly, wider for fewer cards.
        EXPECT_FLOAT_EQ(hand[0]->x(), first);
        const float now = hand[1]->x() - hand[0]->x();
        if (mulligan) {
            EXPECT_FLOAT_EQ(now, step);
        } else {
            EXPECT_GT(now, step);
        }
        // Each gap is compared with the first one, so a hole left where the invoked card lay would
        // show.
        for (size_t i = 1; i < hand.size(); ++i) {
            EXPECT_FLOAT_EQ(hand[i]->x() - hand[i - 1]->x(), now) << i;
            EXPECT_FLOAT_EQ(hand[i]->y(), hand[0]->y()) << i;
        }
    }
}

}  // namespace
}  // namespace vh::test
