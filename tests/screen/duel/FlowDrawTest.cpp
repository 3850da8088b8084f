/*
 * Feeds shownewrune messages, and a few direct calls, to the duel and checks the card that appears
 * in a hand. An own draw is face up, joins its kind, holds the pump and asks for the card's data
 * by id; a card of the opponent, or one an observer sees, is face down, has no id and holds
 * nothing. The rest covers ids that are refused, mulligan replacements and the rebuilding of hands
 * from a collection.
 */
#include "screen/duel/FlowFixture.h"

namespace vh::test {

using FlowDraw = FlowTable;
using ::testing::Contains;
using ::testing::ElementsAre;

TEST_F(FlowDraw, AnOwnDrawJoinsItsKindsGroupAndIsLaidOutFromTheDeckOrAfterThePaneRises) {
    for (const bool paneDown : {false, true}) {
        SCOPED_TRACE(paneDown ? "pane down" : "pane up");
        open();
        duel->isPaneDown = paneDown;
        held("P1", "POW-A");
        held("C1", "CRE-A");
        held("O1", "OBJ-A");
        apply(event("duel.evt.shownewrune", "duelid=D1&nick=Hero&definition_code=POW-A&id=P2&"));
        auto& hand = duel->playerHandCards[0];
        // Powers, creatures, objects: P2 goes in behind P1, the last of its kind, and not at the
        // end of the hand.
        EXPECT_EQ(ids(hand), (std::vector<std::string>{"P1", "P2", "C1", "O1"}));
        // Each card lies above its left neighbour.
        for (size_t i = 1; i < hand.size(); ++i) {
            EXPECT_GT(duel->childIndex(hand[i].get()), duel->childIndex(hand[i - 1].get()));
        }
        auto drawn = hand[1];
        const auto& deck = duel->realDeck[0];
        EXPECT_FLOAT_EQ(drawn->x(), deck->x());
        EXPECT_FLOAT_EQ(drawn->width(), deck->width() - app->scaleVNumber(8));
        EXPECT_EQ(drawn->ownerName, "Hero");
        // The layout that would follow is only logged by the probe, so the pump and the clicks
        // stay held here.
        EXPECT_TRUE(duel->isPumpPaused());
        EXPECT_FALSE(duel->acceptClicks2);
        EXPECT_THAT(duel->calls, Contains("discountCard 0 Hero down"));
        EXPECT_THAT(duel->calls, Contains("initializeValueTrigger P2"));
        EXPECT_THAT(duel->calls, Contains("processDuelRunning"));
        // With the pane down the card is parked in vhCardHandListen and the pane move is started,
        // with no layout yet. With the pane up the hand is laid out at once and nothing is parked.
        EXPECT_EQ(duel->called("commitPaneMove"), paneDown);
        EXPECT_EQ(duel->called("reorderHandCards Hero P2"), !paneDown);
        EXPECT_EQ(duel->vhCardHandListen == drawn, paneDown);
        EXPECT_THAT(sent(), ElementsAre("duel.advduel.getruneinfo runeid=P2&id=D1"));
    }
}

// A card id goes into every request about the card: an event whose id is no
// plain token is dropped, and the table goes on.
TEST_F(FlowDraw, ACardWhoseIdIsNoPlainTokenIsDroppedWithItsEvent) {
    const std::vector<std::string> own = {"duel.evt.shownewrune", "duel.evt.invokerune"};
    // The opponent's draw is face down and keeps no id; its invocation does.
    const std::vector<std::string> opponents = {"duel.evt.invokerune"};
    // A row pairs the parameters with the messages that must refuse them. Two literals are split
    // because a hex escape takes in all hex digits that follow: unsplit, \x0c and 02 would be read
    // as one escape.
    const std::vector<std::pair<std::string, std::vector<std::string>>> cases = {
        {"nick=Hero&definition_code=CRE-A&id=PD-00\x0b\x0c"
         "02&",
         own},
        {"nick=Hero&definition_code=CRE-A&id=C\xEF\xBF\xBD"
         "2&",
         own},
        {"nick=Hero&definition_code=CRE-A&id=&", own},
        {"nick=Hero&definition_code=CRE-A&", own},
        {"nick=Rival&definition_code=CRE-A&id=R\x01&", opponents},
    };
    for (const auto& [params, rules] : cases) {
        SCOPED_TRACE(params);
        for (const auto& rule : rules) {
            SCOPED_TRACE(rule);
            open();
            apply(event(rule, "duelid=D1&" + params));
            // Long enough for a delayed request to show up, so the silence covers what an accepted
            // card would ask later too.
            advance(3000);
            EXPECT_TRUE(sent().empty());
            for (const auto* lists : {&duel->playerHandCards, &duel->playerCards}) {
                for (const auto& list : *lists) EXPECT_TRUE(list.empty());
            }
            EXPECT_FALSE(duel->isPumpPaused());
            EXPECT_TRUE(duel->acceptClicks2);
        }
    }
}

TEST_F(FlowDraw, TheDrawnCardsFrozenStateShows) {
    duel->processNewCard("Hero", "CRE-A", "C9", true, std::nullopt);
    EXPECT_THAT(sent(), ElementsAre("duel.advduel.getruneinfo runeid=C9&id=D1"));
    apply(event("duel.evt.shownewrune",
                "duelid=D1&nick=Hero&definition_code=CRE-A&id=C1&freezed=1&petrify=1&"));
    // C9 came first and C1 is of the same kind, so the newcomer stands at index 1. Its message
    // carries no stun, which must therefore stay off while the other two states are set.
    ASSERT_EQ(duel->playerHandCards[0].size(), 2u);
    auto card = duel->playerHandCards[0][1];
    EXPECT_TRUE(card->isFreezed);
    EXPECT_TRUE(card->isPetrified);
    EXPECT_FALSE(card->isStuned);
    ASSERT_TRUE(card->imageFreezed);
    EXPECT_TRUE(card->imageFreezed->visible());
}

TEST_F(FlowDraw, AnUnknownCodeIsDrawnAsACreatureAndSortedWithThem) {
    held("P1", "POW-A");
    held("O1", "OBJ-A");
    // The code is not in the catalogue, yet the card must still be drawn and find a place between
    // the power and the object.
    apply(event("duel.evt.shownewrune", "duelid=D1&nick=Hero&definition_code=CRE-NOWHERE&id=U1&"));
    EXPECT_EQ(ids(duel->playerHandCards[0]), (std::vector<std::string>{"P1", "U1", "O1"}));
    EXPECT_TRUE(duel->playerHandCards[0][1]->isCriature());
}

TEST_F(FlowDraw, AnOpponentsMulliganReplacementSendsTheFirstFaceDownCardBackAndKeepsTheCount) {
    duel->lastCardBackUp = "ember";
    for (int i = 0; i < 3; ++i) held("", "NONE", 1);
    auto first = duel->playerHandCards[1][0];
    apply(event("duel.evt.shownewrune", "duelid=D1&nick=Rival&ismulligan=1&"));
    EXPECT_FALSE(duel->isPumpPaused());
    // One card goes back as one comes, so the deck is not counted down and the hand stays at
    // three.
    EXPECT_FALSE(duel->called("discountCard 1 Rival down"));
    auto& hand = duel->playerHandCards[1];
    ASSERT_EQ(hand.size(), 3u);
    EXPECT_EQ(std::count(hand.begin(), hand.end(), first), 0);
    auto fresh = hand.back();
    EXPECT_EQ(fresh->useCardBack, "ember");
    EXPECT_EQ(duel->childIndex(fresh.get()), 7);
    EXPECT_TRUE(played("popUp2"));
    const float startX = first->x();
    advance(780);
    // The replaced card leaves the list at once, but its view waits: still in place at 780 ms,
    // still on screen at 1580 ms, gone by 1680 ms. The row is laid out in that last step, not
    // before.
    EXPECT_FLOAT_EQ(first->x(), startX);
    advance(800);
    EXPECT_TRUE(first->parent());
    EXPECT_FALSE(duel->called("reorderHandCards Rival -"));
    advance(100);
    EXPECT_FALSE(first->parent());
    EXPECT_THAT(duel->calls, Contains("reorderHandCards Rival -"));
}

TEST_F(FlowDraw, AnObserverSeesBothPlayersDrawFaceDownOnTheirOwnRows) {
    open(true);
    apply(event("duel.evt.shownewrune", "duelid=D1&nick=Hero&definition_code=CRE-A&id=C1&"));
    apply(event("duel.evt.shownewrune", "duelid=D1&nick=Rival&"));
    ASSERT_EQ(duel->playerHandCards[0].size(), 1u);
    ASSERT_EQ(duel->playerHandCards[1].size(), 1u);
    for (const auto& hand : duel->playerHandCards) {
        // Hero's message carried a code and an id, but for an observer neither may reach the card.
        // Without an id there is nothing to ask about, hence no requests below.
        EXPECT_FALSE(hand[0]->cardDefinition) << "face down";
        EXPECT_FALSE(hand[0]->objectId);
    }
    EXPECT_FLOAT_EQ(duel->playerHandCards[1][0]->y(), duel->realDeck[1]->y());
    EXPECT_THAT(duel->calls, Contains("discountCard 0 Hero down"));
    EXPECT_THAT(duel->calls, Contains("discountCard 1 Rival down"));
    EXPECT_THAT(duel->calls, Contains("reorderHandCards Hero -"));
    EXPECT_THAT(duel->calls, Contains("reorderHandCards Rival -"));
    EXPECT_FALSE(duel->isPumpPaused());
    EXPECT_TRUE(sent().empty());
}

TEST_F(FlowDraw, TheReplayOfHandsBuildsFaceDownCardsSilentlyAndNoneForTheOwnRow) {
    apply(collection("duel.advduel.getplayingavatars",
                     {{"Hero", "0", "0", "0", "0", "0", "0", "0", "4", "20", "20"},
                      {"Rival", "0", "0", "0", "0", "0", "0", "0", "5", "20", "20"}}));
    // The ninth field is the hand size: Rival's 5 gives five cards, each counted off the deck,
    // while Hero's 4 gives none because that is the own row.
    EXPECT_TRUE(duel->playerHandCards[0].empty());
    EXPECT_EQ(duel->playerHandCards[1].size(), 5u);
    EXPECT_EQ(duel->count("discountCard 1 Rival down"), 5u);
    EXPECT_FALSE(played("popUp2"));
}

}  // namespace vh::test
