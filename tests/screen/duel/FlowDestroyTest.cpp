/*
 * Takes cards off the duel table, by a destroyrune message through apply or by a direct
 * destroyCard call, and checks where they end up. The duel is a FlowProbe that logs its
 * neighbours' steps, so the outcome is read from the card lists, the card's parent, that log and
 * the requests. Lists change at once while views leave later, so advance moves the clock between
 * checks. Reading sent also empties it, so the order of those reads matters.
 */
#include "screen/duel/FlowFixture.h"

namespace vh::test {

using FlowDestroy = FlowTable;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::Not;

TEST_F(FlowDestroy, ALeavingCardGoesWhereItsSkillsSendIt) {
    enum class Goes { Off, Hand, Deck };
    // A row gives the owner's seat, the card's skills, the place it must end in and the exact
    // skill balls it must cause, as the probe logs them: source card, target nick, kind.
    struct Case {
        const char* name;
        int seat;
        std::vector<std::string> skills;
        Goes goes;
        std::vector<std::string> balls;
    };
    // Poison aims at the other seat and life at the owner's: X1 of seat 0 with the poison skill
    // logs Rival, that of seat 1 logs Hero. Where both return skills are present the reserve one
    // is listed first and the hand still wins, so coming first does not decide it.
    const Case cases[] = {
        {"own, no skill", 0, {}, Goes::Off, {}},
        {"own, back to hand", 0, {"SKILL-C-GOTOHANDONDIE"}, Goes::Hand, {}},
        {"the opponent's, back to hand", 1, {"SKILL-C-GOTOHANDONDIE"}, Goes::Hand, {}},
        {"own, back to the reserve", 0, {"SKILL-O-GOTORESERVEONDIE"}, Goes::Deck, {}},
        {"both: the hand wins",
         1,
         {"SKILL-P-GOTORESERVEONDIE", "SKILL-P-GOTOHANDONDIE"},
         Goes::Hand,
         {}},
        {"own poison",
         0,
         {"SKILL-C-DRENATEPVONDIE"},
         Goes::Off,
         {"showLocaleMagicEvent X1 Rival POISON"}},
        {"the opponent's poison",
         1,
         {"SKILL-C-DRENATEPVONDIE"},
         Goes::Off,
         {"showLocaleMagicEvent X1 Hero POISON"}},
        {"own life", 0, {"SKILL-C-ADDPVONDIE"}, Goes::Off, {"showLocaleMagicEvent X1 Hero LIFE"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        open();
        const std::string owner = c.seat == 0 ? "Hero" : "Rival";
        auto card = held("X1", "CRE-A", c.seat, true);
        card->setPosition(200, 300);
        // An empty list first, so that the row's skills are the only ones and emplace_back has a
        // list to act on.
        card->skills = CardSkills{};
        for (const auto& s : c.skills) card->skills->emplace_back(s, "1");
        // Both flags start opposite to what the hand branch expects, so its checks prove that the
        // return resets them.
        card->isInvoked = true;
        card->isFirstTimeRefresh = false;
        apply(event("duel.evt.destroyrune", "duelid=D1&nick=" + owner + "&runeid=X1&"));
        EXPECT_TRUE(card->isDestroyed);
        EXPECT_TRUE(duel->playerCards[static_cast<size_t>(c.seat)].empty());
        EXPECT_TRUE(played("destruction2"));
        std::vector<std::string> balls;
        for (const auto& call : duel->calls) {
            if (call.starts_with("showLocaleMagicEvent")) balls.push_back(call);
        }
        EXPECT_EQ(balls, c.balls);
        const bool saved = c.goes != Goes::Off;
        EXPECT_EQ(static_cast<bool>(duel->childByName("effectGoodEffect")), saved);
        auto& hand = duel->playerHandCards[static_cast<size_t>(c.seat)];
        // Read before the switch because reading empties the record: the hand branch then sees
        // just what its own waits brought, and the last check can demand that the event itself
        // asked nothing.
        const auto requests = sent();
        switch (c.goes) {
            case Goes::Off:
                // The card has not moved sideways after 380 ms and is gone by 940 ms.
                advance(380);
                EXPECT_FLOAT_EQ(card->x(), 200);
                advance(560);
                EXPECT_FALSE(card->parent());
                break;
            case Goes::Hand:
                EXPECT_EQ(ids(hand), std::vector<std::string>{"X1"});
                EXPECT_TRUE(card->isFirstTimeRefresh);
                EXPECT_FALSE(card->isInvoked);
                // The opponent's row is laid out at once. An own card first drops below the stage,
                // where it is at 1350 ms without having asked anything, and by 2050 ms it has
                // asked for its data once.
                EXPECT_EQ(duel->called("reorderHandCards " + owner + " X1"), c.seat == 1);
                if (c.seat == 0) {
                    advance(1350);
                    EXPECT_GT(card->y(), app->stageH);
                    EXPECT_TRUE(sent().empty());
                    advance(700);
                    EXPECT_THAT(sent(), ElementsAre("duel.advduel.getruneinfo runeid=X1&id=D1"));
                }
                EXPECT_TRUE(card->parent());
                break;
            case Goes::Deck:
                EXPECT_THAT(duel->calls, Contains("discountCard 0 Hero up"));
                advance(1500);
                EXPECT_TRUE(card->parent());
                advance(150);
                EXPECT_FALSE(card->parent());
                break;
        }
        EXPECT_TRUE(requests.empty());
    }
}

TEST_F(FlowDestroy, ACardOfNoSeatedOwnerSentBackToHandJoinsNoHand) {
    // One owner matches neither nick of the duel, the other is absent. Both must end the same way,
    // with no seat picked to index the hands.
    for (const std::optional<std::string>& owner :
         {std::optional<std::string>("Ghost"), std::optional<std::string>()}) {
        SCOPED_TRACE(owner.value_or("no owner"));
        open();
        auto card = held("X1", "CRE-A", 0, true);
        card->ownerName = owner;
        card->skills = CardSkills{{"SKILL-C-GOTOHANDONDIE", "1"}};
        apply(event("duel.evt.destroyrune", "duelid=D1&runeid=X1&"));
        for (const auto& hand : duel->playerHandCards) EXPECT_TRUE(hand.empty());
        advance(1500);
        EXPECT_FALSE(card->parent());
        EXPECT_TRUE(sent().empty());
    }
}

TEST_F(FlowDestroy, ACombatCardBackToHandIsUsedAndTheFightsCardsFloatNoValues) {
    auto attacker = held("A1", "CRE-A", 1, true);
    attacker->skills = CardSkills{{"SKILL-C-GOTOHANDONDIE", "1"}};
    auto defender = held("D1", "CRE-A", 0, true);
    auto other = held("B1", "CRE-A", 0, true);
    auto inHand = held("H1", "POW-A", 1);
    duel->lastCardAttaking = attacker;
    duel->lastCardDefending = defender;
    duel->destroyCard("A1", std::nullopt);
    EXPECT_TRUE(attacker->isUsed);
    // Neither fighter is checked; the other board card and the hand card are, in that order. With
    // realFloaters off the probe returns false, so this tests the choice of cards alone.
    EXPECT_EQ(duel->valueChecks, (VHDuelEx::CardList{other, inHand}));

    // With the duel's floaters a bystander's change shows over it, the
    // fight's cards float nothing.
    open();
    // Has to be on before initializeValueTrigger, which the probe passes to the duel only under
    // this flag.
    duel->realFloaters = true;
    attacker = held("A1", "CRE-A", 1, true);
    defender = held("D1", "CRE-A", 0, true);
    other = held("B1", "CRE-A", 0, true);
    other->setPosition(500, 300);
    // Attack 3 is recorded and then replaced by 5, so all three cards have a change of 2 that
    // could float.
    for (const auto& card : {attacker, defender, other}) {
        card->skills = CardSkills{{"SKILL-C-ATTACK", "3"}};
        duel->initializeValueTrigger(card);
        card->skills = CardSkills{{"SKILL-C-ATTACK", "5"}};
    }
    attacker->skills->emplace_back("SKILL-C-GOTOHANDONDIE", "1");
    duel->lastCardAttaking = attacker;
    duel->lastCardDefending = defender;
    duel->destroyCard("A1", std::nullopt);
    std::vector<std::shared_ptr<DisplayObject>> floaters;
    for (const auto& c : duel->children()) {
        if (c && c->name() == "valueFloater") floaters.push_back(c);
    }
    // One floater for three changed cards, and its height, 300 less the scaled 10, ties it to the
    // bystander placed at y 300.
    ASSERT_EQ(floaters.size(), 1u);
    EXPECT_FLOAT_EQ(floaters[0]->y(), 300 - app->scaleVNumber(10));
}

TEST_F(FlowDestroy, ThePoisonAndLifeOfADepartureFlyToTheDeckPictures) {
    struct Case {
        const char* skill;
        int deckSeat;
    };
    for (const auto& c : {Case{"SKILL-C-DRENATEPVONDIE", 1}, Case{"SKILL-C-ADDPVONDIE", 0}}) {
        SCOPED_TRACE(c.skill);
        open();
        duel->realVisuals = true;
        auto card = held("X1", "CRE-A", 0, true);
        card->setPosition(500, 300);
        card->skills = CardSkills{{c.skill, "1"}};
        apply(event("duel.evt.destroyrune", "duelid=D1&nick=Hero&runeid=X1&"));
        std::shared_ptr<DisplayObject> burst;
        // Looks every 10 ms for up to 2 s and stops when the burst first appears, so its place is
        // read then, however long the flight takes.
        for (int i = 0; i < 200 && !burst; ++i) {
            advance(10);
            burst = duel->childByName("effectBurst");
        }
        ASSERT_TRUE(burst);
        const auto& deck = duel->realDeck[static_cast<size_t>(c.deckSeat)];
        ASSERT_TRUE(deck);
        // It bursts over the picture.
        const float cx = burst->x() + burst->width() / 2, cy = burst->y() + burst->height() / 2;
        EXPECT_GT(cx, deck->x());
        EXPECT_LT(cx, deck->x() + deck->width());
        EXPECT_GT(cy, deck->y());
        EXPECT_LT(cy, deck->y() + deck->height());
    }
}

TEST_F(FlowDestroy, HandDestroysTakeTheOpponentsFirstFaceDownCardOrTheOwnCardNamed) {
    // Face-down cards have no object id to look up, so ANY takes the first of the list, and a
    // pointer comparison tells which one went.
    auto first = held("", "NONE", 1);
    held("", "NONE", 1);
    apply(event("duel.evt.destroyrune", "duelid=D1&nick=Rival&runeid=ANY&handrune=1&"));
    EXPECT_EQ(duel->playerHandCards[1].size(), 1u);
    EXPECT_FALSE(duel->playerHandCards[1][0] == first);
    advance(2000);
    EXPECT_FALSE(first->parent());
    // An empty face-down row: nothing to take.
    duel->playerHandCards[1].clear();
    // This must return without touching an element, since the front of an empty list does not
    // exist.
    apply(event("duel.evt.destroyrune", "duelid=D1&nick=Rival&runeid=ANY&handrune=1&"));

    held("H1", "POW-A");
    held("H2", "CRE-A");
    apply(event("duel.evt.destroyrune", "duelid=D1&nick=Hero&runeid=H1&handrune=1&"));
    EXPECT_EQ(ids(duel->playerHandCards[0]), std::vector<std::string>{"H2"});
    EXPECT_THAT(duel->calls, Contains("reorderHandCards Hero -"));
}

TEST_F(FlowDestroy, AnIdNoListHoldsIsIgnoredAndAnUnloadedScreenAsksNothingLater) {
    // G1 keeps its view but is in no list, so destroyCard does not find it and neither marks it
    // nor plays a sound.
    auto gone = held("G1", "CRE-A", 0, true);
    duel->removeCardFromVectors(gone);
    duel->destroyCard("G1", std::nullopt);
    EXPECT_FALSE(gone->isDestroyed);
    EXPECT_FALSE(played("destruction"));

    auto card = held("X1", "CRE-A", 0, true);
    card->skills = CardSkills{{"SKILL-C-GOTOHANDONDIE", "1"}};
    duel->destroyCard("X1", std::nullopt);
    sent();
    // Replaces the screen before the returning card's request is due. The member duel still holds
    // the old one, so its silence does not come from being destroyed.
    app->transitionToEx("VHDuelEx", "VHDuelEx", true, [](ScreenBase& screen) {
        if (auto d = dynamic_cast<VHDuelEx*>(&screen)) d->duelId = "D2";
    });
    // Outlasts the 2050 ms by which the first test has seen this request. Just that one line is
    // ruled out, as the new duel D2 may ask things of its own.
    advance(2500);
    EXPECT_THAT(sent(), Not(Contains("duel.advduel.getruneinfo runeid=X1&id=D1")));
}

TEST_F(FlowDestroy, TheEndOfADepartureDisposesTheViewAndCanLayTheHandOut) {
    auto card = held("E1", "CRE-A", 1);
    duel->removeCardFromVectors(card);
    duel->completeDestroyCardAndReorderHand(card, "Rival");
    EXPECT_FALSE(card->parent());
    EXPECT_THAT(duel->calls, Contains("reorderHandCards Rival -"));
    // A cancelled duel leaves what is left to its unload.
    auto late = held("E2", "CRE-A", 1);
    duel->isCancelled = true;
    duel->completeDestroyCard(late);
    EXPECT_TRUE(late->parent());
}

}  // namespace vh::test
