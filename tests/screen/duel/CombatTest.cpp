/*
 * Plays whole combats on the duel screen by feeding it attack, defence and result events and
 * moving time forward in between. The usual path is an attack event, 600 ms in which the attacker
 * flies to its place, a result event, and then a wait until the packet pump runs again, which
 * marks the end of the fight. A result is taken up only once the flight is over, and is then held
 * in combatResultPackage. The expectations read the screen's state and the list of calls the duel
 * logs. The first tests cover the fight itself, the later ones who answers an attack and how turns
 * and tutorial steps cut into it.
 */
#include "core/cardtypes/VHCardCriatureEx.h"
#include "core/tutorial/VHTutorialMsg.h"
#include "screen/duel/CombatFixture.h"

namespace vh::test {

using CombatFight = CombatScreens;

// From the combat result applied to the pump's resume, by outcome: what the
// fight costs in time, what it destroys and in which order.
TEST_F(CombatFight, EachOutcomeResumesThePumpOnTimeAndDestroysWhatTheResultNames) {
    // The result string lacks the nick, which the loop puts in front. resumeMs counts from the
    // moment the result is taken up until the pump runs again, and a null shake means that no
    // thunder may sound.
    struct Case {
        const char* name;
        std::string result;
        int64_t resumeMs;
        std::vector<std::string> destroyed;
        bool shield;
        int whooshes;
        const char* shake;
    };
    // A fallen defender costs 200 ms more than a surviving one, 4050 against 3850, and an attack
    // on the player is shortest at 2350. In the row where both fall the result names D before A,
    // yet A must be destroyed first, so the order does not follow the numbering of the runedestroy
    // keys.
    const Case cases[] = {
        {"the hero attacked, 20 % of the maximum",
         "defender=avatar&damagedone.0=4&damagedoneplayer.0=Hero&",
         2350,
         {},
         false,
         1,
         "thunder"},
        {"the attacker destroyed, the defender surviving",
         "defender=D&damagedone2attacker=2&attackercurrentlife=0&runedestroy.0=A&",
         3850,
         {"destroyCard A"},
         false,
         1,
         nullptr},
        {"a defender destroyed",
         "defender=D&damagedone2defender=5&defendercurrentlife=0&"
         "runedestroy.0=D&",
         4050,
         {"destroyCard D"},
         false,
         1,
         nullptr},
        {"both destroyed, the attacker first",
         "defender=D&damagedone2defender=5&defendercurrentlife=0&damagedone2attacker=4&"
         "attackercurrentlife=0&runedestroy.0=D&runedestroy.1=A&",
         4050,
         {"destroyCard A", "destroyCard D"},
         false,
         2,
         nullptr},
        {"both surviving",
         "defender=D&damagedone2defender=1&defendercurrentlife=4&",
         3850,
         {},
         true,
         0,
         nullptr},
    };
    // Logged destroys and layouts first, then the duel's own: the same times.
    for (const bool real : {false, true})
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (real ? ", real destroys and layout" : ""));
            freshDuel();
            duel->realNeighbours = real;
            creature("A", 1, {{"SKILL-C-ATTACK", "4"}});
            creature("D", 0, {{"SKILL-C-DEFENSE", "2"}, {"SKILL-C-PV", "5"}});
            attack("Rival", "A");
            // The flight is still under way after 300 ms and over after 600, so the pump runs
            // again here and the result can be taken up as soon as it arrives.
            advance(600);
            ASSERT_FALSE(duel->isPumpPaused());
            ASSERT_EQ(duel->lastCardAttaking->objectId, "A");
            // Sounds of the attack's launch would otherwise be counted among the whooshes of the
            // fight.
            audio->clearEffects();
            result("nick=Rival&" + c.result);
            // The measured time starts when the result is taken up, not when it is delivered.
            until([&] { return duel->combatResultPackage.has_value(); });
            bool shield = false;
            // The shield is on screen for only part of the fight, so the condition looks for it at
            // each step and remembers having seen it. Looking once after the fight would be too
            // late.
            const int64_t taken = until([&] {
                shield = shield || !named("shieldDefense").empty();
                return !duel->isPumpPaused();
            });
            // With 70 ms either way, 3850 accepts 3780 to 3920 and 4050 accepts 3980 to 4120, so
            // the two durations cannot be mistaken for each other.
            EXPECT_NEAR(static_cast<double>(taken), static_cast<double>(c.resumeMs), 70);
            std::vector<std::string> destroyed;
            // The list also holds calls of other kinds, such as layouts. Filtering keeps the
            // order, so comparing the vectors checks the sequence of the destroys as well as their
            // ids.
            for (const auto& call : duel->calls) {
                if (call.starts_with("destroyCard")) destroyed.push_back(call);
            }
            EXPECT_EQ(destroyed, c.destroyed);
            EXPECT_EQ(duel->lastCardAttaking, nullptr);
            int whooshes = 0;
            // Each comparison yields 0 or 1, so the sum is the number of effects whose name
            // contains the text.
            for (const auto& e : audio->effects())
                whooshes += e.find("whoosCombat") != std::string::npos;
            EXPECT_EQ(whooshes, c.whooshes);
            EXPECT_EQ(shield, c.shield);
            EXPECT_EQ(played("thunder"), c.shake != nullptr);
            if (!real) continue;
            // What is destroyed leaves its board; a surviving fighter is laid
            // back in its place by the time the packets run again.
            const bool defended = c.result.find("defender=D&") != std::string::npos;
            // A stands on seat 1, the Rival's board, and D on seat 0, the Hero's.
            for (const char* id : {"A", "D"}) {
                // D is on the table in each row, but in the row where the player is hit it takes
                // no part, so nothing is asked of its place.
                if (id[0] == 'D' && !defended) continue;
                const bool gone = std::find(destroyed.begin(), destroyed.end(),
                                            std::string("destroyCard ") + id) != destroyed.end();
                const size_t seat = id[0] == 'A' ? 1 : 0;
                const auto& board = duel->playerCards[seat];
                auto it = std::find_if(board.begin(), board.end(),
                                       [id](const auto& card) { return card->objectId == id; });
                EXPECT_EQ(it == board.end(), gone) << id;
                if (it == board.end()) continue;
                const auto survivor = *it;
                // The place is noted as soon as the pump runs, and the layout is then forced once
                // more. If the card had still been on its way, or laid out wrongly, its
                // coordinates would differ afterwards.
                const float x = survivor->x(), y = survivor->y();
                advance(450);
                duel->reorderInmediate = true;
                // The qualified name calls VHDuelEx's own layout directly, past any override in
                // the test's duel class.
                duel->VHDuelEx::reorderPlayingCards(duel->nick[seat], nullptr, false, true, true);
                EXPECT_FLOAT_EQ(survivor->x(), x) << id;
                EXPECT_FLOAT_EQ(survivor->y(), y) << id;
            }
        }
}

// Whoever attacks, and whether or not the duel is still marked running, the
// fight's end takes every mark of it away and gives the board back.
TEST_F(CombatFight, AFightsEndLeavesNoMarkOfItWhoeverAttackedAndWhateverTheDuelsState) {
    for (const char* who : {"Hero", "Rival"})
        for (const bool running : {true, false}) {
            SCOPED_TRACE(std::string(who) + (running ? ", running" : ", no longer running"));
            freshDuel();
            // The attacker has to stand on the board of the player who attacks: seat 0 for Hero,
            // seat 1 for Rival.
            creature("A", std::string(who) == "Hero" ? 0 : 1);
            attack(who, "A");
            advance(600);
            // The flag changes after the flight and before the result, so the whole end of the
            // fight is played with it down.
            duel->isRunning = running;
            result(std::string("nick=") + who + "&defender=avatar&");
            // The pump already runs once the flight is over. Waiting for the result to be taken up
            // first makes the next wait mean the end of the fight and not the pause before it.
            until([&] { return duel->combatResultPackage.has_value(); });
            until([&] { return !duel->isPumpPaused(); });
            EXPECT_FALSE(duel->isPumpPaused());
            EXPECT_FALSE(duel->isAttacking);
            EXPECT_FALSE(duel->isDefending);
            EXPECT_FALSE(duel->lastCardAttaking);
            EXPECT_FALSE(duel->backAttackIns->visible());
            EXPECT_TRUE(duel->acceptClicks2);
        }
}

TEST_F(CombatFight, TheShakeFollowsTheShareOfTheDamagedSeatsMaximumLife) {
    // The amplitude is the widest offset expected on either axis, and a null sound means that none
    // of the three sounds may play.
    struct Case {
        const char* name;
        double damage;
        double maximum;
        const char* whom;
        float amplitude;
        const char* sound;
    };
    // The limits belong to the weaker step: 17 of 100 shakes by 30 with thunder, while exactly 16
    // falls to 15 with criticalDouble, and exactly 3 does not shake at all. A maximum of 0 or NaN
    // gives no usable share, and without a named seat there is no maximum to compare with, so
    // these rows stay still and silent.
    const Case cases[] = {
        {"above 16 %", 17, 100, "Hero", 30, "thunder"},
        {"exactly 16 %", 16, 100, "Hero", 15, "criticalDouble"},
        {"exactly 12 %", 12, 100, "Rival", 7, "criticalDouble2"},
        {"above 3 % up to 7 %", 5, 100, "Hero", 2, nullptr},
        {"exactly 3 %", 3, 100, "Hero", 0, nullptr},
        {"a maximum of 0", 5, 0, "Hero", 0, nullptr},
        {"a maximum that is no number", 5, std::nan(""), "Hero", 0, nullptr},
        {"no seat named", 5, 100, "", 0, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        audio->clearEffects();
        duel->playerMaxLife = {c.maximum, c.maximum};
        duel->attackerDamageDoneTo = c.whom;
        duel->showHitIntensity(c.damage);
        float widest = 0;
        // Five steps of 0.08 s sample the first 0.4 s. The offset can go either way on both axes,
        // hence the absolute values and the running maximum.
        for (int step = 0; step < 5; ++step) {
            anim->advanceTime(0.08);
            widest = std::max({widest, std::fabs(duel->x() - duel->myOriginalX),
                               std::fabs(duel->y() - duel->myOriginalY)});
        }
        // This brings the time to 0.5 s, by which the screen must stand exactly at its origin
        // again. A remainder would add up from hit to hit.
        anim->advanceTime(0.1);
        EXPECT_NEAR(widest, s(c.amplitude), 0.01);
        EXPECT_EQ(duel->x(), duel->myOriginalX);
        EXPECT_EQ(duel->y(), duel->myOriginalY);
        // Checking all three names shows that only the expected one played. The row with
        // criticalDouble2 also needs criticalDouble to be reported as not played, although one
        // name begins with the other. The null test comes first because a std::string cannot be
        // built from a null pointer.
        for (const char* sound : {"thunder", "criticalDouble", "criticalDouble2"}) {
            EXPECT_EQ(played(sound), c.sound && std::string(c.sound) == sound) << sound;
        }
    }
}

// The extra factor is added to the skill first and the critical number shown is double the sum:
// attack 5 + 2 = 7, shown as 14, and defence 3 + 1 = 4, shown as 8. The defence event carries no
// critical value, so its 8 has to come from the card.
TEST_F(CombatFight, CriticalAttackAndDefenceShowTheirNumbersUntilTheNextRedraw) {
    auto a = creature("A", 1, {{"SKILL-C-ATTACK", "5"}, {"SKILL-C-XTRATTACKGFACTOR", "2"}});
    auto d = creature("D", 0, {{"SKILL-C-DEFENSE", "3"}, {"SKILL-C-XTRDEFENSEGFACTOR", "1"}});
    // The raw pointers stay valid because a and d hold the cards for the whole test.
    auto* attacker = dynamic_cast<VHCardCriatureEx*>(a.get());
    auto* defender = dynamic_cast<VHCardCriatureEx*>(d.get());
    ASSERT_TRUE(attacker && defender && attacker->attack && defender->defence);
    attack("Rival", "A", "iscritical=1&iscriticalvalue=14&");
    advance(100);
    EXPECT_EQ(a->getSkillValue("SKILL-C-ATTACK"), "7");
    EXPECT_EQ(attacker->attack->text(), "14");
    // Without a label the expression gives npos, so the expectation fails and no null label is
    // read.
    EXPECT_NE(duel->eventsLabel ? std::dynamic_pointer_cast<BitmapTextField>(duel->eventsLabel)
                                      ->text()
                                      .find("Critical Attack")
                                : std::string::npos,
              std::string::npos);
    // Together with the 100 ms above this makes up the 600 ms of the flight.
    advance(500);
    EXPECT_FALSE(named("combatCallout").empty());
    // The defence's critical flag comes in an event of its own, which has to arrive before the
    // result.
    deliver(event("duel.evt.vorhast.defense", "duelid=D1&iscritical=1&"));
    result("nick=Rival&defender=D&");
    until([&] { return duel->lastCardDefending != nullptr; });
    // The lower seat's card covers the other.
    EXPECT_GT(duel->childIndex(d.get()), duel->childIndex(a.get()));
    advance(500);
    EXPECT_EQ(d->getSkillValue("SKILL-C-DEFENSE"), "4");
    EXPECT_EQ(defender->defence->text(), "8");
    until([&] { return !duel->isPumpPaused(); });
    // The labels fall back to the raised 7 and 4, not to the 5 and 3 the cards began with.
    EXPECT_EQ(attacker->attack->text(), "7");
    EXPECT_EQ(defender->defence->text(), "4");
}

TEST_F(CombatFight, AnUpperDefenderGoesDirectlyBelowALowerAttacker) {
    auto d = creature("D", 1);
    auto a = creature("A", 0);
    // With a third card on the table, the check for neighbouring indices asks for more than D
    // being somewhere below A.
    creature("X", 0);
    attack("Hero", "A");
    advance(600);
    result("nick=Hero&defender=D&");
    until([&] { return duel->lastCardDefending != nullptr; });
    EXPECT_EQ(duel->childIndex(d.get()) + 1, duel->childIndex(a.get()));
}

TEST_F(CombatFight, HitCalloutsAreRedForAFallenCardAndSetTheLifeOnlyWithAValue) {
    struct Case {
        double finalLife;
        uint32_t colour;
        const char* life;
    };
    // A final life of 0 is written and shown in red, and 2 is written in the other colour. With
    // -50000 the callout is red as well, but the card keeps its life of 9.
    for (const Case& c :
         {Case{0, 0xEB150D, "0"}, Case{2, 0xE032B5, "2"}, Case{-50000, 0xEB150D, "9"}}) {
        SCOPED_TRACE(c.finalLife);
        auto card = creature("H" + std::to_string(ownCount(0)), 0, {{"SKILL-C-PV", "9"}});
        duel->showHitEffect(card, 3, c.finalLife);
        // No time passes between the rows, so earlier callouts are still on screen and the newest
        // one is the last.
        auto value = std::dynamic_pointer_cast<BitmapTextField>(named("hitCalloutValue").back());
        ASSERT_TRUE(value);
        EXPECT_EQ(value->text(), "-3");
        EXPECT_EQ(value->color(), c.colour);
        EXPECT_EQ(card->getSkillValue("SKILL-C-PV"), c.life);
    }
    advance(1600);
    EXPECT_TRUE(named("hitCalloutValue").empty());
    EXPECT_TRUE(named("hitCallout").empty());
}

// The result names 123, which begins with both 1 and 12. A comparison by prefix or substring would
// destroy a fighter here, whereas both must survive and 12 must be laid back once.
TEST_F(CombatFight, ADestroyedIdMustMatchWholly) {
    creature("12", 1);
    creature("1", 0);
    attack("Rival", "12");
    advance(600);
    result("nick=Rival&defender=1&runedestroy.0=123&");
    until([&] { return !duel->isPumpPaused(); }, 6000);
    EXPECT_EQ(duel->count("destroyCard 12"), 0u);
    EXPECT_EQ(duel->count("destroyCard 1"), 0u);
    EXPECT_EQ(duel->count("reorderPlayingCards Rival 12"), 1u);
}

// ----- the answer -----

using CombatAnswer = CombatScreens;

TEST_F(CombatAnswer, TheAttackedPlayerIsAnsweredForOnlyWhenNoCreatureCanDefend) {
    // used and frozen run parallel to ownCreatures and need an entry for each creature, since the
    // loop reads them by the same index.
    struct Case {
        const char* name;
        bool rangedAttacker;
        std::vector<CardSkills> ownCreatures;
        std::vector<bool> used, frozen;
        bool autoAnswer;
    };
    // Against a ranged attacker, a creature without the range skill and one whose range is 0 are
    // equally unable to defend. One creature that is neither used nor frozen, and has range where
    // it is needed, is enough to leave the choice to the player.
    const Case cases[] = {
        {"only used and frozen creatures", false, {{}, {}}, {true, false}, {false, true}, true},
        {"no creature at all", false, {}, {}, {}, true},
        {"a ready creature", false, {{}}, {false}, {false}, false},
        {"a ranged attacker against unranged creatures",
         true,
         {{}, {{"SKILL-C-RANGE", "0"}}},
         {false, false},
         {false, false},
         true},
        {"a ranged attacker against a ranged creature",
         true,
         {{{"SKILL-C-RANGE", "1"}}},
         {false},
         {false},
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        freshDuel();
        creature("A", 1, {{"SKILL-C-RANGE", c.rangedAttacker ? "1" : "0"}});
        for (size_t i = 0; i < c.ownCreatures.size(); ++i) {
            // A char added to a std::string joins them, so the ids are O0, O1 and so on.
            auto card = creature('O' + std::to_string(i), 0, c.ownCreatures[i]);
            card->isUsed = c.used[i];
            card->isFreezed = c.frozen[i];
        }
        attack("Rival", "A");
        advance(600);
        EXPECT_EQ(duel->count("btnNoDefenderClicked"), c.autoAnswer ? 1u : 0u);
        EXPECT_FALSE(played("btnPressed"));
        // The click is only logged in this test, so the button remains visible even where the
        // answer was given automatically.
        EXPECT_TRUE(duel->btnNoDefender->visible());
        EXPECT_EQ(duel->btnExpandUp->visible(), !c.autoAnswer);
        EXPECT_FALSE(duel->isPumpPaused());
        EXPECT_TRUE(duel->acceptClicks2);
    }
}

// An attack by a card not on the table is not acted on: the board stays
// open, and the player is neither attacking nor defending.
TEST_F(CombatAnswer, AnAttackByACardNotOnTheTableLeavesTheBoardAsItWas) {
    for (const char* who : {"Hero", "Rival"}) {
        SCOPED_TRACE(who);
        freshDuel();
        creature("A", 1);
        // The board is opened explicitly, so clicks still being accepted afterwards shows that the
        // attack did not close it.
        duel->setAcceptClicks(true);
        attack(who, "NOT-HERE");
        advance(600);
        EXPECT_TRUE(duel->acceptClicks2);
        EXPECT_FALSE(duel->isAttacking);
        EXPECT_FALSE(duel->isDefending);
        EXPECT_FALSE(duel->lastCardAttaking);
    }
}

TEST_F(CombatAnswer, TheAutomaticAnswerSendsNoDefenceWithoutTheButtonsSound) {
    // Lets the button's handler really run, so that the request goes out and the button is hidden.
    // Otherwise the call is only counted.
    duel->realNoDefender = true;
    creature("A", 1);
    attack("Rival", "A");
    advance(600);
    EXPECT_THAT(sentRequests(), ::testing::Contains("duel.advduel.vorhast.defense id=D1&"));
    EXPECT_FALSE(played("btnPressed"));
    EXPECT_FALSE(duel->btnNoDefender->visible());
    EXPECT_FALSE(duel->btnNoDefenderLabel->visible());
}

// The choice is left to any level-1 player attacked first; only the owner,
// whose launch recorded the step, has it ended by the result.
TEST_F(CombatAnswer, ALevelOnePlayerFirstAttackedGetsTheChoice) {
    for (const bool owner : {true, false}) {
        SCOPED_TRACE(owner ? "owner" : "joiner");
        freshDuel();
        app->player().apply([&](PlayerRecord& r) { r.globalPlayerLevel = 1; });
        duel->isDuelOwner = owner;
        // The record of shown steps is static and outlives freshDuel, so the second round would
        // start with the step already shown.
        VHTutorialMsg::forgetStepsShown();
        creature("A", 1);
        attack("Rival", "A");
        advance(600);
        EXPECT_EQ(duel->count("launchTutorialStep ATTACKINGTOYOU"), 1u);
        // Hero has no creature here, which would normally bring the automatic answer at once. The
        // tutorial step takes precedence over it.
        EXPECT_EQ(duel->count("btnNoDefenderClicked"), 0u);
        result("nick=Rival&defender=avatar&");
        advance(100);
        EXPECT_EQ(duel->count("tutorialStepDone ATTACKINGTOYOU"), owner ? 1u : 0u);
    }
}

TEST_F(CombatAnswer, AnObserverSeesTheFightButNoButtonAndSendsNothing) {
    // D could defend, so the hidden button is due to observing and not to a lack of defenders.
    duel->isObserver = true;
    creature("A", 1);
    creature("D", 0);
    attack("Rival", "A");
    advance(600);
    EXPECT_FALSE(duel->btnNoDefender->visible());
    EXPECT_EQ(duel->count("btnNoDefenderClicked"), 0u);
    result("nick=Rival&defender=D&damagedone2defender=1&defendercurrentlife=1&");
    until([&] { return !duel->isPumpPaused(); });
    EXPECT_EQ(duel->count("reorderPlayingCards Hero D"), 1u);
    EXPECT_TRUE(requestRules().empty());
}

TEST_F(CombatAnswer, AResultQueuedWhileTheAttackerFliesWaitsForItsArrival) {
    creature("A", 1);
    attack("Rival", "A");
    result("nick=Rival&defender=avatar&");
    // Halfway through the flight the pump is paused and the result stays in the queue. The next
    // 300 ms complete the flight and let it through.
    advance(300);
    EXPECT_FALSE(duel->combatResultPackage.has_value());
    EXPECT_TRUE(duel->isPumpPaused());
    advance(300);
    EXPECT_TRUE(duel->combatResultPackage.has_value());
}

TEST_F(CombatAnswer, TheAttackingNickIsWrittenAsItIs) {
    creature("A", 1);
    // The nick looks like the placeholders of a message template. Substituting into text that
    // already contains it would replace parts of the name.
    duel->nick = {"Hero", "%1%2"};
    attack("%1%2", "A");
    advance(100);
    auto line = std::dynamic_pointer_cast<BitmapTextField>(duel->eventsLabel);
    ASSERT_TRUE(line);
    EXPECT_EQ(line->text(), "%1%2 is attacking! ");
}

TEST_F(CombatAnswer, AnAttackNeverResolvedIsClosedByTheNextTurn) {
    creature("A", 1);
    creature("D", 0);
    attack("Rival", "A");
    advance(600);
    ASSERT_TRUE(duel->backAttackIns->visible());
    ASSERT_TRUE(duel->isDefending);
    // No result ever arrives, so the start of the next turn is what has to hide the buttons and
    // lower both combat flags.
    deliver(event("duel.evt.beginplayerturn", "duelid=D1&nick=Hero&turn_max_time=60&"));
    advance(100);
    EXPECT_FALSE(duel->backAttackIns->visible());
    EXPECT_FALSE(duel->btnNoDefender->visible());
    EXPECT_FALSE(duel->btnNoDefenderLabel->visible());
    EXPECT_FALSE(duel->isDefending);
    EXPECT_FALSE(duel->isAttacking);
    advance(3500);
    EXPECT_EQ(duel->childByName("attackParticleSystem"), nullptr);
}

TEST_F(CombatAnswer, AGuidedStepHoldsTheFightUntilItsConfirmationReentersIt) {
    app->player().apply([&](PlayerRecord& r) { r.globalPlayerLevel = 1; });
    duel->isDuelOwner = true;
    VHTutorialMsg::forgetStepsShown();
    // Marking the earlier step as done keeps it from stepping in, so the fight gets as far as the
    // step under test.
    VHTutorialMsg::stepsDone["ATTACKINGTOYOU"] = "1";
    creature("A", 1);
    creature("D", 0);
    attack("Rival", "A");
    advance(600);
    result("nick=Rival&defender=D&");
    advance(3000);
    EXPECT_EQ(duel->count("launchTutorialStep EXPLAIN_ATTACK_MECH"), 1u);
    EXPECT_TRUE(duel->isPumpPaused());
    EXPECT_EQ(duel->count("reorderPlayingCards Hero D"), 0u);
    // Plays the part of the confirmation by entering the move again. The flag lets this call pass
    // the step that would otherwise hold the fight once more, and it is lowered right after so
    // that later moves find it unset.
    duel->avoidTutoPartDefenseMove = true;
    duel->completeDefenseMove2();
    duel->avoidTutoPartDefenseMove = false;
    until([&] { return !duel->isPumpPaused(); });
    EXPECT_EQ(duel->count("reorderPlayingCards Hero D"), 1u);
}

TEST_F(CombatAnswer, TheFirstCombatEndedInTheOpponentsTurnLaunchesNoFirstAttackStep) {
    duel->activePlayer = "Rival";
    creature("A", 1);
    attack("Rival", "A");
    advance(600);
    result("nick=Rival&defender=avatar&");
    until([&] { return !duel->isPumpPaused(); });
    EXPECT_EQ(duel->atttacksDone, 1);
    // The first combat was counted although it launched nothing. The second ends with Hero active,
    // but it is no longer the first, so the step stays away for good.
    duel->activePlayer = "Hero";
    attack("Rival", "A");
    advance(600);
    result("nick=Rival&defender=avatar&");
    until([&] { return !duel->isPumpPaused(); });
    EXPECT_EQ(duel->count("launchTutorialStep FIRSTATTACKDONE"), 0u);
}

}  // namespace vh::test
