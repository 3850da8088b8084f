/*
 * Plays magic events and fights into a duel screen and checks the balls that fly from a source to
 * a target, what their landing does to cards and hands, and how long the pump is held. The first
 * group delivers server events through magic(); the second calls showLocaleMagicEvent directly or
 * runs an attack followed by its result. Outcomes are read from the names of the duel's children,
 * its card lists and the calls logged by CombatDuel. Many checks come in pairs around a moment, so
 * the advances between them add up and cannot be changed one by one.
 */
#include "core/cardtypes/VHCardCriatureEx.h"
#include "screen/duel/CombatFixture.h"

namespace vh::test {

class CombatMagic : public CombatScreens {
  protected:
    // The parameters follow duelid=D1, the id freshDuel gives the screen, so callers pass just the
    // rest of the event.
    void magic(const std::string& params) {
        deliver(event("duel.evt.magicevent", "duelid=D1&" + params));
    }
};

TEST_F(CombatMagic, TargetsAreNumberedCardsFirstThenPlayersWithoutGaps) {
    struct Case {
        const char* name;
        std::string targets;
        std::vector<std::string> balls;
    };
    // Cards and players share one running number. In the second case C1 has taken 0, so a player
    // would have to be avatarid.1 to be found, and avatarid.0 sends no ball. In the third, the
    // unknown id still uses up 0, so C2 at 1 is reached.
    const Case cases[] = {
        {"two cards and a player",
         "unitid.0=C1&unitid.1=C2&avatarid.2=Rival&",
         {"GOOD:C1", "GOOD:C2", "GOOD:Rival"}},
        {"a player numbered from 0 after a card", "unitid.0=C1&avatarid.0=Rival&", {"GOOD:C1"}},
        {"an id that names no card", "unitid.0=NONE&unitid.1=C2&", {"GOOD:C2"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        freshDuel();
        creature("C1", 1);
        creature("C2", 1);
        magic("magiccode=GOOD&from=Hero&" + c.targets);
        // At 40 ms the balls are in flight; 800 ms later they must have landed and left the
        // screen.
        advance(40);
        EXPECT_EQ(balls(), c.balls);
        advance(800);
        EXPECT_TRUE(balls().empty());
    }
}

TEST_F(CombatMagic, TheFivePausingCodesHoldThePumpUntilTheirBallsArrive) {
    for (const char* code : {"SKILL-O-CREATUREDESTR", "SKILL-O-OBJECTDESTR", "SKILL-O-POWERDESTR",
                             "SKILL-O-RUNEDESTR", "SKILL-O-RECALL"}) {
        SCOPED_TRACE(code);
        freshDuel();
        creature("C1", 1);
        magic(std::string("magiccode=") + code + "&unitfrom=C1&unitid.0=C1&");
        // Waits for the hold to begin, so that the next line measures its length alone. If the
        // pump never pauses, the measured time is 0 and the check fails.
        until([&] { return duel->isPumpPaused(); }, 100);
        const int64_t held = until([&] { return !duel->isPumpPaused(); });
        EXPECT_NEAR(static_cast<double>(held), 700, 50);
    }
}

TEST_F(CombatMagic, APausingCodeThatHitsNothingOnTheTableHoldsNothing) {
    magic("magiccode=SKILL-O-CREATUREDESTR&unitid.0=GONE&");
    advance(40);
    EXPECT_FALSE(duel->isPumpPaused());
}

TEST_F(CombatMagic, AZoomKeepsThePumpPausedAtACardButNotAtAPlayer) {
    creature("C1", 1);
    // A zoom made by hand: a container on the duel serves as zoomBack, and isZoomActive is set to
    // match.
    auto veil = std::make_shared<Container>();
    duel->addChild(veil);
    duel->zoomBack = veil;
    duel->isZoomActive = true;
    magic("magiccode=SKILL-O-RUNEDESTR&unitid.0=C1&");
    // Well past the 700 ms or so that this code holds the pump without a zoom, so what still holds
    // it is the zoom.
    advance(1500);
    EXPECT_TRUE(duel->isPumpPaused());
    veil->removeFromParent();
    duel->isZoomActive = false;
    advance(100);
    EXPECT_FALSE(duel->isPumpPaused());

    duel->addChild(veil);
    duel->isZoomActive = true;
    // The same zoom is open again, but the target is now a player, and the landing must free the
    // pump in spite of it.
    magic("magiccode=SKILL-O-RECALL&avatarid.0=Hero&");
    advance(1000);
    EXPECT_FALSE(duel->isPumpPaused());
}

TEST_F(CombatMagic, AnotherCodesBallDoesNotResumeAPumpAFightHolds) {
    creature("C1", 1);
    magic("magiccode=SKILL-O-PROMOTEATTACK&unitid.0=C1&avatarid.1=Hero&");
    // The balls are already flying when the hold begins, so they land inside it. PROMOTEATTACK is
    // not one of the five pausing codes, so its landing has no hold of its own to end.
    advance(40);
    auto hold = anim->wait(5, [] {});
    duel->pausePumpFor(hold);
    advance(1500);
    EXPECT_TRUE(duel->isPumpPaused());
}

TEST_F(CombatMagic, ABallLandingDuringAnOpenZoomOfARunningPumpLeavesItRunning) {
    creature("C1", 1);
    auto veil = std::make_shared<Container>();
    duel->addChild(veil);
    duel->zoomBack = veil;
    duel->isZoomActive = true;
    magic("magiccode=SKILL-O-PROMOTEATTACK&unitid.0=C1&");
    advance(1000);
    EXPECT_FALSE(duel->isPumpPaused());
}

TEST_F(CombatMagic, TheSourceOffTheTableIsTheSenderSeatsDeck) {
    creature("C1", 1);
    // GONE is on no board, so the start falls back to the deck of the seat named by from: Hero,
    // seat 0.
    magic("magiccode=GOOD&unitfrom=GONE&from=Hero&unitid.0=C1&");
    advance(1);
    const auto found = named("GOOD:C1");
    ASSERT_EQ(found.size(), 1u);
    const auto& d = duel->deck[0];
    // Taking off half the ball's size puts its middle on the deck's middle, before the scaled
    // shifts of 12 and 7 to the left and up.
    const float size = std::floor(s(50));
    // The first frame has not moved it yet.
    EXPECT_NEAR(found[0]->x(), std::floor(d->x() + d->width() / 2 - size / 2 - s(12)), 1);
    EXPECT_NEAR(found[0]->y(), std::floor(d->y() + d->height() / 2 - size / 2 - s(7)), 1);
}

TEST_F(CombatMagic, ABallFindsItsTargetByWhatItCarriesNotByItsName) {
    // The ball's name is code, colon, target, so this one ends in "R:7". Cutting that name at its
    // last colon would give "7", which is the other card on the same board.
    auto colon = creature("R:7", 1);
    creature("7", 1);
    magic("magiccode=SKILL-O-SENTTOHAND&unitid.0=R:7&");
    advance(800);
    EXPECT_EQ(duel->playerHandCards[1].size(), 1u);
    EXPECT_EQ(duel->playerHandCards[1][0], colon);
    EXPECT_EQ(duel->count("reorderHandCards Rival"), 1u);
}

TEST_F(CombatMagic, ACardOfNoSeatedOwnerSentBackToHandJoinsNoHand) {
    for (const std::optional<std::string>& owner :
         {std::optional<std::string>("Ghost"), std::optional<std::string>()}) {
        SCOPED_TRACE(owner.value_or("no owner"));
        freshDuel();
        auto card = creature("C1", 0);
        // Changed after the card is laid, because creature() itself writes the seat's nick as the
        // owner.
        card->ownerName = owner;
        magic("magiccode=SKILL-O-SENTTOHAND&unitid.0=C1&");
        advance(3000);
        for (const auto& hand : duel->playerHandCards) EXPECT_TRUE(hand.empty());
        for (const auto& board : duel->playerCards) EXPECT_TRUE(board.empty());
        // With no hand to go to, the card is finished off like a destroyed one, and its info is
        // not asked for.
        EXPECT_EQ(duel->count("completeDestroyCard C1"), 1u);
        EXPECT_EQ(duel->count("fetchCardInfo C1"), 0u);
    }
}

TEST_F(CombatMagic, AStolenCardChangesSidesAtOnceAndIsLaidOutASecondLater) {
    auto stolen = creature("C2", 1);
    // Set beforehand so the later check shows that the steal clears it.
    stolen->isUsed = true;
    duel->isPaneDown = true;
    magic("magiccode=SKILL-C-STOLECARD&unitid.0=C2&");
    // Just after the ball lands: the lists and the owner have changed, but the layout calls are
    // still to come.
    advance(720);
    EXPECT_EQ(duel->playerCards[0].back(), stolen);
    EXPECT_TRUE(duel->playerCards[1].empty());
    EXPECT_EQ(stolen->ownerName, "Hero");
    EXPECT_FALSE(stolen->isUsed);
    EXPECT_EQ(duel->count("reorderPlayingCards Hero"), 0u);
    // Takes away the requests sent so far, so the last check sees just those of the layout step.
    requests();
    advance(1000);
    EXPECT_EQ(duel->count("reorderPlayingCards Hero"), 1u);
    EXPECT_EQ(duel->count("reorderPlayingCards Rival"), 1u);
    EXPECT_EQ(duel->count("rearrangePlayingCards Hero"), 1u);
    EXPECT_EQ(duel->count("btnCloseSelectorsClicked"), 1u);
    EXPECT_EQ(requestRules(), std::vector<std::string>{"duel.advduel.getselectors"});
}

TEST_F(CombatMagic, AStealsLayoutAfterTheScreenWentSendsNothing) {
    creature("C2", 1);
    magic("magiccode=SKILL-C-STOLECARD&unitid.0=C2&");
    advance(720);
    requests();
    // Called directly on the live screen first, to show that it does send a request; otherwise the
    // empty list after unLoad could mean that it never sends.
    duel->delayedStoleResults();
    EXPECT_EQ(requestRules().size(), 1u);
    duel->unLoad();
    requests();
    duel->delayedStoleResults();
    EXPECT_TRUE(requestRules().empty());
}

TEST_F(CombatMagic, AnOwnCardSentBackToHandLeavesDownwardsAndIsAskedForTwoSecondsLater) {
    auto own = creature("C1", 0);
    magic("magiccode=SKILL-O-SENTTOHAND&unitid.0=C1&");
    // until tests its condition before it advances, so this relies on the ball being up as soon as
    // the event is delivered.
    until([&] { return balls().empty(); });
    EXPECT_EQ(duel->playerHandCards[0].back(), own);
    EXPECT_TRUE(duel->playerCards[0].empty());
    EXPECT_FALSE(own->isInvoked);
    // Counted from the landing: nothing is asked at 1950 ms, and the request is there at 2050 ms.
    advance(1950);
    EXPECT_EQ(duel->count("fetchCardInfo C1"), 0u);
    // Beyond the stage's height means below its bottom edge.
    EXPECT_GT(own->y(), app->stageH);
    advance(100);
    EXPECT_EQ(duel->count("fetchCardInfo C1"), 1u);
}

TEST_F(CombatMagic, ACardSentIntoTheDeckRaisesItsCounterAtOnceAndReachesTheDeckLater) {
    creature("C2", 1);
    magic("magiccode=SKILL-O-SENTTORESERVE&unitid.0=C2&");
    until([&] { return balls().empty(); });
    EXPECT_EQ(duel->count("discountCard 1 Rival up"), 1u);
    EXPECT_TRUE(duel->playerCards[1].empty());
    // The counter and the board change at the landing, while the card itself is finished off
    // between 1500 and 1700 ms after it.
    advance(1500);
    EXPECT_EQ(duel->count("completeDestroyCard C2"), 0u);
    advance(200);
    EXPECT_EQ(duel->count("completeDestroyCard C2"), 1u);
}

// ----- skill visuals -----

using CombatVisuals = CombatScreens;

TEST_F(CombatVisuals, EachFightSkillSendsItsBallByOutcomeAndImmunity) {
    struct Case {
        const char* name;
        CardSkills attacker, defender;
        bool defenderDestroyed;
        std::vector<std::string> balls;
    };
    // A is Rival's attacker and D is Hero's defender; a ball is named by its kind and its target.
    // With A immune, D's freeze gives AVOIDED:A, while D's stun still gives FREEZE:A.
    const Case cases[] = {
        {"a freeze against an immune attacker is avoided",
         {{"SKILL-C-IMMUNITY", "1"}},
         {{"SKILL-C-FREEZEONFIGHT", "1"}},
         false,
         {"AVOIDED:A"}},
        {"a stun ignores immunity",
         {{"SKILL-C-IMMUNITY", "1"}},
         {{"SKILL-C-STUNONFIGHT", "1"}},
         false,
         {"FREEZE:A"}},
        {"a drain on death waits for the defender's death",
         {},
         {{"SKILL-C-DRENATEDEFENSEONDIE", "1"}},
         false,
         {}},
        {"a drain on death", {}, {{"SKILL-C-DRENATEDEFENSEONDIE", "1"}}, true, {"POISON:A"}},
        {"the stopper guards itself",
         {{"SKILL-C-IMMUNITY", "1"}},
         {{"SKILL-C-STOPSALLDAMAGE", "1"}},
         false,
         {"GOOD:D"}},
        {"immunity removal ignores immunity",
         {{"SKILL-C-REMOVEINMONFIGHT", "1"}},
         {{"SKILL-C-IMMUNITY", "1"}},
         false,
         {"BAD:D"}},
        {"the attacker's always-kill", {{"SKILL-C-ALWAYSKILL-AD", "1"}}, {}, false, {"POISON:D"}},
        {"both sides at once",
         {{"SKILL-C-PETRIFYONFIGHT", "1"}},
         {{"SKILL-C-REMOVERANGEONFIGHT", "1"}},
         false,
         {"BAD:A", "FREEZE:D"}},
        {"a skill at 0 counts for nothing", {{"SKILL-C-FREEZEONFIGHT", "0"}}, {}, false, {}},
        {"the life drain heals the attacker's owner",
         {{"SKILL-C-DRENATELIFE-ATK", "1"}},
         {},
         false,
         {"LIFE:Rival"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        freshDuel();
        creature("A", 1, c.attacker);
        creature("D", 0, c.defender);
        attack("Rival", "A");
        advance(600);
        // runedestroy.0=D reports the defender's death, which its on-death drain waits for.
        result(std::string("nick=Rival&defender=D&") +
               (c.defenderDestroyed ? "runedestroy.0=D&" : ""));
        // The defender's flight and its pause, then the first frame of the fight.
        until([&] { return !balls().empty(); }, 1100);
        // Cases that expect no ball reach this point by running out the 1100 ms limit.
        EXPECT_EQ(balls(), c.balls);
    }
}

TEST_F(CombatVisuals, ADestroyedCardsDrainFliesToTheOtherSeatsDeckAndBurstsThere) {
    creature("S", 1);
    duel->showLocaleMagicEvent("S", std::nullopt, std::nullopt, "Hero", "POISON");
    advance(650);
    EXPECT_EQ(balls(), std::vector<std::string>{"POISON:Hero"});
    advance(100);
    EXPECT_TRUE(balls().empty());
    ASSERT_EQ(named("effectBurst").size(), 1u);
    advance(1100);
    ASSERT_EQ(named("effectBurst").size(), 1u);
    // Read 1100 ms into the burst, shortly before it goes, when it is close to full size. A player
    // target has no card to measure, so the duel's own card width counts.
    EXPECT_NEAR(named("effectBurst")[0]->width(), 3 * duel->cardsW, 0.03 * duel->cardsW);
    advance(200);
    EXPECT_TRUE(named("effectBurst").empty());
}

TEST_F(CombatVisuals, ABurstOnACardGrowsToThreeTimesThatCardAndAnAvoidedOneToTwice) {
    for (const auto& [kind, times] : {std::pair{"GOOD", 3.0f}, std::pair{"AVOIDED", 2.0f}}) {
        SCOPED_TRACE(kind);
        freshDuel();
        auto target = creature("T", 0);
        // Makes the target unlike an ordinary card, so the size must come from the target itself:
        // GOOD ends at 3 x 1.5 = 4.5 ordinary widths, AVOIDED at 2 x 1.5 = 3.
        target->setWidth(target->width() * 1.5f);
        creature("S", 1);
        duel->showLocaleMagicEvent("S", std::nullopt, "T", std::nullopt, kind);
        until([&] { return !named("effectBurst").empty(); }, 1000);
        advance(1150);
        auto bursts = named("effectBurst");
        ASSERT_EQ(bursts.size(), 1u);
        EXPECT_NEAR(bursts[0]->width(), times * target->width(), 0.03 * target->width());
    }
}

TEST_F(CombatVisuals, VisualsNeverTouchThePump) {
    creature("T", 0);
    creature("S", 1);
    // A running pump must not end up paused, and a held one must not be released.
    for (bool paused : {false, true}) {
        SCOPED_TRACE(paused);
        std::shared_ptr<Tween> hold;
        if (paused) {
            hold = anim->wait(5, [] {});
            duel->pausePumpFor(hold);
        }
        // Names both a card and a player as targets, so neither kind of landing may change the
        // pump.
        duel->showLocaleMagicEvent("S", std::nullopt, "T", "Hero", "LIFE");
        advance(2000);
        EXPECT_EQ(duel->isPumpPaused(), paused);
    }
}

// A card the fight destroys sends its on-death visual from where it lies when
// the destroy comes, and the fight still resumes the pump when it ends.
TEST_F(CombatVisuals, ACardDestroyedInAFightSendsItsDeathVisualFromItsPlaceAndThePumpResumes) {
    struct Case {
        const char* name;
        CardSkills attacker, defender;
        std::string destroyed;
        std::string victim, ball;
        // Milliseconds from the moment the duel holds the result to the pump running again.
        int64_t resumeMs;
    };
    const Case cases[] = {
        {"a defender's life to its owner",
         {},
         {{"SKILL-C-ADDPVONDIE", "1"}},
         "defender=D&damagedone2defender=5&defendercurrentlife=0&runedestroy.0=D&",
         "D",
         "LIFE:Hero",
         4050},
        {"a defender's drain to the other seat",
         {},
         {{"SKILL-C-DRENATEPVONDIE", "1"}},
         "defender=D&damagedone2defender=5&defendercurrentlife=0&runedestroy.0=D&",
         "D",
         "POISON:Rival",
         4050},
        {"an attacker's drain to the other seat",
         {{"SKILL-C-DRENATEPVONDIE", "1"}},
         {},
         "defender=D&damagedone2attacker=2&attackercurrentlife=0&runedestroy.0=A&",
         "A",
         "POISON:Hero",
         3850},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        freshDuel();
        // By default CombatDuel just logs destroyCard and completeDestroyCard; here the card
        // really has to be destroyed during the fight.
        duel->realNeighbours = true;
        creature("A", 1, c.attacker);
        creature("D", 0, c.defender);
        attack("Rival", "A");
        advance(600);
        result("nick=Rival&" + c.destroyed);
        until([&] { return duel->combatResultPackage.has_value(); });
        const int64_t start = clock.nowMs();
        // Where the card lies in the step its destroy comes.
        float cx = 0, cy = 0;
        // The condition runs every 10 ms and stores the victim's middle until its destroy is
        // logged. The last stored place is therefore at most about a step old, and later moves do
        // not overwrite it.
        until([&] {
            if (duel->count("destroyCard " + c.victim) == 0) {
                if (auto card = duel->getCardById(c.victim)) {
                    cx = card->x() + card->width() / 2, cy = card->y() + card->height() / 2;
                }
            }
            return !balls().empty();
        });
        ASSERT_EQ(balls(), std::vector<std::string>{c.ball});
        EXPECT_TRUE(duel->isPumpPaused());
        // With a size of 50 and a card middle at 300, the ball is expected at 300 - 25 - 25 = 250,
        // so its own middle is at 275.
        const float size = std::floor(s(50));
        const auto ball = named(c.ball);
        ASSERT_EQ(ball.size(), 1u);
        // A ball to a player is centred half a ball up and left of the card's middle.
        EXPECT_NEAR(ball[0]->x(), std::floor(cx - size / 2) - size / 2, 2);
        EXPECT_NEAR(ball[0]->y(), std::floor(cy - size / 2) - size / 2, 2);
        // The ball lands and bursts at the deck; the fight ends on its own time.
        bool burst = false;
        // -1 means not resumed yet.
        int64_t resumed = -1;
        // The burst and the resume may come in either order, so both are remembered and the wait
        // ends when both have happened. If one never does, the time limit ends the wait and a
        // check below fails.
        until([&] {
            burst = burst || !named("effectBurst").empty();
            if (resumed < 0 && !duel->isPumpPaused()) resumed = clock.nowMs() - start;
            return burst && resumed >= 0;
        });
        EXPECT_TRUE(burst);
        EXPECT_NEAR(static_cast<double>(resumed), static_cast<double>(c.resumeMs), 70);
    }
}

}  // namespace vh::test
