/*
 * Feeds the table screen one server package at a time and checks its controls, pictures, requests
 * and ways out. Most tests answer duel.getduelinfo and then send a players list, because role and
 * seats come out of the two together; then they tap controls or apply events. Results are read
 * from sent(), from started() and from the log of layout calls. sent() returns what was written
 * since the last read, so a bare requests() throws the setup traffic away. Loops that need a new
 * table per case call TearDown(), start() and openTable() themselves.
 */
#include <cmath>

#include "screen/duel/TableFixture.h"
#include "screens/characters/VHConfig.h"

namespace vh::test {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::Not;
using Rows = std::vector<std::vector<std::string>>;

// ----- construction -----

class FreshTable : public TableScreens {};

// Derives from TableScreens rather than Table, whose SetUp would already have thrown away the
// opening request checked here.
TEST_F(FreshTable, ShowsOnlyItsEmptyWaitingRoomAndAsksForTheDuel) {
    start();
    duel = openTable("D7");
    EXPECT_THAT(sent(), Contains("duel.getduelinfo id=D7&"));
    for (const char* name :
         {"hDivider", "vDivider", "rdeck.0", "deck0", "playerName0", "btnPreferences", "timeIcon",
          "eventsBack", "eventsLabel", "joiner", "turnTimeIcon", "backReady", "btnMaximus"}) {
        EXPECT_TRUE(shown(name)) << name;
    }
    // These controls exist or come later but must not show yet: the second seat, the exit and the
    // role buttons wait for the duel's data and the players list.
    for (const char* name :
         {"rdeck.1",          "deck1",       "playerName1",    "btnExit",
          "btnEndTurn",       "btnRanked",   "btnConcedeTurn", "btnNoDefender",
          "btnReady",         "btnStart",    "btnKick",        "waitingPlayersLabel",
          "backCards",        "btnPaneMove", "selectedUnit",   "selectPowersBack",
          "concededTurnBack", "powerIcon",   "imgSendCommand", "btnLupa",
          "btnExpandUp"}) {
        EXPECT_FALSE(shown(name)) << name;
    }
    // The menu button and Hide are there but transparent.
    EXPECT_EQ(duel->btnMenu->alpha(), 0);
    EXPECT_EQ(duel->btnHidde->alpha(), 0);
    // Transparent is not hidden: shown() would report this button as shown, so alpha and
    // visibility are checked apart.
    EXPECT_TRUE(duel->btnHidde->visible());
    EXPECT_EQ(textOf(duel->timeIconLabel), "90m");
    EXPECT_EQ(textOf(duel->turnTimeIconLabel), "");
    EXPECT_EQ(textOf(duel->playerName[0]), " ");
    // -1 is no possible number of cards, so a count not yet received differs from an empty deck's
    // 0.
    EXPECT_EQ(duel->playerCardsLeftCntNumber, (std::vector<double>{-1, -1}));
    EXPECT_EQ(duel->playerHandCards.size(), 2u);
    // The landmarks later work places from.
    const float s = app->scaleVNumber(1);
    // The divider is placed by its centre, so half its height is added before comparing with the
    // middle of the stage.
    EXPECT_FLOAT_EQ(duel->hDividerIns->y() + duel->hDividerIns->height() / 2, app->stageH / 2);
    EXPECT_FLOAT_EQ(duel->backCardsIns->x(), 110 * s);
    EXPECT_FLOAT_EQ(duel->paneDestDown, app->stageH - 2 * s);
    // The two scaled terms add up to 90 scaled units above the bottom edge, against 2 for the
    // lowered pane.
    EXPECT_FLOAT_EQ(duel->paneDestUp, app->stageH - 162 * s + 72 * s);
    // The sending marker keeps its size at every scale.
    EXPECT_FLOAT_EQ(duel->imgSendCommandIns->width(), 25);
    EXPECT_TRUE(duel->isPumpStarted());
}

// The level drops to 2 after the table opened at level 10 but before the seats are filled. The
// list is then processed once more by a direct call, and the button must stay hidden through all
// of it.
TEST_F(Table, APlayerBelowLevelThreeNeverSeesTheConcedeButton) {
    app->player().apply([&](PlayerRecord& r) { r.globalPlayerLevel = 2; });
    apply(answer("duel.getduelinfo", "player_creator=Hero&"));
    players({row("Hero"), row("Rival")});
    apply(event("duel.evt.playerjoined", "nick=Rival&"));
    duel->processDuelPlayers(
        APIPackage(collection("duel.getduelplayers", {row("Hero"), row("Rival")})));
    EXPECT_FALSE(shown(duel->btnConcedeTurn));
    EXPECT_FALSE(shown(duel->btnConcedeTurnLabel));
}

// ----- card size -----

class CardSizes : public TableScreens {};

// Each case needs its own stage size and a preference stored before the table opens, so the
// fixture opens none in advance.
TEST_F(CardSizes, EachStoredValueGivesItsSizeAtScaleOneAndTwoPointFiveSix) {
    struct Case {
        float stageW, stageH;
        std::optional<std::string> stored;
        float w, h;
    };
    // Medium, small and very small are 0.78, 0.65 and 0.55 of the big card. At scale 2.56 the big
    // card is 95 x 2.56 = 243.2, kept as 243, and 122 x 2.56 = 312.32, kept as 312. The factor
    // applies to those whole numbers and its result is not rounded: 243 x 0.78 = 189.54. An absent
    // or unknown value gives the big card.
    const Case cases[] = {
        {500, 375, "CS_BIG", 95, 122},
        {500, 375, "CS_MEDIUM", 74.1f, 95.16f},
        {500, 375, "CS_SMALL", 61.75f, 79.3f},
        {500, 375, "CS_VERY_SMALL", 52.25f, 67.1f},
        {500, 375, std::nullopt, 95, 122},
        {500, 375, "CS_HUGE", 95, 122},
        {1280, 960, "CS_BIG", 243, 312},
        {1280, 960, "CS_MEDIUM", 189.54f, 243.36f},
        {1280, 960, "CS_SMALL", 157.95f, 202.8f},
        {1280, 960, "CS_VERY_SMALL", 133.65f, 171.6f},
        {1280, 960, std::nullopt, 243, 312},
        // Nothing computed yet: the size before any.
        {1280, 960, "", 95, 122},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored.value_or("absent") + " at " + std::to_string(c.stageW));
        start(c.stageW, c.stageH);
        if (c.stored) {
            app->setPreference("so.data.cardsize", *c.stored);
        } else {
            // Keys are matched by a part of their name, and the assertion below proves that the
            // lookup finds nothing before the table reads it.
            for (const auto& key : prefStore->properties()) {
                if (key.find("cardsize") != std::string::npos) prefStore->remove(key);
            }
            ASSERT_FALSE(app->getPreference("so.data.cardsize"));
        }
        duel = openTable();
        ASSERT_TRUE(duel);
        // Sizes such as 74.1 have no exact float, hence the tolerance.
        EXPECT_NEAR(duel->cardsW, c.w, 0.01);
        EXPECT_NEAR(duel->cardsH, c.h, 0.01);
        // The deck picture and the frames follow the size.
        const float s = app->scaleVNumber(1);
        // The deck picture is 4 scaled units narrower than a card and the selection frame 14
        // taller: 91 and 136 for a 95 x 122 card at scale one.
        EXPECT_NEAR(duel->realDeck[0]->width(), c.w - 4 * s, 0.01);
        EXPECT_NEAR(duel->selectedUnitIns->height(), c.h + 14 * s, 0.01);
        // The next case starts a new client. The framework calls TearDown again after the last
        // one, so it has to bear a second run.
        TearDown();
    }
}

// The card size is compared when a sub-window closes. During a combat the attacking card and its
// whole seat keep their layout, while the other seat and both hands are laid out again.
TEST_F(Table, AChangedSizeReLaysBothSeatsButTheAttackerAndItsSeatDuringACombat) {
    struct Case {
        const char* name;
        bool combat;
        std::vector<std::string> boardsReLaid;
    };
    const Case cases[] = {
        {"no combat", false, {"reorderPlayingCards Hero", "reorderPlayingCards Rival"}},
        {"Rival attacking", true, {"reorderPlayingCards Hero"}},
    };
    apply(answer("duel.getduelinfo", "player_creator=Hero&"));
    players({row("Hero", "1"), row("Rival", "1")});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Back to the big size first, so that the small one below is a real change in the second
        // case too; an unchanged size would lay out nothing.
        app->setPreference("so.data.cardsize", "CS_BIG");
        duel->subWindowClosed();
        auto own = boardCard(*duel, "A", 0);
        auto attacker = boardCard(*duel, "B", 1);
        // Cards get the big size by hand, so a card left alone can be told from a resized one by
        // its width of 95.
        for (const auto& card : {own, attacker}) {
            card->setWidth(95);
            card->setHeight(122);
        }
        duel->isAttacking = c.combat;
        duel->lastCardAttaking = c.combat ? attacker : nullptr;
        // The return to the big size above may have logged layouts of its own; the counts below
        // must hold the second change alone.
        duel->calls.clear();
        app->setPreference("so.data.cardsize", "CS_SMALL");
        duel->subWindowClosed();
        EXPECT_FLOAT_EQ(own->width(), duel->cardsW);
        // In the combat case the attacker still has its 95 while the own card beside it has
        // already shrunk.
        EXPECT_FLOAT_EQ(attacker->width(), c.combat ? 95 : duel->cardsW);
        // Hand layouts go to the same log, so the board calls are picked out before the order is
        // compared.
        std::vector<std::string> boards;
        for (const auto& call : duel->calls) {
            if (call.starts_with("reorderPlayingCards")) boards.push_back(call);
        }
        EXPECT_EQ(boards, c.boardsReLaid);
        EXPECT_EQ(duel->count("reorderHandCards Hero"), 1u);
        EXPECT_EQ(duel->count("reorderHandCards Rival"), 1u);
        // Empties both seats, otherwise the next case would add its cards to those of this one.
        duel->playerCards.assign(2, {});
    }
}

// Without seats there are no boards or hands to lay out, so the call log must stay empty although
// the size did change.
TEST_F(Table, ASizeChangeBeforeThePlayersListMovesOnlyTheLeftColumnAndTheFrames) {
    const float before = duel->realDeck[0]->width();
    const float countersX = duel->txtPowerCnt->x();
    duel->selectedUnitIns->setVisible(true);
    app->setPreference("so.data.cardsize", "CS_VERY_SMALL");
    duel->subWindowClosed();
    EXPECT_LT(duel->realDeck[0]->width(), before);
    // The name sits directly under the deck picture and has to move up as the picture shrinks.
    EXPECT_NEAR(duel->playerName[0]->y(), duel->realDeck[0]->y() + duel->realDeck[0]->height(),
                0.01);
    // The frame was made visible above; a size change hides it, as it no longer encloses a card of
    // the new size.
    EXPECT_FALSE(duel->selectedUnitIns->visible());
    EXPECT_FLOAT_EQ(duel->txtPowerCnt->x(), countersX);
    EXPECT_THAT(duel->calls, IsEmpty());
}

// Closing the options without touching the size must cost nothing, or each visit to them would
// shift a table in play.
TEST_F(Table, AnUnchangedSizeReLaysNothing) {
    apply(answer("duel.getduelinfo", "player_creator=Hero&"));
    players({row("Hero"), row("Rival")});
    duel->calls.clear();
    const float w = duel->realDeck[0]->width();
    duel->subWindowClosed();
    EXPECT_THAT(duel->calls, IsEmpty());
    EXPECT_FLOAT_EQ(duel->realDeck[0]->width(), w);
}

// ----- roles -----

TEST_F(Table, EachRoleSeesItsWaitingRoomAndAsksWhatItNeeds) {
    // One row per role: the answer and the list that produce it, then the controls, requests and
    // seats expected from them.
    struct Case {
        const char* name;
        std::string info;
        std::vector<std::vector<std::string>> rows;
        std::vector<std::string> shownControls, hiddenControls;
        std::vector<std::string> asked, notAsked;
        bool owner, observer;
        std::vector<std::string> seats;
    };
    // Hero named as creator owns the duel; Hero listed under another creator joins it; a list
    // without Hero is watched. The own player takes seat 0 even when listed second, while an
    // observer sees the list's own order. Match ids count from seven characters: M123456 is a
    // tournament, M12345 a normal duel. Tournament and siege name no creator; Hero then counts as
    // owner but gets no start or dismiss button.
    const Case cases[] = {
        {"owner alone",
         "player_creator=Hero&",
         {row("Hero")},
         {"waitingPlayersLabel", "waitingAvrTimeLabel", "btnExit", "playerState0", "powerIcon"},
         {"btnStart", "btnKick", "btnReady", "rdeck.1", "playerName0", "btnRanked"},
         {"duel.getduelplayers", "rune.getdeckconfigs"},
         {"duel.isranked", "duel.advduel.getplayingavatars"},
         true,
         false,
         {"Hero", ""}},
        {"owner with opponent",
         "player_creator=Hero&",
         {row("Hero"), row("Rival")},
         {"btnStart", "btnStartLabel", "btnKick", "btnKickLabel", "playerName1", "rdeck.1",
          "btnToinfoPlayer", "playerState1"},
         {"waitingPlayersLabel", "startingDuelLabel", "btnReady"},
         {"duel.isranked", "rune.getdeckconfigs"},
         {"duel.advduel.getplayingavatars"},
         true,
         false,
         {"Hero", "Rival"}},
        {"joiner listed second",
         "player_creator=Rival&",
         {row("Rival", "0", "T2"), row("Hero", "0", "T1")},
         {"btnReady", "btnReadyLabel", "btnExit", "playerName1"},
         {"btnStart", "btnKick", "waitingPlayersLabel", "playerName0"},
         {"duel.isranked", "rune.getdeckconfigs"},
         {},
         false,
         false,
         {"Hero", "Rival"}},
        {"observer",
         "player_creator=Rival&isobserver=1&",
         {row("Rival"), row("Other")},
         {"playerName0", "playerName1", "btnExit", "btnToinfoPlayer", "btnToinfoPlayerDown"},
         {"btnReady", "btnStart", "btnKick", "powerIcon", "powerCount"},
         {"duel.advduel.getplayingavatars"},
         {"rune.getdeckconfigs", "duel.isranked"},
         false,
         true,
         {"Rival", "Other"}},
        {"tournament",
         "matchid=M123456&",
         {row("Hero"), row("Rival")},
         {"waitingPlayersLabel", "waitingAvrTimeLabel"},
         {"btnReady", "btnStart", "btnKick", "playerState0", "playerState1"},
         {"rune.getdeckconfigs"},
         {},
         true,
         false,
         {"Hero", "Rival"}},
        {"six-character match id is a normal duel",
         "matchid=M12345&player_creator=Rival&",
         {row("Rival"), row("Hero")},
         {"btnReady", "btnExit"},
         {"btnStart"},
         {"rune.getdeckconfigs"},
         {},
         false,
         false,
         {"Hero", "Rival"}},
        {"siege",
         "is_siege=1&siege_mins=5&",
         {row("Hero"), row("Rival")},
         {"waitingPlayersLabel", "waitingAvrTimeLabel", "btnExit"},
         {"btnReady", "btnStart", "btnKick", "btnConcedeTurn"},
         {"rune.getdeckconfigs"},
         {},
         true,
         false,
         {"Hero", "Rival"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Drops the table that SetUp or the previous case opened, so that no seat, role or control
        // carries over.
        TearDown();
        start();
        duel = openTable();
        // Discards what opening the table asked, leaving just the requests caused by the answer
        // and the list.
        requests();
        apply(answer("duel.getduelinfo", c.info));
        players(c.rows);
        for (const auto& name : c.shownControls) EXPECT_TRUE(shown(name)) << name;
        for (const auto& name : c.hiddenControls) EXPECT_FALSE(shown(name)) << name;
        std::vector<std::string> rules;
        // Cuts each line at its first space, so rules are compared without their parameters.
        for (const auto& line : sent()) rules.push_back(line.substr(0, line.find(' ')));
        for (const auto& rule : c.asked) EXPECT_THAT(rules, Contains(rule));
        for (const auto& rule : c.notAsked) EXPECT_THAT(rules, Not(Contains(rule)));
        EXPECT_EQ(duel->isDuelOwner, c.owner);
        EXPECT_EQ(duel->isObserver, c.observer);
        EXPECT_EQ(duel->nick, c.seats);
        // An observer has no waiting room to go through, so the list leads straight to
        // processDuelRunning, which this fixture only logs. A player gets the base data instead
        // and stays in the waiting room.
        EXPECT_EQ(duel->count("processDuelRunning"), c.observer ? 1u : 0u);
        EXPECT_EQ(duel->initializedBaseData, !c.observer);
    }
}

TEST_F(Table, TheWaitingTextsNameTheKindOfDuel) {
    struct Case {
        const char* name;
        std::string info;
        std::string waiting, average;
    };
    // Whole minutes get " mins." after the text, while 0 becomes "<1 min." with nothing added,
    // since that already carries its unit.
    const Case cases[] = {
        {"tournament", "matchid=1234567&", nls("DUEL_M_STARTING"), nls("WAITING_TIME_AVG_10")},
        {"siege in five", "is_siege=1&siege_mins=5&", nls("DUEL_SIEGE_STARTING"),
         duel->duelText("WAITING_TIME_SIEGE", {"5"}) + " mins."},
        {"siege now", "is_siege=1&siege_mins=0&", nls("DUEL_SIEGE_STARTING"),
         duel->duelText("WAITING_TIME_SIEGE", {"<1 min."})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The siege flag starts out true on purpose: the tournament text has to win over it, and a
        // match id from the case before must not linger.
        duel->isSiege = true;
        duel->matchId.reset();
        apply(answer("duel.getduelinfo", c.info));
        EXPECT_EQ(textOf(duel->waitingPlayersLabel), c.waiting);
        EXPECT_EQ(textOf(duel->waitingAvrTimeLabel), c.average);
    }
    // The expected text came from duelText as well, so this checks on its own that the value
    // really was put into it.
    EXPECT_TRUE(textOf(duel->waitingAvrTimeLabel).ends_with("<1 min."));
}

TEST_F(Table, TheOwnerShowsReadyWhateverTheServerSaysAndAnArrivalIsHeardOnce) {
    apply(answer("duel.getduelinfo", "player_creator=Hero&"));
    // Both rows carry ready flag 0, yet the owner reads as ready and the opponent does not: the
    // owner's flag is overridden on the screen.
    players({row("Hero", "0"), row("Rival", "0")});
    EXPECT_EQ(textOf(duel->playerState[0]), "- " + nls("READY") + " -");
    EXPECT_EQ(textOf(duel->playerState[1]), "- " + nls("NOT_READY") + " -");
    // The first list of a full table is silent; an arrival after a lone
    // list is heard once.
    EXPECT_FALSE(played("join"));
    // A list with one row empties the upper seat: its name becomes an empty string and its deck
    // disappears.
    players({row("Hero")});
    EXPECT_FALSE(shown("rdeck.1"));
    EXPECT_EQ(duel->nick, (std::vector<std::string>{"Hero", ""}));
    // played() searches all effects since the last clear, so the list is emptied before each one
    // that should or should not be heard.
    audio->clearEffects();
    players({row("Hero"), row("Rival", "1")});
    EXPECT_TRUE(played("join"));
    // The log was never cleared in this test, so one call over three lists means that neither the
    // first full list nor the lone one launched the step.
    EXPECT_EQ(duel->count("launchTutorialStep DUELWELCOME2"), 1u);
    audio->clearEffects();
    // Nothing changed since the last list, so the opponent is not a new arrival.
    players({row("Hero"), row("Rival", "1")});
    EXPECT_FALSE(played("join"));
}

TEST_F(Table, ReadyStartAndDismissSendTheirRequestsAndTheStartResultActsByItsError) {
    apply(answer("duel.getduelinfo", "player_creator=Rival&"));
    players({row("Rival"), row("Hero")});
    requests();
    press("btnReady");
    EXPECT_THAT(sent(), ElementsAre("duel.setplayerready id=D1&"));
    EXPECT_FALSE(shown("btnReady"));
    EXPECT_EQ(textOf(duel->waitingPlayersLabel), nls("MSG_WAITING_DUEL_OWNER"));

    // The role is switched by hand, which lets one table show both the joiner's and the owner's
    // buttons.
    duel->isDuelOwner = true;
    duel->btnStartClicked();
    duel->btnStartClicked();
    // Two taps give three requests: the first start tap sends ready and then start, the second
    // only start. The earlier tap on Ready does not count as the owner's.
    EXPECT_THAT(sent(), ElementsAre("duel.setplayerready id=D1&", "duel.advduel.start id=D1&",
                                    "duel.advduel.start id=D1&"));
    EXPECT_TRUE(shown("startingDuelLabel"));

    struct Case {
        const char* name;
        std::string reply;
        bool running, cancelled, startShown;
    };
    // An error saying the duel has already started is treated as success. Players who are not
    // ready give the start button back, and an unknown error cancels the duel.
    const Case cases[] = {
        {"success", "rc=true&", true, false, false},
        {"already started", "rc=false&error=DUEL_ALREADY_STARTED&", true, false, false},
        {"players not ready", "rc=false&error=ADV_DUEL_ERROR_PLAYERS_NOT_READY&", false, false,
         true},
        {"other error", "rc=false&error=BROKEN&", false, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Flags and controls are set against the expected outcome where it matters, so that it is
        // the answer that has to change them and not the case before.
        duel->isRunning = false;
        duel->isCancelled = false;
        duel->btnStart->setVisible(false);
        duel->startingDuelLabel->setVisible(true);
        apply(answer("duel.advduel.start", c.reply));
        EXPECT_EQ(duel->isRunning, c.running);
        EXPECT_EQ(duel->isCancelled, c.cancelled);
        EXPECT_EQ(shown(duel->btnStart), c.startShown);
        // The start button and the "starting" label exclude each other, so one expected value
        // covers both.
        EXPECT_EQ(shown(duel->startingDuelLabel), !c.startShown);
    }

    duel->btnKickClicked();
    EXPECT_THAT(sent(), Contains("duel.kick id=D1&nickopp=Rival&"));
    // Hidden until the answer, so a second tap sends no second dismissal; a
    // refusal gives the button back.
    EXPECT_FALSE(shown(duel->btnKick));
    apply(answer("duel.kick", "rc=false&error=ERROR_OPERATION_NOT_PERMITED&"));
    EXPECT_TRUE(shown(duel->btnKick));
    // This flag blocks the request even though the button is visible again after the refusal.
    duel->allowClickOnDismiss = false;
    duel->btnKickClicked();
    EXPECT_THAT(sent(), IsEmpty());
}

// The chooser appears when there is a choice. A single deck draws none and asks nothing; two decks
// are drawn, and the player's info is asked for to learn which one is active.
TEST_F(Table, TheDeckChooserActivatesAnotherDeckOnceAndMarksTheActiveOne) {
    apply(answer("duel.getduelinfo", "player_creator=Hero&"));
    players({row("Hero")});
    requests();
    apply(collection("rune.getdeckconfigs", {{"41"}}));
    EXPECT_FALSE(duel->childByName("checkDeck"));
    EXPECT_THAT(sent(), IsEmpty());
    // The second id carries a separator on purpose: the control keeps the raw "4&2" in its name,
    // while the request below must send 42.
    apply(collection("rune.getdeckconfigs", {{"41", "DECK_FIRE"}, {"4&2", "Wolves"}}));
    EXPECT_THAT(sent(), ElementsAre("player.getplayerinfo "));
    ASSERT_TRUE(duel->childByName("decks_name@41"));
    EXPECT_TRUE(duel->childByName("decks@_deckName.1"));
    // The mark can be placed only now, because the deck list itself does not say which deck is
    // active.
    apply(answer("player.getplayerinfo", "nick=Hero&default_vh_bag_deck_config_id=41&"));
    EXPECT_TRUE(shown("checkDeck"));
    EXPECT_EQ(duel->lastActiveDeck, "41");
    // Tapping the deck that is already active must send nothing.
    duel->deckClicked("decks_name@41");
    EXPECT_THAT(sent(), IsEmpty());
    duel->deckClicked("decks_name@4&2");
    EXPECT_THAT(sent(), ElementsAre("rune.activatedeckconfig name=42"));
    duel->cleanDecksStuff();
    // The chooser's controls share the prefix "decks" and are removed by it; the mark has another
    // name and is checked separately.
    for (const auto& child : duel->children()) EXPECT_FALSE(child->name().starts_with("decks"));
    EXPECT_FALSE(duel->childByName("checkDeck"));
}

TEST_F(Table, TheDeckChooserShowsTheOwnCardBackUnlessItIsNoPlainFileName) {
    duel->isObserver = false;
    struct Case {
        std::string back, picture;
    };
    // A plain name becomes part of the path, so "moss" gives ext/cardbacks/moss_d.png. An empty
    // code, DEFAULT and a code holding a slash or a question mark give the standard deck.
    const Case cases[] = {{"moss", "ext/cardbacks/moss_d.png"},
                          {"DEFAULT", "ext/deck_high.png"},
                          {"", "ext/deck_high.png"},
                          {"../x", "ext/deck_high.png"},
                          {"a/b", "ext/deck_high.png"},
                          {"x?y", "ext/deck_high.png"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.back);
        // The chooser of the previous case has to go first, so that the new list draws it with the
        // new card back.
        duel->cleanDecksStuff();
        app->player().apply([&](PlayerRecord& r) { r.globalCardBack = c.back; });
        apply(collection("rune.getdeckconfigs", {{"41", "DECK_FIRE"}, {"42", "Wolves"}}));
        EXPECT_EQ(duel->pictureShownBy(duel->childByName("decks_name@42").get()), c.picture);
    }
}

// An open sheet puts a backdrop over the table and turns off the chat balloon clicks. Closing it
// has to undo both, or the player could no longer use them.
TEST_F(Table, TheOpponentsSheetOpensOnceAndTheDuelListensAgainAfterIt) {
    apply(answer("duel.getduelinfo", "player_creator=Hero&"));
    players({row("Hero"), row("Rival")});
    press("btnToinfoPlayer");
    EXPECT_TRUE(duel->openedPlayerInfo);
    EXPECT_TRUE(duel->childByName("backDisablePINFO"));
    EXPECT_FALSE(app->allowChatBallonClicks);
    const auto first = duel->openedPlayerInfo;
    // A second tap while the sheet is open must leave the same object in place instead of opening
    // another one.
    duel->infoPlayerClicked();
    EXPECT_EQ(duel->openedPlayerInfo, first);
    duel->playerInfoClosed();
    EXPECT_FALSE(duel->openedPlayerInfo);
    EXPECT_FALSE(duel->childByName("backDisablePINFO"));
    EXPECT_TRUE(app->allowChatBallonClicks);
}

TEST_F(Table, ACampaignDuelNamesItsOpponentAndChecksOnceAfterFifteenSeconds) {
    struct Case {
        const char* name;
        bool opponentSeated;
        bool message;
    };
    // The two cases differ in whether somebody sits in the second seat when the check comes.
    for (const auto& c : {Case{"alone", false, true}, Case{"joined", true, false}}) {
        SCOPED_TRACE(c.name);
        TearDown();
        start();
        // A name holding a marker stays as it is.
        DuelScreen::campaignHero = "Old %2 Ruiz";
        // The trainer's name must be set before this call, because the waiting text is already
        // written when the table opens.
        duel = openTable();
        EXPECT_EQ(textOf(duel->waitingPlayersLabel),
                  duel->duelText("WAITING_OPPONENT_CAMPAIGN", {"Old %2 Ruiz"}));
        // The line above builds its expectation with the same duelText; this one proves that "%2"
        // inside the name was not taken for a placeholder.
        EXPECT_NE(textOf(duel->waitingPlayersLabel).find("Old %2 Ruiz"), std::string::npos);
        EXPECT_EQ(textOf(duel->waitingAvrTimeLabel), nls("WAITING_TIME_AVG_10"));
        apply(answer("duel.getduelinfo", "player_creator=Hero&"));
        // The seated opponent has another name than the trainer: a filled seat is enough to keep
        // the message away.
        players(c.opponentSeated ? Rows{row("Hero"), row("T-BOT")} : Rows{row("Hero")});
        // 14000 is still before the check and 14000 + 1500 = 15500 is after it, which brackets the
        // fifteen seconds.
        advance(14000);
        EXPECT_FALSE(infoText());
        advance(1500);
        if (c.message) {
            ASSERT_TRUE(infoText());
            EXPECT_NE(infoText()->find("Old %2 Ruiz"), std::string::npos);
        } else {
            EXPECT_FALSE(infoText());
        }
        // The timer must have stopped in both cases, message or not, so the check cannot repeat.
        EXPECT_FALSE(duel->timerHero->running());
    }
}

// ----- boards and card backs -----

TEST_F(Table, TheArrowsWrapThroughTheOwnedCodesAndSaveBothEachTime) {
    app->player().apply([&](PlayerRecord& r) {
        r.globalPlayerBoards = "DEFAULT,moss,ember";
        r.globalPlayerCardBacks = "DEFAULT,moss";
    });
    apply(answer("duel.getduelinfo", "player_creator=Hero&"));
    players({row("Hero")});
    requests();
    // The tap is a member pointer, so a row can name the arrow it presses.
    struct Step {
        void (VHDuelEx::*tap)();
        std::string board, back;
    };
    // Each row starts from the result of the one before, so their order matters. To the right,
    // DEFAULT goes to moss, ember and round to DEFAULT; to the left, DEFAULT wraps to ember. With
    // two card backs either arrow gives the other one.
    const Step steps[] = {
        {&VHDuelEx::btnExpandRClicked, "moss", "DEFAULT"},
        {&VHDuelEx::btnExpandRClicked, "ember", "DEFAULT"},
        {&VHDuelEx::btnExpandRClicked, "DEFAULT", "DEFAULT"},
        {&VHDuelEx::btnExpandLClicked, "ember", "DEFAULT"},
        {&VHDuelEx::btnExpandCBLClicked, "ember", "moss"},
        {&VHDuelEx::btnExpandCBRClicked, "ember", "DEFAULT"},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.board + "/" + step.back);
        ((*duel).*step.tap)();
        // Both codes go out together even though one arrow changes one of them, so the unchanged
        // code has to be sent along correctly.
        EXPECT_THAT(sent(), ElementsAre("player.updatefurnitures board_code=" + step.board +
                                        "&backcard_code=" + step.back));
        // No answer was applied in between: the picture changes with the tap, not with the
        // server's reply.
        EXPECT_EQ(duel->pictureShownBy(duel->childByName("background_down").get()),
                  VHDuelEx::boardPicture(step.board));
        EXPECT_EQ(duel->pictureShownBy(duel->childByName("rdeck.0").get()),
                  VHDuelEx::deckPicture(step.back));
    }
    // A code the list does not hold stays, and the tap still saves.
    duel->currentUnsavedBoardCode = "gone";
    // A code that is not in the list has no position to step from, so it stays as it is instead of
    // falling to the first entry.
    duel->btnExpandRClicked();
    EXPECT_THAT(sent(),
                ElementsAre("player.updatefurnitures board_code=gone&backcard_code=DEFAULT"));
}

TEST_F(Table, OnlyAPlayerOwningMoreThanTheStandardGetsArrows) {
    struct Case {
        const char* name;
        std::string boards, backs;
        bool observer;
        bool boardArrows, backArrows;
    };
    // The comma after DEFAULT ends the list without adding a second code, and an empty list counts
    // as owning nothing extra. Boards and card backs are judged separately.
    const Case cases[] = {
        {"standard only", "DEFAULT,", "DEFAULT,", false, false, false},
        {"one more board", "DEFAULT,moss", "DEFAULT,", false, true, false},
        {"one more back", "", "DEFAULT,ember", false, false, true},
        {"observer", "DEFAULT,moss", "DEFAULT,ember", true, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        start();
        duel = openTable();
        // The owned codes must be in the record before the players list arrives, as the arrows are
        // made from them.
        app->player().apply([&](PlayerRecord& r) {
            r.globalPlayerBoards = c.boards;
            r.globalPlayerCardBacks = c.backs;
        });
        apply(answer("duel.getduelinfo", "player_creator=Hero&"));
        // Hero is the creator but missing from the first list, and that alone makes an observer
        // here, without the isobserver parameter.
        players(c.observer ? Rows{row("Rival"), row("Other")} : Rows{row("Hero")});
        // Arrows that are not due are not created at all, so the child itself is looked for rather
        // than its visibility.
        EXPECT_EQ(duel->childByName("btnExpandR") != nullptr, c.boardArrows);
        EXPECT_EQ(duel->childByName("btnExpandL") != nullptr, c.boardArrows);
        EXPECT_EQ(duel->childByName("btnExpandCBR") != nullptr, c.backArrows);
        EXPECT_EQ(duel->childByName("btnExpandCBL") != nullptr, c.backArrows);
    }
}

TEST_F(Table, CodesThatAreNoPlainFileNameDrawTheStandardPicturesAndAreNotKept) {
    players({row("Hero")});
    duel->isObserver = false;
    // The update calls find the seat by nick: Hero is the lower one, Rival the upper one.
    duel->nick = {"Hero", "Rival"};
    // A code turns into a file name, so a separator, a dot path, a query or fragment sign, a
    // percent sign or nothing at all must lead to the standard picture.
    for (const std::string code : {"../x", "a/b", "a\\b", "x?y", "", "x#y", "%2e%2e"}) {
        SCOPED_TRACE(code);
        duel->updatePlayerBoard("Hero", code);
        duel->updatePlayerBackDeck("Rival", code);
        EXPECT_EQ(duel->pictureShownBy(duel->childByName("background_down").get()),
                  "ext/boards/duelbackground_default.jpg");
        EXPECT_EQ(duel->pictureShownBy(duel->childByName("rdeck.1").get()), "ext/deck_high.png");
        // A refused code is not remembered as the last one drawn either, neither for the board nor
        // for the card back.
        EXPECT_FALSE(duel->lastBoardDown);
        EXPECT_FALSE(duel->lastCardBackUp);
    }
    duel->updatePlayerBoard("Hero", "moss");
    duel->updatePlayerBackDeck("Rival", "ember");
    EXPECT_EQ(duel->pictureShownBy(duel->childByName("background_down").get()),
              "ext/boards/moss.jpg");
    EXPECT_EQ(duel->pictureShownBy(duel->childByName("rdeck.1").get()),
              "ext/cardbacks/ember_d.png");
    EXPECT_EQ(duel->lastBoardDown, "moss");
    EXPECT_EQ(duel->lastCardBackUp, "ember");
    // The same code again loads nothing; the board lies under everything.
    const auto board = duel->childByName("background_down");
    // The code equals the last one drawn, so the same object must stay, still at index 0 and so
    // beneath the other children.
    duel->updatePlayerBoard("Hero", "moss");
    EXPECT_EQ(duel->childByName("background_down"), board);
    EXPECT_EQ(duel->childIndex(board.get()), 0);
    // A hidden upper seat draws its next board anew.
    duel->updatePlayerBoard("Rival", "moss");
    const auto upper = duel->childByName("background_up");
    // The lone list empties the upper seat and has to forget its last board. Otherwise the next
    // "moss" would pass for already drawn and the seat would get no new picture.
    players({row("Hero")});
    EXPECT_FALSE(duel->lastBoardUp);
    duel->nick[1] = "Rival";
    duel->updatePlayerBoard("Rival", "moss");
    EXPECT_NE(duel->childByName("background_up"), upper);
}

TEST_F(Table, ServerValuesLoseTheirSeparatorsInEveryRequest) {
    duel->nick = {"Hero", "Ri&v=al"};
    duel->btnKickClicked();
    duel->fetchPlayerOppInfo();
    // With its separators left in, "Ri&v=al" would split into a nick and a further parameter v;
    // without them it is sent as Rival.
    EXPECT_THAT(sent(),
                ElementsAre("duel.kick id=D1&nickopp=Rival&", "player.getplayerinfo nick=Rival"));
    app->globalPlayer = "He&ro";
    duel->abortSilently();
    // The silent abort does not look at the role: it sends the surrender and all three ways of
    // leaving, in this order.
    EXPECT_THAT(sent(), ElementsAre("duel.surrender id=D1&mutenick=Hero", "duel.cancelduel id=D1&",
                                    "duel.unjoin id=D1&", "duel.unjoinasobserver id=D1&"));
}

// ----- ways out -----

TEST_F(Table, EveryWayOutLeavesByItsRouteWithItsRequests) {
    // A row sets up a role, ends the duel through its function and names the exact requests, the
    // screen reached and whether the duel list is to open again.
    struct Case {
        const char* name;
        std::string info;
        std::vector<std::vector<std::string>> rows;
        bool comesFromMatch;
        std::function<void()> end;
        std::vector<std::string> requests;
        std::string route;
        bool showDuels;
    };
    const auto closeDialog = [this] {
        // The dialog has to be on the stage before it can be pressed.
        pump();

        press("VHDialogInfo");
    };
    // The result screen clears the flag itself before it calls back.
    const auto results = [this] {
        VHRooms::PARAM_showDuels = false;
        duel->resultsClosed(false);
    };
    // Leaving by the exit button before the duel runs keeps the duel list open for the hub, while
    // the other endings clear that flag. A siege returns to the conquest map and its exit sends
    // unjoin, though Hero counts as owner there. A tournament returns to its bracket only when the
    // player came from there.
    const Case cases[] = {
        {"owner's exit in the waiting room",
         "player_creator=Hero&",
         {row("Hero")},
         false,
         [this] { press("btnExit"); },
         {"duel.cancelduel id=D1&"},
         "VHRooms",
         true},
        {"joiner's exit in the waiting room",
         "player_creator=Rival&",
         {row("Rival"), row("Hero")},
         false,
         [this] { press("btnExit"); },
         {"duel.unjoin id=D1&"},
         "VHRooms",
         true},
        {"observer's exit",
         "player_creator=Rival&",
         {row("Rival"), row("Other")},
         false,
         [this] { press("btnExit"); },
         {"duel.unjoinasobserver id=D1&"},
         "VHRooms",
         true},
        {"siege exit",
         "is_siege=1&siege_mins=3&",
         {row("Hero"), row("Rival")},
         false,
         [this] { press("btnExit"); },
         {"duel.unjoin id=D1&"},
         "VHConquestMapEx",
         true},
        {"fourth failed ping",
         "player_creator=Hero&",
         {row("Hero"), row("Rival")},
         false,
         [this, results] {
             // Running is set by hand. In this state four failed pings in a row end the duel, and
             // the player leaves through the result screen.
             duel->isRunning = true;
             for (int i = 0; i < 4; ++i) apply(answer("duel.ping", "rc=false&"));
             results();
         },
         {},
         "VHRooms",
         false},
        {"surrender",
         "player_creator=Hero&",
         {row("Hero"), row("Rival")},
         false,
         [this, results] {
             duel->isRunning = true;
             // In a running duel the exit asks first; the surrender goes out with the second
             // press, on the confirm button.
             press("btnExit");
             press("btnSubmit");
             results();
         },
         {"duel.surrender id=D1&"},
         "VHRooms",
         false},
        {"observer's end",
         "player_creator=Rival&",
         {row("Rival"), row("Other")},
         false,
         [this, closeDialog] {
             // An observer gets a dialog instead of the result screen, and the player state is
             // reported to the server.
             apply(event("duel.evt.end.surrender", "duelid=D1&"));
             closeDialog();
         },
         {"cityroom.setplayerstate state=1"},
         "VHRooms",
         false},
        {"cancel",
         "player_creator=Hero&",
         {row("Hero")},
         false,
         [this, closeDialog] {
             apply(event("duel.evt.duelcanceled", "duelid=D1&"));
             closeDialog();
         },
         {},
         "VHRooms",
         false},
        {"siege undefended",
         "is_siege=1&",
         {row("Hero")},
         false,
         [this, closeDialog] {
             apply(event("duel.evt.advduel.siegeundeefended", "duelid=D1&"));
             closeDialog();
         },
         {},
         "VHConquestMapEx",
         false},
        {"dismissal",
         "player_creator=Rival&",
         {row("Rival"), row("Hero")},
         false,
         [this, closeDialog] {
             // The event names who was dismissed; here it is the own player, so the table closes.
             apply(event("duel.evt.kick", "kicked_nick=Hero&"));
             closeDialog();
         },
         {},
         "VHRooms",
         false},
        {"refused start",
         "player_creator=Hero&",
         {row("Hero"), row("Rival")},
         false,
         [this, closeDialog] {
             // An unknown error counts as a cancel, so this ending runs through the same kind of
             // dialog and needs no request.
             apply(answer("duel.advduel.start", "rc=false&error=BROKEN&"));
             closeDialog();
         },
         {},
         "VHRooms",
         false},
        {"tournament from its bracket",
         "matchid=M1234567&",
         {row("Hero"), row("Rival")},
         true,
         results,
         {},
         "VHMachViewEx",
         false},
        {"tournament watched from the hub",
         "matchid=M1234567&",
         {row("Hero"), row("Rival")},
         false,
         results,
         {},
         "VHRooms",
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        start();
        // The flag is static, so each case sets it, true or false, and none inherits it from the
        // one before.
        DuelScreen::comesFromMatch = c.comesFromMatch;
        duel = openTable();
        apply(answer("duel.getduelinfo", c.info));
        players(c.rows);
        requests();
        // Opening the client has logged screen starts too; cleared, the log holds just what the
        // ending causes.
        log->clear();
        // As the duel list leaves it when it opens a duel.
        VHRooms::PARAM_showDuels = true;
        c.end();
        // Leaving takes some frames, so time passes before the routes and the unloaded flag are
        // read.
        pump(500);

        std::vector<std::string> out;
        for (const auto& line : sent()) {
            // Requests for changing the city room belong to the screen change rather than to the
            // duel, so they are left out before the exact comparison.
            if (!line.starts_with("cityroom.switch")) out.push_back(line);
        }
        EXPECT_EQ(out, c.requests);
        EXPECT_THAT(started(), Contains(c.route));
        EXPECT_TRUE(duel->isUnloaded);
        EXPECT_EQ(VHRooms::PARAM_showDuels, c.showDuels);
        if (c.route == "VHConquestMapEx") {
            // start() clears this flag and the match below for each case, so a value found here
            // was set by this ending.
            EXPECT_TRUE(ConquestMapSeam::focusOnLastConstruction);
        }
        if (c.route == "VHMachViewEx") {
            // The bracket is told which match to open on, by the full match id.
            EXPECT_EQ(VHMachViewEx::openOnMatch.get(), "M1234567");
        }
    }
}

// A duel the server will not show ends at once with the reason, back where
// the player came from: the duel list reopens only when it opened the duel.
TEST_F(Table, ADuelTheServerRefusesTellsWhyAndGoesBackWhereThePlayerCameFrom) {
    struct Case {
        const char* name;
        const char* error;
        const char* key;
        bool fromDuelList;
    };
    // The error code is looked up as a text key under "VHDuel."; a code that has none falls back
    // to the general cancel message.
    const Case cases[] = {
        {"gone, from the duel list", "ERROR_OBJECT_NOT_EXISTS", "VHDuel.ERROR_OBJECT_NOT_EXISTS",
         true},
        {"gone, from a challenge", "ERROR_OBJECT_NOT_EXISTS", "VHDuel.ERROR_OBJECT_NOT_EXISTS",
         false},
        {"a code without a text", "SOMETHING_ELSE", "MSG_CANCELLED", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        start();
        // Set before the table opens, as the duel list would do, and expected unchanged at the
        // end.
        VHRooms::PARAM_showDuels = c.fromDuelList;
        duel = openTable();
        apply(answer("duel.getduelinfo", std::string("rc=false&error=") + c.error + "&"));
        pump();
        ASSERT_TRUE(infoText());
        EXPECT_EQ(inDialog(*infoText()), inDialog(nls(c.key)));
        // A key that came back as itself would make the comparison above agree without any real
        // text behind it.
        EXPECT_NE(nls(c.key), c.key);
        log->clear();
        press("VHDialogInfo");
        pump(500);
        EXPECT_TRUE(duel->isUnloaded);
        EXPECT_THAT(started(), Contains("VHRooms"));
        EXPECT_EQ(VHRooms::PARAM_showDuels, c.fromDuelList);
    }
}

// With no conquest map to go back to, a siege's end goes to the hub rather
// than to a screen nobody makes, which would leave an empty stage.
class TableWithoutConquestMap : public Table {
  protected:
    void SetUp() override {
        // Must come before Table::SetUp, which registers the screens in start() and reads the flag
        // there.
        conquestMapBuilt = false;
        Table::SetUp();
    }
};

// The same packages and the same exit as the siege row above, which led to the conquest map; only
// the registered screens differ.
TEST_F(TableWithoutConquestMap, ASiegeGoesBackToTheHub) {
    apply(answer("duel.getduelinfo", "is_siege=1&siege_mins=3&"));
    players({row("Hero"), row("Rival")});
    press("btnExit");
    pump(500);
    EXPECT_TRUE(duel->isUnloaded);
    EXPECT_THAT(started(), Contains("VHRooms"));
    EXPECT_TRUE(app->getPreviousVHScreen("VHRooms"));
}

// The death and the end that follows it each lead to the result screen, so the second has to
// notice that the first has already claimed it.
TEST_F(Table, ADeathThenItsEndOpensOneResultScreenAndTheResultScreenGetsTheDuel) {
    apply(answer("duel.getduelinfo", "player_creator=Hero&"));
    players({row("Hero"), row("Rival")});
    duel->isRunning = true;
    log->clear();
    apply(event("duel.evt.playerisdeath", "duelid=D1&nick=Rival&"));
    apply(event("duel.evt.end.dead", "duelid=D1&"));
    // After a death the result screen comes with a delay, so the count is taken once both events
    // have had time to open it.
    advance(5000);
    const auto opened = started();
    EXPECT_EQ(std::count(opened.begin(), opened.end(), "VHDuelResult"), 1);
    EXPECT_TRUE(duel->childByName("backDisable"));
    EXPECT_TRUE(duel->loadedResults);
    // The result screen is told the duel it lies over and its id.
    auto results = classic<ResultsProbe>("VHDuelResult");
    ASSERT_TRUE(results);
    EXPECT_EQ(results->duelId, "D1");
    // The probe keeps a weak reference; locking it shows that it was given this very table.
    EXPECT_EQ(results->parentDuel.lock(), duel);
    EXPECT_FALSE(duel->watching());
}

TEST_F(Table, ASurrenderAnsweredNoSendsNothingAndResumesThePump) {
    apply(answer("duel.getduelinfo", "player_creator=Hero&"));
    players({row("Hero"), row("Rival")});
    // A running duel makes the exit ask about surrender instead of leaving at once.
    duel->isRunning = true;
    requests();
    press("btnExit");
    // The pump waits while the question is open, so no package changes the duel beneath it.
    // Answering No must release it and set the pending action back to -1.
    EXPECT_TRUE(duel->isPumpPaused());
    EXPECT_EQ(duel->activeAction, VHDuelEx::activeActionSurrender);
    press("btnCancel");
    EXPECT_THAT(sent(), IsEmpty());
    EXPECT_FALSE(duel->isPumpPaused());
    EXPECT_EQ(duel->activeAction, -1);
    EXPECT_FALSE(duel->isUnloaded);
}

// timeActions is called directly, so this checks one ping per call for a player and none for an
// observer, not the interval.
TEST_F(Table, AnObserverOnlyPingsNothingAndAPlayerPingsEveryThirtySeconds) {
    duel->isObserver = true;
    duel->timeActions();
    EXPECT_THAT(sent(), IsEmpty());
    duel->isObserver = false;
    duel->timeActions();
    EXPECT_THAT(sent(), ElementsAre("duel.ping id=D1&"));
}

// ----- status line and gates -----

TEST_F(Table, OnlyTheRedStatusSoundsAndTheSendingMarkerIsClearedByTheNextPacket) {
    struct Case {
        int colour;
        bool sound;
        uint32_t shownColour;
    };
    // The first colour is the red one that sounds. -1 stands for no colour given and shows as
    // white.
    for (const auto& c : {Case{0xFF1B1B, true, 0xFF1B1B}, Case{0xE032B5, false, 0xE032B5},
                          Case{-1, false, 0xFFFFFF}}) {
        SCOPED_TRACE(c.colour);
        audio->clearEffects();
        duel->setEventText("news", c.colour);
        EXPECT_EQ(played("failEvent"), c.sound);
        EXPECT_EQ(std::static_pointer_cast<BitmapTextField>(duel->eventsLabel)->color(),
                  c.shownColour);
    }
    duel->setEventText("kept", -1);
    // With no sending marker up, a package leaves the status line alone; this one names a player
    // who is not at the table.
    apply(event("duel.evt.concededturn", "nick=Nobody&"));
    EXPECT_EQ(textOf(duel->eventsLabel), "kept");
    duel->showSendingCommand();
    EXPECT_EQ(textOf(duel->eventsLabel), nls("SENDING_ORDERS") + "...");
    EXPECT_TRUE(duel->imgSendCommandIns->visible());
    // The marker is visible but begins transparent.
    EXPECT_EQ(duel->imgSendCommandIns->alpha(), 0);
    // While the marker is up, the next package empties the line whatever it holds, even a text
    // written after the marker appeared.
    duel->setEventText("written in between", -1);
    apply(event("duel.evt.vorhast.updateturntime", "time=30&"));
    EXPECT_EQ(textOf(duel->eventsLabel), "");
    EXPECT_FALSE(duel->imgSendCommandIns->visible());
}

TEST_F(Table, EndTurnFollowsTheInputGateOnTheOwnTurnOnly) {
    // Opening the gate on the opponent's turn must not offer the end-turn button.
    duel->activePlayer = "Rival";
    duel->setAcceptClicks(true);
    EXPECT_FALSE(shown(duel->btnEndTurn));
    duel->activePlayer = "Hero";
    duel->setAcceptClicks(true);
    EXPECT_TRUE(shown(duel->btnEndTurn));
    EXPECT_TRUE(shown(duel->btnEndTurnLabel));
    duel->setAcceptClicks(false);
    EXPECT_FALSE(duel->acceptClicks2);
    EXPECT_FALSE(shown(duel->btnEndTurn));
    duel->activePlayer = "Rival";
    // Forced visible by hand to show that closing the gate on the opponent's turn does not touch
    // the button at all.
    duel->btnEndTurn->setVisible(true);
    duel->setAcceptClicks(false);
    EXPECT_TRUE(shown(duel->btnEndTurn));
}

TEST_F(Table, OptionsPauseThePumpUntilTheWindowCloses) {
    press("btnPreferences");
    ASSERT_TRUE(classic<ScreenBase>("VHConfig"));
    EXPECT_TRUE(duel->subWindowOpenned);
    EXPECT_TRUE(duel->isPumpPaused());
    EXPECT_TRUE(duel->childByName("backDisable"));
    // A second tap with the window open must not stack another one; the count below looks for a
    // single VHConfig.
    duel->btnPreferencesClicked();
    EXPECT_EQ(std::count_if(app->classicScreens().children().begin(),
                            app->classicScreens().children().end(),
                            [](const auto& c) { return c->name() == "VHConfig"; }),
              1);
    // Neither a package nor the passing of time may release the pump while the window still holds
    // it.
    apply(event("duel.evt.vorhast.updateturntime", "time=30&"));
    advance(200);
    EXPECT_TRUE(duel->isPumpPaused());
    classic<VHConfig>("VHConfig")->btnCancelClicked();
    EXPECT_FALSE(duel->subWindowOpenned);
    EXPECT_FALSE(duel->isPumpPaused());
    EXPECT_FALSE(duel->childByName("backDisable"));
}

// The table begins with its menu unfolded, so Hide is the first step that does something and the
// menu button follows it.
TEST_F(Table, TheMenuOpensOnlyAfterItsFirstFoldAndHideFoldsItFromTheStart) {
    press("btnHidde");
    // Folding is animated; 600 is enough for it to end before alpha and touch are read.
    advance(600);
    EXPECT_FALSE(duel->isMenuVisible);
    EXPECT_EQ(duel->btnMenu->alpha(), 1);
    EXPECT_EQ(duel->btnPreferences->alpha(), 0);
    // A folded control is transparent and must also stop taking taps, or it would react while
    // unseen.
    EXPECT_FALSE(duel->btnPreferences->touchable());
    press("btnMenu");
    advance(600);
    EXPECT_TRUE(duel->isMenuVisible);
    EXPECT_EQ(duel->btnPreferences->alpha(), 1);
    EXPECT_FALSE(duel->btnMenu->touchable());

    TearDown();
    start();
    duel = openTable();
    // On a new table nothing has been folded yet, so the menu button has no effect.
    duel->btnMenuClicked();
    advance(600);
    EXPECT_FALSE(duel->isMenuVisible);
}

TEST_F(Table, TheCountersCountTheOwnBoardAgainstItsLimits) {
    duel->maxPowers = 5;
    duel->maxCriatures = 3;
    // With no cards on the board each count is 0 against its limit. The object limit was not set
    // here and reads 0.
    duel->recountPlayingUnits();
    EXPECT_EQ(textOf(duel->txtPowerCnt), "0/5");
    EXPECT_EQ(textOf(duel->txtCriatureCnt), "0/3");
    EXPECT_EQ(textOf(duel->txtObjectCnt), "0/0");
}

// Once Hero is seated, a list without him or an empty one must change neither the role nor the
// seats. The same list arriving first would have made him an observer.
TEST_F(Table, AListThatNoLongerNamesThePlayerSeatsNobody) {
    apply(answer("duel.getduelinfo", "player_creator=Hero&"));
    players({row("Hero"), row("Rival")});
    players({row("Rival"), row("Other")});
    players({});
    EXPECT_FALSE(duel->isObserver);
    EXPECT_EQ(duel->nick, (std::vector<std::string>{"Hero", "Rival"}));
}

}  // namespace vh::test
