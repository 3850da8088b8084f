#include "screen/duel/FlowFixture.h"

namespace vh::test {

using FlowInvoke = FlowTable;
using ::testing::Contains;
using ::testing::Not;

TEST_F(FlowInvoke, EachKindOfInvocationHoldsThePumpFromTheEventToTheEndOfItsLayout) {
    struct Case {
        const char* name;
        bool observer;
        std::string owner;
        bool dragged;
        int64_t layoutMs;
        int64_t resumeMs;
    };
    const Case cases[] = {
        {"own card by tap", false, "Hero", false, 750, 1150},
        {"own card dragged", false, "Hero", true, 350, 750},
        {"the opponent's card", false, "Rival", false, 1450, 1850},
        {"a card an observer sees", true, "Hero", false, 1450, 1850},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        open(c.observer);
        // Hero's card is not an own one for an observer. An own card has to be in the hand under
        // its id; the others need face-down cards without ids, one of which makes room.
        const bool own = c.owner == "Hero" && !c.observer;
        if (own) held("C7", "CRE-A");
        for (int i = 0; i < 3 && !own; ++i) held("", "NONE", c.owner == "Hero" ? 0 : 1);
        duel->lastInvokedByDragging = c.dragged;
        apply(event("duel.evt.invokerune",
                    "duelid=D1&nick=" + c.owner + "&definition_code=CRE-A&id=C7&"));
        EXPECT_TRUE(duel->isPumpPaused());
        EXPECT_FALSE(duel->acceptClicks2);
        // The drag mark counts for one invocation: the event clears it, so the next card does not
        // inherit the short timing.
        EXPECT_FALSE(duel->lastInvokedByDragging);
        const int seat = c.owner == "Hero" ? 0 : 1;
        ASSERT_EQ(ids(duel->playerCards[static_cast<size_t>(seat)]),
                  std::vector<std::string>{"C7"});
        EXPECT_THAT(ids(duel->playerHandCards[static_cast<size_t>(seat)]), Not(Contains("C7")));
        // The own powers stay where they are when a creature comes.
        const std::string layout =
            "reorderPlayingCards " + c.owner + " C7 0 " + (own ? "0" : "1") + " 1";
        // Brackets the layout within 80 ms: for a tap it must be missing at 710 ms and logged at
        // 790 ms.
        advance(c.layoutMs - 40);
        EXPECT_FALSE(duel->called(layout)) << "too early";
        if (!c.dragged) {
            // Shown at the centre at its enlarged size.
            auto card = duel->playerCards[static_cast<size_t>(seat)][0];
            EXPECT_NEAR(card->width(), duel->cardsWInvoked, 1);
            EXPECT_NEAR(card->x(), app->stageW / 2 - duel->cardsWInvoked / 2, 1);
        }
        advance(80);
        EXPECT_TRUE(duel->called(layout));
        EXPECT_TRUE(duel->isPumpPaused());
        // The two waits add up to layoutMs + 40, and untilResumed adds the rest in steps of 10 ms.
        // For a tap that is 790 plus about 360, near 1150.
        EXPECT_NEAR(static_cast<double>(c.layoutMs + 40 + untilResumed()),
                    static_cast<double>(c.resumeMs), 60);
        EXPECT_EQ(duel->called("rearrangePlayingCards Hero"), c.observer);
    }
}

TEST_F(FlowInvoke, TheOpponentsCardTakesThePlaceOfTheFirstFaceDownCardWhichGoes) {
    auto first = held("", "NONE", 1);
    // A known place, so that the start of the new card's flight can be checked against it.
    first->setPosition(300, 20);
    held("", "NONE", 1);
    held("", "NONE", 1);
    held("B1", "CRE-A", 1, true);
    auto card = duel->processInvokeCard("Rival", "CRE-A", "C9", true);
    ASSERT_TRUE(card);
    EXPECT_FALSE(first->parent());
    EXPECT_EQ(duel->playerHandCards[1].size(), 2u);
    // First of its board, though a creature was there before it.
    EXPECT_EQ(ids(duel->playerCards[1]), (std::vector<std::string>{"C9", "B1"}));
    EXPECT_THAT(duel->calls, Contains("initializeValueTrigger C9"));
    // A flight from where the face-down card stood, with magic fire.
    EXPECT_FLOAT_EQ(card->x(), 300);
    EXPECT_EQ(card->ownerName, "Rival");
    EXPECT_TRUE(played("invocation2"));
    EXPECT_THAT(duel->calls, Contains("setEventText Rival has summoned 'Wolf'"));

    // A card the opponent took back into the hand with its id is the one
    // that leaves when it comes again.
    auto returned = held("C5", "CRE-A", 1);
    // Three cards less the returned one makes 2. The size afterwards must be the same 2, which
    // shows that C5 itself left and no face-down card went with it.
    const auto faceDowns = duel->playerHandCards[1].size() - 1;
    duel->processInvokeCard("Rival", "CRE-A", "C5", true);
    EXPECT_FALSE(returned->parent());
    EXPECT_EQ(duel->playerHandCards[1].size(), faceDowns);
}

TEST_F(FlowInvoke, HiddenCardsSayLessAndTheOwnOneWearsItsOwnersBackWhenThatIsAPlainName) {
    cardServices->add("CRE-H", {{"TYPE", "3"},
                                {"NAME.en", "Shade"},
                                {"SKILLCODE[0]", "SKILL-C-HIDDEN"},
                                {"SKILLVALUE[0]", "1"}});
    struct Case {
        const char* name;
        std::string owner;
        std::string globalBack;
        std::optional<std::string> back;
    };
    // The back is worn for an own card whose setting is a plain name. The stock back and a name
    // with path parts leave it unset, and so does the opponent's card, even though the player's
    // own setting is moss.
    const Case cases[] = {
        {"the opponent's", "Rival", "moss", std::nullopt},
        {"own, a plain back", "Hero", "moss", "moss"},
        {"own, the stock back", "Hero", "DEFAULT", std::nullopt},
        {"own, a back that names a path", "Hero", "../moss", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        open();
        app->player().apply([&](PlayerRecord& r) { r.globalCardBack = c.globalBack; });
        if (c.owner == "Hero") held("H1", "CRE-H");
        auto card = duel->processInvokeCard(c.owner, "CRE-H", "H1", true);
        ASSERT_TRUE(card);
        EXPECT_TRUE(card->isHidden);
        EXPECT_EQ(card->useCardBack, c.back);
        // The text must not give the name Shade away.
        EXPECT_TRUE(duel->called("setEventText " + c.owner + " has summoned a hidden Card"));
    }
    // A nick that holds a marker stays as it is.
    open();
    // The marker is inside the nick itself, so putting the card's name into the text must not
    // replace it there as well.
    duel->nick = {"Hero", "Ri%2val"};
    duel->processInvokeCard("Ri%2val", "CRE-A", "W1", true);
    EXPECT_TRUE(duel->called("setEventText Ri%2val has summoned 'Wolf'"));
}

TEST_F(FlowInvoke, TheInvocationSoundIsTheMiddleOfThreeHalfTheTime) {
    // A draw rounds to the nearest of 1 to 3: below 0.25 the first, from
    // 0.75 the third.
    const std::pair<double, const char*> cases[] = {{0.0, "invocation1"},  {0.24, "invocation1"},
                                                    {0.26, "invocation2"}, {0.74, "invocation2"},
                                                    {0.76, "newHandUnit"}, {0.99, "newHandUnit"}};
    for (const auto& [draw, sound] : cases) {
        SCOPED_TRACE(draw);
        // open handed this same object to the duel, so a new value takes effect without opening
        // another one.
        draws->value = draw;
        duel->processInvokeCard("Rival", "CRE-A", "S1", true);
        ASSERT_FALSE(audio->effects().empty());
        // The duel and the sound record are shared by all rows, so the last entry is the one that
        // belongs to this draw.
        EXPECT_EQ(audio->effects().back(), sound);
    }
}

TEST_F(FlowInvoke, TheBoardReplayPlacesCardsWithoutSoundTextOrFlightOneFocusEach) {
    const auto before = duel->numChildren();
    // The last argument false marks a replay. R1 is placed although Hero's hand is empty; a live
    // own invocation would be dropped for that.
    duel->processInvokeCard("Hero", "POW-A", "R1", false);
    duel->processInvokeCard("Rival", "CRE-A", "R2", false);
    EXPECT_FALSE(played("invocation"));
    for (const auto& call : duel->calls) EXPECT_FALSE(call.starts_with("setEventText")) << call;
    // Two cards and nothing else: no particles of a flight.
    EXPECT_EQ(duel->numChildren(), before + 2);
    // The middle flag is 1 for the own card as well, where a live own invocation passes 0.
    EXPECT_EQ(duel->count("reorderPlayingCards Hero R1 0 1 1"), 1u);
    EXPECT_EQ(duel->count("reorderPlayingCards Rival R2 0 1 1"), 1u);
    EXPECT_FALSE(duel->acceptClicks2);
    advance(450);
    EXPECT_TRUE(duel->acceptClicks2);
}

TEST_F(FlowInvoke, AnOwnInvocationOfACardNotInTheHandIsDroppedAndTheDuelGoesOn) {
    held("C1", "CRE-A");
    // Returns no card, and must do so before the pump and the clicks are held, as no layout would
    // follow to release them.
    EXPECT_FALSE(duel->processInvokeCard("Hero", "CRE-A", "C404", true));
    EXPECT_FALSE(duel->isPumpPaused());
    EXPECT_TRUE(duel->acceptClicks2);
    EXPECT_TRUE(duel->playerCards[0].empty());
    EXPECT_EQ(duel->playerHandCards[0].size(), 1u);
}

TEST_F(FlowInvoke, AnOwnPowerClosesTheRequiredEnergyBoxAndAutoActivatingObjectsArePaid) {
    cardServices->add("OBJ-AUTO", {{"TYPE", "4"},
                                   {"NAME.en", "Bell"},
                                   {"SKILLCODE[0]", "SKILL-O-AUTOACTIVATE"},
                                   {"SKILLVALUE[0]", "1"}});
    // Shown first, so that finding them hidden later proves the power did it. Either of them may
    // be null.
    for (const auto& c : {duel->selectPowersRequiredPBack, duel->selectPowersRequiredPLabel}) {
        if (c) c->setVisible(true);
    }
    held("P1", "POW-A");
    held("O1", "OBJ-AUTO");
    held("C1", "CRE-A");
    held("B1", "CRE-A", 0, true);
    duel->processInvokeCard("Hero", "POW-A", "P1", true);
    for (const auto& c : {duel->selectPowersRequiredPBack, duel->selectPowersRequiredPLabel}) {
        if (c) {
            EXPECT_FALSE(c->visible());
        }
    }
    duel->processInvokeCard("Hero", "OBJ-AUTO", "O1", true);
    duel->processInvokeCard("Hero", "CRE-A", "C1", true);
    // A creature in front, the rest behind.
    EXPECT_EQ(ids(duel->playerCards[0]), (std::vector<std::string>{"C1", "B1", "P1", "O1"}));
    EXPECT_EQ(duel->count("invokeCardWithPower O1 1"), 1u);
    duel->processInvokeCard("Rival", "OBJ-AUTO", "O2", true);
    // The same object from the opponent must not be paid for here, so the skill alone is not
    // enough.
    EXPECT_EQ(duel->count("invokeCardWithPower O2 1"), 0u);
    // The own cards keep the values they had; only others' are recorded.
    EXPECT_FALSE(duel->called("initializeValueTrigger C1"));
    EXPECT_TRUE(duel->called("initializeValueTrigger O2"));
}

TEST_F(FlowInvoke, ALevelOneDuelArmsTheTutorialStepOfTheCardAndTurn) {
    cardServices->add("CRE-R", {{"TYPE", "3"},
                                {"NAME.en", "Archer"},
                                {"SKILLCODE[0]", "SKILL-C-RANGE"},
                                {"SKILLVALUE[0]", "2"}});
    struct Case {
        const char* code;
        int turn;
        int creaturesBefore;
        std::vector<std::string> launched;
        bool removesMark;
    };
    // The step depends on the card, the turn and the creatures already invoked: CRE-A in turn 2
    // gives INVOKECREATURE3 after one creature but ATTACK1 after none. An empty list means that
    // nothing may be launched. The mark can stay even when a step is armed, as in the row of turn
    // 4.
    const Case cases[] = {
        {"POW-A", 1, 0, {"INVOKECRIATURE"}, true},
        {"POW-A", 2, 0, {"INVOKECREATURE2"}, true},
        {"POW-A", 3, 0, {}, false},
        {"CRE-A", 1, 0, {"INVOKECRIATUREZOOM"}, true},
        {"CRE-A", 2, 1, {"INVOKECREATURE3"}, true},
        {"CRE-A", 2, 0, {"ATTACK1"}, true},
        {"CRE-R", 3, 0, {"INVOKEDRANGECREATURE"}, true},
        {"CRE-WOLFSHEPHERD", 4, 0, {"INVOKEDEFFECTSCREATURE"}, false},
        {"OBJ-A", 1, 0, {}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.code) + " turn " + std::to_string(c.turn));
        open();
        // The fixture sets level 10, at which these steps would not be armed.
        app->player().apply([&](PlayerRecord& r) { r.globalPlayerLevel = 1; });
        duel->myCurrentTurn = c.turn;
        duel->incokedCreatures = c.creaturesBefore;
        auto mark = std::make_shared<Container>();
        mark->setName("mark1");
        duel->addChild(mark);
        held("T1", c.code);
        duel->processInvokeCard("Hero", c.code, "T1", true);
        EXPECT_EQ(!mark->parent(), c.removesMark);
        // The mark goes at once but the step waits: not launched at 1900 ms, launched by 2100 ms.
        advance(1900);
        EXPECT_FALSE(
            duel->called("launchTutorialStepDelayed " + duel->launchTutorialStepDelayedExec));
        advance(200);
        std::vector<std::string> launched;
        for (const auto& call : duel->calls) {
            // 26 is the length of the logged prefix with its space, which leaves the bare step
            // name.
            if (call.starts_with("launchTutorialStepDelayed ")) launched.push_back(call.substr(26));
        }
        EXPECT_EQ(launched, c.launched);
    }
    // Not in a duel of a later level.
    open();
    app->player().apply([&](PlayerRecord& r) { r.globalPlayerLevel = 2; });
    // The same card and turn as the first row, so the level is the one thing that differs.
    duel->myCurrentTurn = 1;
    held("T1", "POW-A");
    duel->processInvokeCard("Hero", "POW-A", "T1", true);
    advance(2100);
    EXPECT_TRUE(duel->launchTutorialStepDelayedExec.empty());
}

}  // namespace vh::test
