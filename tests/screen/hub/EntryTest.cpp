/*
 * Drives the real hub screen through entry, logout and re-entry, and checks what it sends, draws,
 * opens and writes to the chats. Each test runs on the Hub fixture, here under the name Entry,
 * with a player Ann at level 3 on the login screen of a connected world. enter() makes a new hub,
 * and answer() and playerInfo() play the server. Checks read the request lines, the shared call
 * log or the hub's labels. Reading requests takes them and the log keeps growing, so tests drain
 * or clear both before the step they judge.
 */
#include "HubFixture.h"

namespace vh::test {
namespace {

using ::testing::ElementsAreArray;

using Entry = Hub;

// A chain of entries on the virtual clock: each waits, sets what the core
// knows, enters and writes exactly these requests, in this order.
TEST_F(Entry, TheRequestsOfEachEntryAreInOrderAndThrottled) {
    // One entry of the chain. waitMs counts from the entry before it, not from the start, so
    // changing one wait moves every later case.
    struct Case {
        const char* what;
        int64_t waitMs;
        bool skillsKnown;
        bool friendsKnown;
        std::vector<std::string> rules;
    };
    const std::string info = "player.getplayerinfo";
    const std::string mail = "message.rhasnew";
    // Stands twice in a list because one entry asks for two rankings, GLOBAL and GLOBAL_T, under
    // the same rule.
    const std::string tops = "top.rgetmypos";
    // The waits add up to entries at 0, 60000, 120000, 120001, 300000 and 300001 ms. The mail
    // check goes out again only once more than 120000 ms have passed since it was last sent: not
    // at 120000, but at 120001. At 300000 it is due again, 179999 ms later, and one millisecond
    // after that it is not. The ranks need more than 300000 ms since the first entry, so they
    // return only in the last case.
    const Case cases[] = {
        {"first entry",
         0,
         false,
         false,
         {"player.getforbidenskills", info, "player.getfriends", mail, tops, tops}},
        {"one minute later, skills and friends known", 60000, true, true, {info}},
        {"two minutes after the first", 60000, true, true, {info}},
        {"just past two minutes", 1, true, false, {info, "player.getfriends", mail}},
        {"five minutes after the first",
         180000 - 1,
         false,
         true,
         {"player.getforbidenskills", info, mail}},
        {"just past five minutes", 1, true, true, {info, tops, tops}},
    };
    // All cases share one client, so the throttle times carry over from case to case and the order
    // of the table matters.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        advance(c.waitMs);
        if (c.skillsKnown) {
            // An empty value that is present already counts as known, and the hub then doesn't ask
            // for the skills.
            app->player().apply([&](PlayerRecord& r) { r.globalForbidenSkills.emplace(); });
        } else {
            app->player().apply([&](PlayerRecord& r) { r.globalForbidenSkills.reset(); });
        }
        if (c.friendsKnown) {
            // An empty friends list is still a known one; only forget() makes the next entry ask
            // again.
            app->friends().replace({});
        } else {
            app->friends().forget();
        }
        enter();
        EXPECT_THAT(sentRules(), ElementsAreArray(c.rules));
    }
}

TEST_F(Entry, TheRequestsCarryTheirParametersAndServerValuesLoseTheirSeparators) {
    // The separators &, = and the quote are dropped from a value on its way into a request, so
    // this nick is sent as Annx and the clan id below as 7clanid9.
    app->globalPlayer = "An&n=x\"";
    app->player().apply([&](PlayerRecord& r) { r.globalKingdomId = "7&clanid=9"; });
    enter();
    const auto lines = sent();
    EXPECT_THAT(lines, ::testing::Contains("player.getplayerinfo getboards=1&getcardbacks=1"));
    EXPECT_THAT(lines,
                ::testing::Contains("top.rgetmypos player=Annx&season=current&top_code=GLOBAL"));
    EXPECT_THAT(lines, ::testing::Contains("top.rgetmypos player=Annx&season=0&top_code=GLOBAL_T"));
    // Every information reply that reaches a member's hub marks the visit.
    for (int i = 0; i < 2; ++i) {
        hub->fetchPlayerInfo();
        // Takes the information request itself, so that the exact match below sees only what the
        // reply sets off.
        sent();
        answer("player.getplayerinfo", "rc=true&nick=Other&");
        EXPECT_THAT(sent(), ElementsAreArray({"clan.rupdatelastaccessdate clanid=7clanid9"}));
    }
    // The frame shows the nick as it is, as plain text.
    EXPECT_EQ(labelText("txtPlayerName"), "An&n=x\"");
}

TEST_F(Entry, LogoutForgetsTheRanksThrottleButNotTheMailOne) {
    // Skills and friends are made known so that neither request appears in the lists compared
    // below.
    app->player().apply([&](PlayerRecord& r) { r.globalForbidenSkills.emplace(); });
    app->friends().replace({});
    app->player().apply([&](PlayerRecord& r) {
        // Values unlike the reset ones, so that the checks after the logout can tell a reset from
        // a field that was never set.
        r.globalSeasonTop = "4";
        r.globalSeasonTopPoints = 12;
    });
    enter();
    sent();
    press("btnExit");
    EXPECT_TRUE(app->getPreviousVHScreen("VHLogin"));
    EXPECT_EQ(app->globalSeasonTop, "99999");
    EXPECT_EQ(app->globalSeasonTopPoints, 0);
    EXPECT_FALSE(app->getSimpleChat());
    EXPECT_EQ(AlbumSeam::lastPendingGoldCheck.get(), -2400000);
    // The fixture planted true here and a level filter of "3" below, so both checks prove a
    // clearing.
    EXPECT_FALSE(MarketSeam::onlyForMe);
    EXPECT_FALSE(MarketSeam::minLevelFilter);
    // One minute is within both throttles. The ranks are asked again below only because the logout
    // forgot their time, while the mail check stays held back.
    advance(60000);
    // The logout took the compact chat away, so the login steps of the fixture are repeated:
    // connect, take what that wrote, make the chat. The log is cleared last, so a welcome line
    // found below belongs to this login.
    connectWorld("W2");
    requests();
    app->initializeSimpleChat();
    log->clear();
    enter();
    EXPECT_THAT(sentRules(),
                ElementsAreArray({"player.getplayerinfo", "top.rgetmypos", "top.rgetmypos"}));
    // A new login starts the chat anew with its welcome lines.
    EXPECT_THAT(*log, ::testing::Contains("VHSimpleChat.addText(ADMIN|" +
                                          VHLocale::getNlsString("CHAT_WELCOME1") + "|000000)"));
}

TEST_F(Entry, OnlyTheFirstEntryOfALoginWelcomesInTheChat) {
    enter();
    const std::string first = VHLocale::getNlsString("CHAT_WELCOME1");
    const std::string second = VHLocale::getNlsString("CHAT_WELCOME2");
    const std::vector<std::string> welcome = {
        "VHSimpleChat.addText(ADMIN|" + first + "|000000)",
        "VHSimpleChat.addText(ADMIN|" + second + "|000000)",
        "VHChat.createNormalMsgVisual(ADMIN|" + first + "|3a3eef)",
        "VHChat.createNormalMsgVisual(ADMIN|" + second + "|3a3eef)",
        "VHChat.rearrangeMsgs",
        "VHChat.setRedBallon"};
    // Neither the order nor other calls in the log matter here; each welcome line has to reach
    // both the compact chat and the chat panel.
    EXPECT_THAT(*log, ::testing::IsSupersetOf(welcome));
    log->clear();
    enter();
    for (const auto& l : *log) {
        EXPECT_EQ(l.find("addText"), std::string::npos) << l;
        EXPECT_EQ(l.find("createNormalMsgVisual"), std::string::npos) << l;
    }
}

TEST_F(Entry, TheMailMarkFollowsOnlyTheHubsOwnCheck) {
    enter();
    sent();
    answer("message.rhasnew", "rc=true&hasnew=1&");
    EXPECT_TRUE(shown("newMessage"));
    // An answer counts only while the hub's own request is open, so a second one is needed before
    // the failure can be delivered.
    hub->fetchHasNewMessages();
    answer("message.rhasnew", "rc=false&");
    EXPECT_FALSE(shown("newMessage")) << "a failure hides it too";
    // Takes the request of the fetch above, which would otherwise be counted as the next entry's.
    sent();
    // Within two minutes the next entry asks nothing, so an answer is no
    // one's and the mark stays hidden.
    advance(30000);
    enter();
    EXPECT_THAT(sentRules(), ::testing::Not(::testing::Contains("message.rhasnew")));
    answer("message.rhasnew", "rc=true&hasnew=1&");
    EXPECT_FALSE(shown("newMessage"));
}

TEST_F(Entry, PlayerInformationRedrawsTheFrameAndRanksFollowTheirReplies) {
    app->player().apply([&](PlayerRecord& r) { r.globalPlayerGold = 5; });
    enter();
    // Drawn from the record at entry, before any reply has come.
    EXPECT_EQ(labelText("txtGold"), "5") << "the globals as they stood";
    EXPECT_EQ(labelText("topPosSeaTxt"), VHLocale::getNlsString("NOT_RANKED"));
    playerInfo("learn_points=3&");
    EXPECT_EQ(labelText("txtGold"), "70");
    EXPECT_EQ(labelText("txtSkillPoints"), "3");
    EXPECT_EQ(labelText("txtLevel"), VHLocale::getNlsString("LEVEL") + " 3");
    // Both rankings answer under one rule, and top_code tells them apart: GLOBAL fills the season
    // label, GLOBAL_T the other. A position is shown with a dot after it.
    answer("top.rgetmypos", "rc=true&player=Ann&top_code=GLOBAL&pos=12&points=40&");
    EXPECT_EQ(labelText("topPosSeaTxt"), "12.");
    // The reply carries a position, but rc=false makes it count as not ranked.
    answer("top.rgetmypos", "rc=false&player=Ann&top_code=GLOBAL_T&pos=2&points=40&");
    EXPECT_EQ(labelText("topPosGblTxt"), VHLocale::getNlsString("NOT_RANKED"));
}

// The bars follow the record, not the replies the hub hears: an answer
// asked for by a pop-up over the hub redraws them at once, and a hub that
// has gone hears nothing more.
TEST_F(Entry, TheBarsFollowEveryChangeOfTheRecordWhileTheHubLives) {
    enter();
    press("btnFriends");
    ASSERT_TRUE(hub->subWindowOpnenedFlag);
    playerInfo("learn_points=8&");
    EXPECT_EQ(labelText("txtGold"), "70");
    EXPECT_EQ(labelText("txtSkillPoints"), "8");
    answer("top.rgetmypos", "rc=true&player=Ann&top_code=GLOBAL_T&pos=7&points=40&");
    EXPECT_EQ(labelText("topPosGblTxt"), "7.");
    // The nick isn't Ann's, so the gold of 1 must not reach the bar.
    answer("player.getplayerinfo", "rc=true&nick=Bob&level=9&gold=1&");
    EXPECT_EQ(labelText("txtGold"), "70") << "another player's information";

    // The hub that left keeps no listener: a later change finds nothing of
    // it to draw on, and a new hub starts from the record.
    app->transitionTo("VHRooms", "VHLogin");
    // The fixture's pointer keeps the old hub object alive after it is unloaded, so its children
    // can still be looked at until enter() replaces it.
    ASSERT_TRUE(hub->isUnloaded);
    playerInfo("learn_points=9&");
    EXPECT_EQ(app->globalPlayerLearnPoints, 9);
    EXPECT_TRUE(hub->children().empty());
    enter();
    EXPECT_EQ(labelText("txtSkillPoints"), "9");
}

TEST_F(Entry, TheTournamentBannerOpensOnceAndGoesWithTheTournament) {
    app->setTournamentId("M1", false, 12, std::nullopt, false);
    enter();
    auto banner = app->getPreviousVHScreen("VHMatchPop");
    ASSERT_TRUE(banner);
    EXPECT_FLOAT_EQ(banner->y(), -app->scaleVNumber(5));
    hub->checkTournamentBallon();
    // Compares the objects themselves: a banner closed and opened again would be a different one.
    EXPECT_EQ(app->getPreviousVHScreen("VHMatchPop"), banner) << "a second check changes nothing";
    app->unsetTournamentId();
    hub->checkTournamentBallon();
    EXPECT_FALSE(app->getPreviousVHScreen("VHMatchPop"));
    EXPECT_TRUE(app->getPreviousVHScreen("VHChatBallon"));
    app->transitionTo("VHRooms", "VHLogin");
    EXPECT_FALSE(app->getPreviousVHScreen("VHChatBallon")) << "the balloon goes with the hub";
}

// The return-to flags in every combination at levels 2 and 3, with a
// mission done and news pending: what the entry reopens, the mission notice
// it shows, and whether the player information opens the news.
TEST_F(Entry, TheReturnToFlagsReopenAboveLevelTwoAndAreAlwaysCleared) {
    for (int level : {2, 3}) {
        // Each bit is one flag. For example, 5 is binary 101: chat and duels without tournaments.
        // At level 3 that reopens the chat alone.
        for (int bits = 0; bits < 8; ++bits) {
            const bool chat = bits & 1;
            const bool tournaments = bits & 2;
            const bool duels = bits & 4;
            SCOPED_TRACE("level " + std::to_string(level) + " chat " + std::to_string(chat) +
                         " tournaments " + std::to_string(tournaments) + " duels " +
                         std::to_string(duels));
            // One client serves all sixteen passes, so the record, the flags, the pop-ups and the
            // log are set afresh before each entry.
            app->player().apply([&](PlayerRecord& r) {
                r.globalPlayerLevel = level;
                r.globalHasQuestDone = true;
            });
            app->newsPending = true;
            VHRooms::PARAM_showChat = chat;
            VHRooms::PARAM_showTournaments = tournaments;
            VHRooms::PARAM_showDuels = duels;
            app->unloadPreviousVHScreen("VHDuels");
            app->unloadPreviousVHScreen("VHMatches");
            app->unloadPreviousVHScreen("VHNews");
            app->unloadPreviousVHScreen("VHDialogInfo");
            log->clear();
            enter();
            const bool above = level > 2;
            const bool expectChat = above && chat;
            const bool expectTournaments = above && tournaments;
            // Duels give way to either of the others, whereas chat and tournaments can reopen
            // together.
            const bool expectDuels = above && duels && !chat && !tournaments;
            EXPECT_EQ(hub->reopenedChat, expectChat);
            EXPECT_EQ(std::count(log->begin(), log->end(), "VHChat.notifyChatState(true)"),
                      expectChat ? 1 : 0);
            EXPECT_EQ(opened("VHMatches"), expectTournaments);
            EXPECT_EQ(opened("VHDuels"), expectDuels);
            EXPECT_FALSE(VHRooms::PARAM_showChat);
            EXPECT_FALSE(VHRooms::PARAM_showTournaments);
            EXPECT_FALSE(VHRooms::PARAM_showDuels);
            const bool reopened = expectChat || expectTournaments || expectDuels;
            // The notice appears only if nothing was reopened. Otherwise the mission flag stays
            // set and the notice waits.
            const bool mission = above && !reopened;
            EXPECT_EQ(infoText().has_value(), mission);
            EXPECT_EQ(app->globalHasQuestDone, !mission);
            playerInfo();
            // Reopened tournaments alone don't hold the news back: with bits at 2 and level 3, the
            // mission waits but the news open.
            EXPECT_EQ(opened("VHNews"), above && !expectChat && !expectDuels);
            app->player().apply([&](PlayerRecord& r) { r.globalHasQuestDone = false; });
            if (app->getPreviousVHScreen("VHChat")) app->hiddeChat();
        }
    }
}

TEST_F(Entry, AMissionWaitingWhileAListReopensShowsWhenThePopUpCloses) {
    app->player().apply([&](PlayerRecord& r) { r.globalHasQuestDone = true; });
    VHRooms::PARAM_showDuels = true;
    enter();
    EXPECT_TRUE(opened("VHDuels"));
    EXPECT_FALSE(infoText());
    // The call a linked pop-up makes on the hub when it closes; this is what lets the waiting
    // notice through.
    hub->subWindowClosed();
    EXPECT_EQ(infoText(), inDialog(VHLocale::getNlsString("MSG_NEW_MISSION_COMPLETED")));
    EXPECT_FALSE(app->globalHasQuestDone);
}

TEST_F(Entry, NewsPendingShowsTheBalloonUntilTheNewsOpen) {
    app->newsPending = true;
    app->player().apply([&](PlayerRecord& r) { r.globalPlayerLevel = 2; });
    enter();
    EXPECT_TRUE(shown("newsBackground"));
    EXPECT_EQ(labelText("newsNumber"), "1");
    press("btnNews");
    EXPECT_TRUE(opened("VHNews"));
    // The balloon and its number must be gone from the hub, not merely hidden.
    EXPECT_FALSE(hub->childByName("newsBackground"));
    EXPECT_FALSE(hub->childByName("newsNumber"));
}

// The hub left open with its animations running for 10,000 frames: the
// display objects of both layers, what the renderer is handed and what
// the GPU holds in the later half are no more than in the earlier, and
// nothing more is uploaded once it stands.
TEST_F(Entry, TheOpenHubHoldsNoMoreAsTheFramesGoOn) {
    app->newsPending = true;
    ASSERT_TRUE(enter());
    playerInfo();
    // Lets the entry settle first, so that its own loading doesn't raise the counts of the earlier
    // half.
    runFrames(100);
    const int frames = 10000;
    Extremes earlier{false, std::nullopt}, later{false, std::nullopt};
    // Frames 0 to 4999 go to the earlier half and 5000 to 9999 to the later one. A slow leak would
    // show as a higher extreme in the later half.
    for (int f = 0; f < frames; ++f) {
        runFrames(1);
        (f < frames / 2 ? earlier : later).see(heldCounts());
    }
    expectNoMore(later, earlier, "the open hub");
    EXPECT_EQ(later.seen->uploads, earlier.seen->uploads);
    // Had another hub taken its place on the way, the two halves would not describe the same
    // screen.
    EXPECT_EQ(app->getPreviousVHScreen("VHRooms"), hub) << "the hub is still the one shown";
}

}  // namespace
}  // namespace vh::test
