/*
 * Drives a live conquest map screen with server replies, button presses and clock steps, then
 * checks the children it shows, the requests it sends and the static state it leaves behind. A
 * typical test opens the map, answers its status request with entries for some constructions and
 * reads the result by child name, label or drawnOf. Reading sent() also empties it, so a bare call
 * to sent() discards earlier requests before the step under test. The current map, the focus and
 * the last chosen construction are statics that outlive a screen, so tests that open several maps
 * set or check them in between.
 */
#include "ConquestFixture.h"

namespace vh::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The first map's status request, compared as one string, so a change in the order of the codes
// fails the tests as surely as a missing code.
constexpr const char* kMap1Filter =
    "city.getconstructionsstatus filter=CON-VH-1-ENTRY1,CON-VH-1-ENTRY2,CON-VH-1-ENTRY3,"
    "CON-VH-1-V1,CON-VH-1-V2,CON-VH-1-V3,CON-VH-1-V4,CON-VH-1-V5";

TEST_F(Conquest, AsksForThePlayerAndTheStatusOnceThePictureHasComeThenEveryTenSeconds) {
    audio->clearEffects();
    map = app->transitionToEx<VHConquestMapEx>(std::nullopt, VHConquestMapEx::kName);
    ASSERT_TRUE(map);
    EXPECT_THAT(audio->effects(), ElementsAre("popUp"));
    EXPECT_EQ(app->getActualListenerEx(), map);
    EXPECT_TRUE(shown("loading"));
    EXPECT_FALSE(shown("btnConnections"));
    EXPECT_EQ(label("title"), "Khuul - (Levels 10 to 19)");
    // Until the picture has come the map shows its loading label and no connections button;
    // settling swaps the two and releases the first requests.
    settle();
    // childByName asks for more than shown does: the label must be gone from the map, not just
    // invisible.
    EXPECT_FALSE(map->childByName("loading"));
    EXPECT_TRUE(shown("btnConnections"));
    EXPECT_TRUE(shown("btnArrowR"));
    EXPECT_FALSE(map->childByName("btnArrowL"));
    EXPECT_THAT(sent(), ElementsAre("player.getplayerinfo ", kMap1Filter));
    // 9000 ms stays short of the ten-second period, and 1100 more makes 10100, enough for one poll
    // and too little for two.
    advance(9000);
    EXPECT_THAT(sent(), IsEmpty());
    advance(1100);
    EXPECT_THAT(sent(), ElementsAre(kMap1Filter));
    // Down, the ticks send nothing and keep nothing for later.
    app->disconnectAll();
    advance(20000);
    EXPECT_THAT(sent(), IsEmpty());
    connectWorld("W2");
    advance(10000);
    EXPECT_THAT(sent(), ElementsAre(kMap1Filter));
    map->btnExitClicked();
    runFrames(3);
    // Three periods pass after the exit, so a poll timer that outlived the screen would show up
    // here.
    advance(30000);
    EXPECT_THAT(sent(), IsEmpty());
}

// The choice has an order: a focus with a known code wins, then the map of the last visit, then
// the player's level. An unknown focus is passed over, so it leaves MAPCODE4 in place when that
// was current and falls back to the level, 25 giving MAPCODE2, when nothing was.
TEST_F(Conquest, OpensTheMapOfTheFocusTheLastOneOrTheLevelBand) {
    struct Case {
        const char* what;
        int level;
        std::optional<std::string> current;
        std::optional<std::string> focus;
        const char* map;
    };
    // Level 5 lies below the first map's own range of 10 to 19 and still gets that map.
    const Case cases[] = {
        {"level 5", 5, std::nullopt, std::nullopt, "MAPCODE1"},
        {"level 45", 45, std::nullopt, std::nullopt, "MAPCODE4"},
        {"level 25", 25, std::nullopt, std::nullopt, "MAPCODE2"},
        {"the last one", 12, "MAPCODE5", std::nullopt, "MAPCODE5"},
        {"a focus elsewhere", 12, "MAPCODE1", "CON-VH-3-V2", "MAPCODE3"},
        {"an unknown focus", 25, "MAPCODE4", "CON-VH-9-V1", "MAPCODE4"},
        {"an unknown focus, no map yet", 25, std::nullopt, "CON-VH-9-V1", "MAPCODE2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        app->player().apply([&](PlayerRecord& r) { r.globalPlayerLevel = c.level; });
        VHConquestMapEx::currentMap = c.current;
        VHConquestMapEx::focusOnConstruction = c.focus;
        open();
        EXPECT_EQ(VHConquestMapEx::currentMap.get(), c.map);
        // The map is chosen on opening, so each case needs a new screen: the old one is unloaded,
        // the reference dropped and its requests drained.
        app->unloadPreviousVHScreenEx(VHConquestMapEx::kName);
        map.reset();
        sent();
    }
}

TEST_F(Conquest, TheUpArrowOfTheFourthMapLeadsToTheFifthForEveryLaterVisit) {
    app->player().apply([&](PlayerRecord& r) { r.globalPlayerLevel = 45; });
    open();
    ASSERT_TRUE(shown("btnArrowU"));
    EXPECT_TRUE(shown("btnArrowL"));
    EXPECT_FALSE(map->childByName("btnArrowR"));
    sent();
    press("btnArrowU");
    runFrames(6);
    EXPECT_EQ(VHConquestMapEx::currentMap.get(), "MAPCODE5");
    // The arrow opens a new screen instead of redrawing this one. The member map still holds the
    // closed screen here, so it is set again from the current listener before the arrows of the
    // fifth map are checked.
    EXPECT_TRUE(map->isUnloaded);
    map = std::dynamic_pointer_cast<VHConquestMapEx>(app->getActualListenerEx());
    ASSERT_TRUE(map);
    settle();
    EXPECT_TRUE(shown("btnArrowD"));
    // One map polls: the old one sends nothing more.
    sent();
    advance(10000);
    EXPECT_EQ(sent().size(), 1u);
}

// Takes one construction through a whole siege on the same screen, so every reply has to turn the
// parts drawn by the one before into its own state.
TEST_F(Conquest, DrawsASiegeThroughWaitingFightingAndPeace) {
    open();
    answerStatus({peace("CON-VH-1-V1", "K2")});
    const std::string c = "CON-VH-1-V1";
    ASSERT_TRUE(shown(c));
    EXPECT_EQ(label(c + ".backfortressname"), "In Peace");
    EXPECT_FALSE(map->childByName(c + ".emblem"));

    answerStatus({waiting(c, "0")});
    EXPECT_EQ(label(c + ".backfortressname"), "Under Siege");
    for (const char* part : {".emblem", ".lifeback1", ".lifebackvalue1", ".lifeback2",
                             ".lifebackvalue2", ".counterimage1", ".counterimage2", ".backtime"}) {
        EXPECT_TRUE(shown(c + part)) << part;
    }
    // Zero whole minutes reads as less than one minute, not as 0m.
    EXPECT_EQ(label(c + ".vstime"), "Starts in < 1m.");
    EXPECT_EQ(label(c + ".countervalue1"), "2");
    EXPECT_EQ(label(c + ".countervalue2"), "4");
    // The pointer is read again after the next two replies, so the drawn record has to stay in
    // place and be updated while the siege lasts. It is not used after the peace reply.
    const auto* d = map->drawnOf(c);
    ASSERT_TRUE(d);
    EXPECT_FLOAT_EQ(d->barValue[0]->height(), d->barBack[0]->height());
    answerStatus({waiting(c, "3")});
    EXPECT_EQ(label(c + ".vstime"), "Starts in 3m.");

    // Eight living players of ten make 80 percent. The counter now shows points, 5, where it
    // showed the number of players, 2, during the wait.
    answerStatus({fighting(c, 8, 10)});
    EXPECT_FALSE(shown(c + ".vstime"));
    EXPECT_FALSE(shown(c + ".counterimage1"));
    EXPECT_TRUE(shown(c + ".counterpooints1"));
    EXPECT_EQ(label(c + ".countervalue1"), "5");
    EXPECT_EQ(d->percent[0], 80);
    // The bar's height is rounded to a whole pixel, so the expected value is rounded the same way.
    EXPECT_FLOAT_EQ(d->barValue[0]->height(), std::round(d->barBack[0]->height() * 0.8f));
    // Value and back share their lower edge, so the bar empties from the top. A change of height
    // without a matching change of y would fail here.
    EXPECT_FLOAT_EQ(d->barValue[0]->y() + d->barValue[0]->height(),
                    d->barBack[0]->y() + d->barBack[0]->height());

    answerStatus({peace(c, "K2")});
    EXPECT_EQ(label(c + ".backfortressname"), "In Peace");
    // The fight only had to put the waiting parts out of sight; peace has to remove the siege's
    // parts from the map, hence childByName instead of shown.
    for (const char* part : {".emblem", ".lifeback1", ".lifebackvalue2", ".counterimage1",
                             ".counterpooints2", ".countervalue1", ".backtime", ".vstime"}) {
        EXPECT_FALSE(map->childByName(c + part)) << part;
    }
}

TEST_F(Conquest, BarsStayWithinTheirBackAndReadBadNumbersAsNothing) {
    open();
    const std::string c = "CON-VH-1-V2";
    struct Case {
        const char* what;
        std::string alive;
        std::string total;
        int percent;
    };
    // The counts arrive as text. 12.7 is cut to 12, and 12 of 20 is 60 percent, where the uncut
    // number would give 63. A maximum of 0 must not be divided by, and a number too large for an
    // int still ends at 100.
    const Case cases[] = {
        {"over the maximum", "30", "10", 100}, {"below zero", "-4", "10", 0},
        {"a maximum of 0", "3", "0", 0},       {"not a number", "lots", "10", 0},
        {"a fraction", "12.7", "20", 60},      {"huge", "99999999999", "7", 100},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        Entry e = fighting(c, 0, 0);
        // The entry already holds both keys, so their values are overwritten; appending would
        // leave two entries of the same name in the reply.
        for (auto& [key, value] : e) {
            if (key == "total_clan1_players_alive") value = k.alive;
            if (key == "total_clan1_players") value = k.total;
        }
        answerStatus({e});
        const auto* d = map->drawnOf(c);
        ASSERT_TRUE(d && d->barValue[0]);
        EXPECT_EQ(d->percent[0], k.percent);
        EXPECT_LE(d->barValue[0]->height(), d->barBack[0]->height());
    }
}

// The two numbers given to fighting are the living players of the defender and the attacker, each
// out of ten. A ball needs an earlier percent to compare with, and that percent must not be a full
// bar.
TEST_F(Conquest, HitEffectsFlyOnlyForABarThatMovedFromBetweenItsEnds) {
    open();
    const std::string c = "CON-VH-1-V3";
    answerStatus({fighting(c, 8, 10)});
    EXPECT_EQ(balls(), 0) << "the reply that first draws it plays none";
    answerStatus({fighting(c, 6, 10)});
    EXPECT_EQ(balls(), 1) << "80 to 60";
    // Gives the ball time to land, so the following counts start from none.
    runFrames(100);
    EXPECT_EQ(balls(), 0);
    // The defender stays at 60 percent while the attacker goes from 100 to 70; leaving the full
    // end plays no ball.
    answerStatus({fighting(c, 6, 7)});
    EXPECT_EQ(balls(), 0) << "the attacker's bar left 100";
    // Both bars move between middle values, 60 to 40 and 70 to 50, but the reply's points are 0,
    // and that holds the effect back.
    answerStatus({fighting(c, 4, 5, 0)});
    EXPECT_EQ(balls(), 0) << "living players without points on the other side";
    // Both bars on points.
    Entry e = fighting(c, 4, 5);
    for (auto& [key, value] : e) {
        if (key == "enemy_clan_points") value = "3";
    }
    // With these keys the bars measure points instead of living players. The defender's 5 of 10
    // gives 50 against the 40 drawn before, the attacker's 3 of 10 gives 30 against 50, so a rise
    // counts as a move just like a fall.
    e.push_back({"both_max_clan_points", "1"});
    e.push_back({"clan_points_max", "10"});
    e.push_back({"enemy_clan_points_max", "10"});
    answerStatus({e});
    EXPECT_EQ(balls(), 2) << "40 to 50 and 50 to 30";
    EXPECT_FALSE(shown(c + ".countervalue1"));
}

TEST_F(Conquest, AnOwnerChangeReplacesTheLogoAndALostOwnerTakesIt) {
    open();
    const std::string c = "CON-VH-1-V4";
    answerStatus({peace(c, "K2")});
    // The logo appears once its emblem has loaded, some frames after the reply that names the
    // owner.
    runFrames(6);
    ASSERT_TRUE(map->childByName(c + ".clanlogo"));
    EXPECT_TRUE(map->childByName(c + ".clanlogostick"));
    EXPECT_EQ(balls(), 0);
    answerStatus({peace(c, "K3")});
    EXPECT_EQ(balls(), 1) << "the change effect";
    runFrames(6);
    EXPECT_TRUE(map->childByName(c + ".clanlogo"));
    EXPECT_EQ(map->drawnOf(c)->ownerAsked, "K3");
    // A reply without an owner must take away the logo and its stick together.
    answerStatus({peace(c)});
    EXPECT_FALSE(map->childByName(c + ".clanlogo"));
    EXPECT_FALSE(map->childByName(c + ".clanlogostick"));
}

// An emblem can arrive after the owner has changed again, so the map compares the owner it last
// asked for with the one the emblem was loaded for.
TEST_F(Conquest, ALogoAskedForAnEarlierOwnerIsDropped) {
    open();
    const std::string c = "CON-VH-1-V5";
    // The emblem of K2 comes only after the owner is K3 and K3's has not come.
    http->clearReplies();
    answerStatus({peace(c, "K2")});
    answerStatus({peace(c, "K3")});
    // The tag joins the construction's code and the owner with an @. The texture is null in both
    // calls, so it is the tag alone that makes the difference between no logo for K2 and a logo
    // for K3.
    map->textureLoaded(nullptr, c + "@K2");
    EXPECT_FALSE(map->childByName(c + ".clanlogo"));
    map->textureLoaded(nullptr, c + "@K3");
    EXPECT_TRUE(map->childByName(c + ".clanlogo"));
    // Tags that name nothing the map drew change nothing.
    for (const char* tag : {"", "@", "CON-VH-9-V1@K3", "CON-VH-1-V5-clan2@K3", "junk"}) {
        // Tried are an empty tag, a bare separator, an unknown code, the second side's logo of a
        // construction at peace and a text without separator.
        map->textureLoaded(nullptr, tag);
    }
    EXPECT_FALSE(map->childByName(c + "-clan2.clanlogo2"));
}

// Both conditions are needed: the construction belongs to the player's kingdom, K1, and its holder
// has the player's nick. Either one alone gives no mark.
TEST_F(Conquest, TheLandlordMarkIsOnlyForTheHolderOfTheOwnKingdom) {
    open();
    const std::string c = "CON-VH-1-V1";
    struct Case {
        const char* what;
        std::string owner;
        std::string holder;
        bool mark;
    };
    const Case cases[] = {{"own kingdom, the player", "K1", "Wren", true},
                          {"own kingdom, another", "K1", "Ann", false},
                          {"another kingdom, the player's nick", "K2", "Wren", false}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        Entry e = peace(c, k.owner);
        e.push_back({"actual_owner", k.holder});
        // The cases share one open map and one construction, so the second also shows that the
        // mark drawn by the first is taken away.
        answerStatus({e});
        EXPECT_EQ(shown(c + ".backfortressnameimgcor"), k.mark);
    }
}

TEST_F(Conquest, EntriesEndAtTheFirstGapAndSkipUnknownCodesAndOtherMaps) {
    open();
    // Index 4 is missing, so reading stops there and V4 at index 5 is not seen. The unknown code
    // at 1 and the second map's code at 2 are skipped without ending the reading, which is why V3
    // at 3 is still drawn.
    deliver(
        "rc,city.getconstructionsstatus,0,0,\"code.0=CON-VH-1-V1&code.1=CON-VH-9-X&"
        "code.2=CON-VH-2-V1&code.3=CON-VH-1-V3&code.5=CON-VH-1-V4&\"");
    runFrames(3);
    EXPECT_TRUE(map->childByName("CON-VH-1-V1"));
    EXPECT_TRUE(map->childByName("CON-VH-1-V3"));
    EXPECT_FALSE(map->childByName("CON-VH-2-V1"));
    EXPECT_FALSE(map->childByName("CON-VH-9-X"));
    EXPECT_FALSE(map->childByName("CON-VH-1-V4"));
    // A reply without entries draws nothing and is still the last one.
    map->fetchConstructionsStatus();
    // The fetch just before gives this reply a request to answer. Its lack of entries must also
    // clear what the map stored about V1 from the reply before.
    deliver("rc,city.getconstructionsstatus,0,0,\"rc=false&\"");
    runFrames(3);
    EXPECT_FALSE(map->getConstructionRemoteInfo("CON-VH-1-V1"));
}

TEST_F(Conquest, OnlyTheNewestStatusAskIsDrawnAndNothingAfterTheMapCloses) {
    open();
    sent();
    // The request made on opening is still unanswered when this tick sends another, so two are
    // waiting. Replies are matched to requests by their order.
    advance(10000);
    ASSERT_EQ(sent().size(), 1u);
    // Two answers in order: the first is owed to the ask the tick replaced.
    deliver(status({peace("CON-VH-1-V1")}));
    deliver(status({peace("CON-VH-1-V2")}));
    runFrames(3);
    EXPECT_FALSE(map->childByName("CON-VH-1-V1"));
    EXPECT_TRUE(map->childByName("CON-VH-1-V2"));
    // Leaves one more request open, so the reply after the exit has something to answer and the
    // closed map still has to ignore it.
    advance(10000);
    sent();
    map->btnExitClicked();
    runFrames(3);
    deliver(status({peace("CON-VH-1-V3")}));
    runFrames(3);
    EXPECT_FALSE(map->childByName("CON-VH-1-V3"));
}

TEST_F(Conquest, AFocusPointsAtItsConstructionForThreeSecondsAndShowsNoPaths) {
    // The focus is read while the map opens, so it has to be set first.
    VHConquestMapEx::focusOnConstruction = std::string("CON-VH-1-V2");
    open();
    answerStatus({peace("CON-VH-1-V1"), peace("CON-VH-1-V2")});
    ASSERT_TRUE(map->childByName("pointer"));
    const auto pointer = map->childByName("pointer");
    const auto target = map->childByName("CON-VH-1-V2");
    // The pointer is centred on its target; one pixel is allowed for rounding.
    EXPECT_NEAR(pointer->x() + pointer->width() / 2, target->x() + target->width() / 2, 1);
    // The focus is used up once it has been pointed at, otherwise the next visit would jump to the
    // same construction.
    EXPECT_FALSE(VHConquestMapEx::focusOnConstruction.get());
    EXPECT_FALSE(map->showingConns);
    advance(3100);
    EXPECT_FALSE(map->childByName("pointer"));
}

TEST_F(Conquest, TheReturnFromASiegeOpensOnTheConstructionChosenLast) {
    open();
    answerStatus({peace("CON-VH-1-V2")});
    map->selectFortress("CON-VH-1-V2");
    EXPECT_EQ(VHConquestMapEx::lastStepClickedStatic.get(), "CON-VH-1-V2");
    app->unloadPreviousVHScreenEx(VHConquestMapEx::kName);
    // Another map is made current on purpose: the construction chosen last has to win over it and
    // lead back to the first map.
    VHConquestMapEx::currentMap = std::string("MAPCODE3");
    // The last argument marks the return from a siege. It turns the last chosen construction into
    // the focus and clears both the flag and the remembered choice, so a later opening does not
    // repeat the jump.
    ASSERT_TRUE(openConquestMap(*app, std::nullopt, true));
    map = std::dynamic_pointer_cast<VHConquestMapEx>(app->getActualListenerEx());
    ASSERT_TRUE(map);
    EXPECT_EQ(VHConquestMapEx::currentMap.get(), "MAPCODE1");
    EXPECT_FALSE(VHConquestMapEx::focusOnLastConstruction);
    EXPECT_FALSE(VHConquestMapEx::lastStepClickedStatic.get());
    // No status reply has come yet, so the focus is still waiting to be pointed at.
    EXPECT_EQ(VHConquestMapEx::focusOnConstruction.get(), "CON-VH-1-V2");
}

TEST_F(Conquest, TheAlertFlickersWhileSiegesRunAndThePhantomShowsWhileDead) {
    app->player().apply([&](PlayerRecord& r) { r.hasActiveAttacksOthers = true; });
    open();
    // Of eight looks half a second apart, three to five must find the button. That rejects one
    // that is steady or absent without tying the test to the phase of the flicker.
    int seen = 0;
    for (int i = 0; i < 8; ++i) {
        advance(500);
        seen += shown("btnEvents2");
    }
    EXPECT_GT(seen, 2);
    EXPECT_LT(seen, 6);
    app->player().apply([&](PlayerRecord& r) { r.hasActiveAttacksOthers = false; });
    advance(1000);
    EXPECT_FALSE(shown("btnEvents2"));
    EXPECT_FALSE(shown("btnPhantom"));
    // The time to revive of 600 is what makes the player count as dead. The button is checked
    // after the next status reply.
    deliver(
        "rc,player.getplayerinfo,0,0,\"rc=true&nick=Wren&level=12&clan_id=K1&time_to_revive=600&"
        "\"");
    runFrames(1);
    answerStatus({});
    EXPECT_TRUE(shown("btnPhantom"));
    // The alert reply asks for the status again.
    sent();
    deliver("rc,player.getplayerliveevents,0,0,\"rc=true&isonlyattacks=1&hasattacks=1&\"");
    runFrames(2);
    EXPECT_THAT(sent(), ElementsAre(kMap1Filter));
}

// A fight, a wait and an owned entry are drawn together, so memory growing in the frame work of
// either siege state or of a logo shows up.
TEST_F(Conquest, MemoryStaysFlatOverFramesWithASiegeDrawn) {
    open();
    answerStatus({fighting("CON-VH-1-V1", 8, 10), waiting("CON-VH-1-V2", "2"),
                  peace("CON-VH-1-ENTRY1", "K2")});
    expectFlatOverFrames();
}

}  // namespace
}  // namespace vh::test
