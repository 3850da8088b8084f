/*
 * Checks the character sheet message by message: each test feeds chosen replies and looks at the
 * requests sent, the labels, the bar lengths and the calls made to the opener. A typical test
 * opens the sheet over a recording opener, answers the profile, then the friendship and the
 * statistics, and only then clicks. Reading the sent requests also empties their list, so a bare
 * read throws away what came before, and each later check sees only new ones. The pure rules for
 * texts, bars, icons and pages are tested directly, without a client.
 */
#include "SheetFixture.h"
#include "core/ReplyWait.h"
#include "screens/common/KingdomInvitation.h"
#include "screens/progress/SheetRules.h"

namespace vh::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Who opens the sheet, what it is told and what it hears back: each opener
// gets the packages the sheet does not read while it listens, and its own
// call when the sheet closes, in the order they lie from the hub up.
TEST_F(Sheet, EachOpenerIsLinkedByItsKindAndCalledBackInOrder) {
    struct Case {
        const char* what;
        const char* opener;
        // The GPU screen the chat lies over.
        const char* under;
        // Both lists are compared whole and in order with the call log, so an extra call fails as
        // well as a missing one.
        std::vector<std::string> forwarded;
        std::vector<std::string> closed;
    };
    // The own kingdom and the friends list are called when the sheet closes, but get no packages
    // while it is open. The chat over another screen passes both on to that screen, with the chat
    // first.
    const Case cases[] = {
        {"hub",
         "VHRooms",
         nullptr,
         {"VHRooms.dataReceived(message.rhasnew)"},
         {"VHRooms.subWindowClosed"}},
        {"rankings",
         "VHTops",
         nullptr,
         {"VHTops.dataReceived(message.rhasnew)"},
         {"VHTops.playerInfoClosed"}},
        {"duel",
         "VHDuelEx",
         nullptr,
         {"VHDuelEx.dataReceived(message.rhasnew)"},
         {"VHDuelEx.playerInfoClosed"}},
        {"own kingdom", "VHKingdom", nullptr, {}, {"VHKingdom.playerInfoClosed"}},
        {"friends", "VHFriends", nullptr, {}, {"VHFriends.playerInfoClosed"}},
        {"chat",
         "VHChat",
         nullptr,
         {"VHChat.dataReceived(message.rhasnew)"},
         {"VHChat.playerInfoClosed"}},
        {"chat over the duel",
         "VHChat",
         "VHDuelEx",
         {"VHChat.dataReceived(message.rhasnew)", "VHDuelEx.dataReceived(message.rhasnew)"},
         {"VHChat.playerInfoClosed", "VHDuelEx.playerInfoClosed"}},
        {"chat over the bracket",
         "VHChat",
         "VHMachViewEx",
         {"VHChat.dataReceived(message.rhasnew)", "VHMachViewEx.dataReceived(message.rhasnew)"},
         {"VHChat.playerInfoClosed", "VHMachViewEx.subWindowClosed"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::shared_ptr<ScreenBase> under = c.under ? opener(c.under) : nullptr;
        auto by = opener(c.opener);
        // The link has to be set before the sheet opens, since through it the sheet's calls reach
        // the screen under the chat.
        if (under) std::dynamic_pointer_cast<ChatPanel>(by)->parentVHScreenEx = under;
        // The listener expected after closing: the screen under the chat if there is one,
        // otherwise the opener. A chat alone never became the listener, so null skips that check.
        const auto before = c.under ? under : (std::string(c.opener) == "VHChat" ? nullptr : by);
        ASSERT_TRUE(open(*by, "Bob"));
        EXPECT_THAT(sentRequests(), ElementsAre("player.getplayerinfo nick=Bob"));
        EXPECT_EQ(app->getActualListener(), sheet);
        event("message.rhasnew", "hasnew=1&");
        // The sheet's own rules reach nobody when they come unasked.
        answer("player.getplayerstats", "rc=true&nick=Bob&wins=9&");
        EXPECT_EQ(*log, c.forwarded);
        EXPECT_EQ(sheet->childByName("pj_winsText"), nullptr);
        log->clear();
        press("btnClose");
        EXPECT_EQ(*log, c.closed);
        EXPECT_TRUE(sheet->isUnloaded);
        EXPECT_EQ(find("VHPJView"), nullptr);
        // The screen that listened before the sheet listens again, also when
        // its opener (the chat) does not take it back itself.
        const auto listener =
            app->getActualListener() ? app->getActualListener() : app->getActualListenerEx();
        if (before) {
            EXPECT_EQ(listener, before);
        }
        // The log is emptied before and after unloading, because the next case compares it whole
        // and leftover calls would show up there.
        log->clear();
        app->unloadPreviousVHScreen(c.opener);
        if (c.under) app->unloadPreviousVHScreenEx(c.under);
        app->unloadPreviousVHScreenEx("VHDuelEx");
        app->unloadPreviousVHScreenEx("VHMachViewEx");
        log->clear();
    }
}

TEST_F(Sheet, TheChatOverTheHubGivesTheListenerBackToTheHub) {
    hub = opener("VHRooms");
    // The fixture does not make the chat the listener, so the hub still is when the sheet opens
    // over it. That is the listener the sheet has to give back.
    auto chat = opener("VHChat");
    open(*chat, "Bob");
    press("btnClose");
    EXPECT_THAT(*log, ElementsAre("VHChat.playerInfoClosed"));
    EXPECT_EQ(app->getActualListener(), hub);
}

TEST_F(Sheet, AnUnknownNickShowsItsDialogOverTheOpenerWhichIsCalledBackAtOnce) {
    openFromHub("Nobody");
    // The refusal closes the sheet without a click, and the opener hears of it just as after the
    // close button. The opener's call comes even though the profile was never drawn.
    answer("player.getplayerinfo", "rc=false&error=ERROR_PLAYER_NOTEXISTS&");
    EXPECT_THAT(*log, ElementsAre("VHRooms.subWindowClosed"));
    EXPECT_TRUE(sheet->isUnloaded);
    EXPECT_EQ(infoText(), inDialog(app->getNlsString("PLAYER_NOT_EXISTS")));
    // A nick no request can carry is not asked for at all.
    sentRequests();
    log->clear();
    // The nick holds "&" and "=", which separate parameters in a request. The sheet is opened
    // directly here because the fixture's open clears the log, and the call to the hub already
    // happens during opening.
    sheet = std::dynamic_pointer_cast<VHPJView>(openCharacterSheet(*app, *hub, "a&b=c"));
    EXPECT_THAT(sentRequests(), IsEmpty());
    EXPECT_TRUE(sheet->isUnloaded);
    EXPECT_THAT(*log, ElementsAre("VHRooms.subWindowClosed"));
}

// What the profile and the friendship answers offer, by whom the sheet
// shows and the viewer's kingdom.
TEST_F(Sheet, OffersFriendshipAndInvitationByWhoIsShown) {
    struct Case {
        const char* what;
        std::string nick;
        std::optional<std::string> myKingdom;
        std::string profile;
        // None: no friendship request is sent.
        std::optional<std::string> friendship;
        std::string title;
        bool addFriend;
        bool invite;
        bool tops;
        bool missions;
    };
    // An empty friendship reply means a stranger and "exists=1" a friend. The invite needs a
    // viewer with a kingdom and a player who is not in that same one; a player without any can be
    // invited. TRAINERVH2 gets a plain title and no offers at all, while xTRAINy keeps its nick
    // and the rankings but gets neither friendship nor invitation. Roles 8, 16 and 32 put a title
    // before the nick; 0, 5 and null put none.
    const Case cases[] = {
        {"own", "Ann", "K7", "clan_id=K7&clan=Oak&clan_role=32&", std::nullopt, "Emperor Ann",
         false, false, true, true},
        {"friend of another kingdom", "Bob", "K7", "clan_id=K9&clan=Elm&clan_role=8&", "exists=1&",
         "Noble Bob", false, true, true, false},
        {"stranger of no kingdom", "Bob", "K7", "clan_role=0&", "", "Bob", true, true, true, false},
        {"same kingdom", "Bob", "K7", "clan_id=K7&clan_role=16&", "", "Counselor Bob", true, false,
         true, false},
        {"viewer without a kingdom", "Bob", std::nullopt, "clan_id=K9&", "", "Bob", true, false,
         true, false},
        {"trainer", "TRAINERVH2", "K7", "", std::nullopt, "Trainer", false, false, false, false},
        {"TRAIN inside", "xTRAINy", "K7", "clan_role=null&", std::nullopt, "xTRAINy", false, false,
         true, false},
        {"unknown role", "Bob", "K7", "clan_id=K9&clan_role=5&", "exists=1&", "Bob", false, true,
         true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The client lives through all the cases, so the kingdom is set each time. Otherwise the
        // case without one would carry over into those after it.
        app->player().apply([&](PlayerRecord& r) { r.globalKingdomId = c.myKingdom; });
        openFromHub(c.nick);
        sentRequests();
        profile(c.profile);
        // Read once into a list, because a second read would come back empty and both counts are
        // needed.
        const auto sent = rulesSent();
        EXPECT_EQ(count(sent, "player.isfriend"), c.friendship ? 1u : 0u);
        EXPECT_EQ(count(sent, "player.getplayerstats"), 1u);
        if (c.friendship) answer("player.isfriend", "rc=true&" + *c.friendship);
        stats();
        EXPECT_EQ(text("titleLabel"), c.title);
        EXPECT_EQ(shown("pj_btnAddFriend"), c.addFriend);
        EXPECT_EQ(shown("pj_txtAddFriend"), c.addFriend);
        EXPECT_EQ(shown("pj_btnInviteClan"), c.invite);
        EXPECT_EQ(shown("btnTops"), c.tops);
        EXPECT_EQ(shown("btnMissions"), c.missions);
        // With both offers shown, the invitation stands to the left of the friendship button.
        if (c.addFriend && c.invite) {
            EXPECT_LT(sheet->childByName("pj_btnInviteClan")->x(),
                      sheet->childByName("pj_btnAddFriend")->x());
        }
        if (!c.invite) {
            EXPECT_EQ(sheet->childByName("btnInviteClan"), nullptr);
        }
        press("btnClose");
        app->unloadPreviousVHScreen("VHRooms");
    }
}

TEST_F(Sheet, AddFriendAndInviteAreSentOnceAndNeverComeBack) {
    openFromHub("Bob");
    profile("clan_id=K9&");
    answer("player.isfriend", "rc=true&");
    stats();
    sentRequests();
    // The button goes away with the click, before any answer, so a second request cannot be sent.
    press("pj_btnAddFriend");
    EXPECT_THAT(sentRequests(), ElementsAre("player.addfriend taggedplayer=Bob"));
    EXPECT_EQ(sheet->childByName("pj_btnAddFriend"), nullptr);
    press("pj_btnInviteClan");
    EXPECT_THAT(sentRequests(), ElementsAre("clan.rsendinvitation clanid=K7&nickinvited=Bob"));
    EXPECT_EQ(sheet->childByName("pj_btnInviteClan"), nullptr);
    // A friendship that succeeds shows no dialog, while the invitation's answer always brings one
    // in these tests, here with the reason for its refusal.
    answer("player.addfriend", "rc=true&");
    EXPECT_EQ(infoText(), std::nullopt);
    answer("clan.rsendinvitation", "rc=false&error=ERROR_OBJECT_ALREADY_SET&");
    EXPECT_EQ(infoText(), inDialog(app->getNlsString("INVITATION_ALREADY_SENT")));
    press("VHDialogInfo");
    // Rankings and back: the offers used stay gone.
    press("btnTops");
    press("btnBack");
    EXPECT_EQ(sheet->childByName("pj_btnAddFriend"), nullptr);
    EXPECT_TRUE(shown("pj_winsText"));
}

TEST(InvitationReply, KnownRefusalsHaveTheirTextsAndOthersTheirCode) {
    const struct {
        const char* reply;
        const char* key;
    } cases[] = {
        {"rc=true&", "INVITATION_SENT_SUCCESAFULY"},
        {"rc=false&error=ERROR_OBJECT_ALREADY_SET&", "INVITATION_ALREADY_SENT"},
        {"rc=false&error=ERROR_OBJECT_ALREADY_EXISTS&", "PLAYER_IS_ALREADY_IN_THIS_KINGDOM"},
        {"rc=false&error=ERROR_OPERATION_NOT_PERMITED&", "INVITATIONS_NOT_ALLOWED"},
        {"rc=false&error=ERROR_ODD&", "ERROR_ODD"},
    };
    // An error without a text of its own comes back as its code, as ERROR_ODD does, so the dialog
    // still has something to show.
    for (const auto& c : cases) {
        const APIPackage p(std::string("rc,clan.rsendinvitation,0,0,\"") + c.reply + "\"");
        EXPECT_EQ(parts::invitationReplyKey(p), c.key) << c.reply;
    }
    // No request is built for a nick that would break the parameters, nor for an empty kingdom.
    EXPECT_FALSE(parts::invitationRequest("K7", "a&b"));
    EXPECT_FALSE(parts::invitationRequest("", "Bob"));
}

// The duel counts as the captions write them and the bars draw them.
TEST_F(Sheet, DrawsTheDuelStatisticsAndTheExperience) {
    struct Case {
        const char* what;
        std::string counts;
        std::string duels;
        std::string wins;
        std::string defeats;
        // The fills are lengths in design units: both duel bars are 120 long at most and the
        // experience bar 200.
        float winsFill;
        float defeatsFill;
        float xpFill;
    };
    // First case: surrenders count as defeats, so 1 + 1 = 2 defeats in 5 duels. The ratio is 3 / 2
    // = 1.50, the wins fill 3 / 5 of 120 = 72, the defeats 2 / 5 = 48. The experience is halfway
    // from 100 to 200, so 100 of 200. Without defeats the ratio is the number of wins. Of 2.9 only
    // 2 counts, while "x" and -3 count as 0. Experience outside its level is held to an empty or a
    // full bar, and a level of no width is full.
    const Case cases[] = {
        {"three wins, a loss, a surrender",
         "wins=3&losses=1&surrenders=1&xp=150&xp_beginlevel=100&xp_finallevel=200&",
         "Duels: 5 (Ratio: 1.50)", "Wins: 3 (60%)", "Defeats: 2 (40%)", 72, 48, 100},
        {"no duels", "xp=100&xp_beginlevel=100&xp_finallevel=200&", "Duels: 0 (Ratio: 0)",
         "Wins: 0 (0%)", "Defeats: 0 (0%)", 0, 0, 0},
        {"no defeats", "wins=4&xp=5&xp_beginlevel=5&xp_finallevel=5&", "Duels: 4 (Ratio: 4.00)",
         "Wins: 4 (100%)", "Defeats: 0 (0%)", 120, 0, 200},
        {"counts with fractions and junk",
         "wins=2.9&losses=x&surrenders=-3&xp=900&xp_beginlevel=100&xp_finallevel=200&",
         "Duels: 2 (Ratio: 2.00)", "Wins: 2 (100%)", "Defeats: 0 (0%)", 120, 0, 200},
        {"experience below its level", "wins=1&losses=1&xp=10&xp_beginlevel=100&xp_finallevel=200&",
         "Duels: 2 (Ratio: 1.00)", "Wins: 1 (50%)", "Defeats: 1 (50%)", 60, 60, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        openFromHub("Bob");
        profile();
        answer("player.getplayerstats", "rc=true&nick=Bob&" + c.counts + "xp_next4level=50&");
        EXPECT_EQ(text("pj_duelsText"), c.duels);
        EXPECT_EQ(text("pj_winsText"), c.wins);
        EXPECT_EQ(text("pj_defeatsText"), c.defeats);
        // The caption takes the server's own number. In the second case 100 points are missing by
        // the level's limits, yet it still says 50.
        EXPECT_EQ(text("pj_xpText"), "To next level: +50 XP");
        EXPECT_NEAR(fill("pj_duelsFill"), 120, 0.01);
        EXPECT_NEAR(fill("pj_winsFill"), c.winsFill, 0.01);
        EXPECT_NEAR(fill("pj_defeatsFill"), c.defeatsFill, 0.01);
        EXPECT_NEAR(fill("pj_xpFill"), c.xpFill, 0.01);
        EXPECT_NEAR(fill("pj_xpBack"), 200, 0.01);
        press("btnClose");
        app->unloadPreviousVHScreen("VHRooms");
    }
}

TEST_F(Sheet, ShowsTheProfileOfTheNickAskedForOnly) {
    // The hub's own refresh, about the player, sent before the sheet opened,
    // is not this sheet's.
    hub = opener("VHRooms");
    // Sent before the sheet exists, so the first profile answer below belongs to this request and
    // not to the sheet's.
    app->sendRequest("player.getplayerinfo", "getboards=1&getcardbacks=1");
    open(*hub, "Bob");
    answer("player.getplayerinfo", "rc=true&nick=Ann&level=3&");
    EXPECT_EQ(sheet->childByName("pj_level"), nullptr);
    // The kingdom's name holds markup on purpose: it must appear as plain characters and not as
    // bold text.
    profile("clan=<b>Elm</b>&");
    EXPECT_EQ(text("pj_level"), "Level 7");
    EXPECT_EQ(text("pj_kingdom"), "Kingdom: <b>Elm</b>");
    EXPECT_EQ(text("pj_age"), "12 days old");
    // The sheet did ask for statistics, but the nick in this reply is not the one it shows, so
    // nothing is drawn.
    answer("player.getplayerstats", "rc=true&nick=Ann&wins=9&");
    EXPECT_EQ(sheet->childByName("pj_winsText"), nullptr);
}

TEST(SheetRules, RankingFillsItsTrackByPlace) {
    // The bar shows the share of places behind the player: 10 of 40 gives 30 / 40 = 75. The first
    // place is full whatever the total, so 1 of 500 is 100 and not 99.8. A place or total of zero
    // gives an empty bar. Results outside the range are held to it: 80 of 40 would be -100 and
    // gives 0, and -5 of 40 would be 112.5 and gives 100.
    const struct {
        int64_t pos, cnt;
        double fill;
    } cases[] = {{1, 1, 100}, {1, 500, 100}, {10, 40, 75}, {40, 40, 0},
                 {0, 0, 0},   {5, 0, 0},     {80, 40, 0},  {-5, 40, 100}};
    for (const auto& c : cases) {
        EXPECT_DOUBLE_EQ(progress::rankingFill(c.pos, c.cnt), c.fill) << c.pos << "/" << c.cnt;
    }
}

TEST_F(Sheet, AsksTheTwelveRankingsAndDrawsEachReplyInItsRow) {
    openFromHub("Bob");
    profile();
    stats();
    sentRequests();
    press("btnTops");
    // The six current tables are asked for first, then the same six over all seasons, with season
    // 0 and "_T" after the code. The whole list is compared, so the order counts too.
    std::vector<std::string> expected;
    for (const char* code : {"GLOBAL", "XP", "CONTROL_POINTS", "MATCH", "GOLD", "SP_DIVERSITY"}) {
        expected.push_back(std::string("top.rgetmypos player=Bob&season=current&top_code=") + code);
    }
    for (const char* code : {"GLOBAL", "XP", "CONTROL_POINTS", "MATCH", "GOLD", "SP_DIVERSITY"}) {
        expected.push_back(std::string("top.rgetmypos player=Bob&season=0&top_code=") + code +
                           "_T");
    }
    EXPECT_EQ(sentRequests(), expected);
    EXPECT_FALSE(shown("pj_winsText"));
    EXPECT_TRUE(shown("rank_name_GLOBAL_T"));
    EXPECT_TRUE(shown("btnBack"));
    EXPECT_FALSE(shown("btnTops"));
    // The replies come in another order than the requests, and the code in each one picks its row.
    // Place 10 of 40 fills 75 percent of a track of 130, which is 97.5. Zero points mean not
    // ranked, even with a place given.
    answer("top.rgetmypos", "rc=true&player=Bob&top_code=XP&points=5&pos=10&cnt=40&");
    answer("top.rgetmypos", "rc=true&player=Bob&top_code=GLOBAL&points=0&pos=3&cnt=40&");
    answer("top.rgetmypos", "rc=true&player=Bob&top_code=GOLD_T&points=9&pos=1&cnt=1&");
    answer("top.rgetmypos", "rc=true&player=Bob&top_code=MATCH&points=9&pos=4&cnt=0&");
    // Another player's place is not Bob's.
    answer("top.rgetmypos", "rc=true&player=Ann&top_code=XP_T&points=9&pos=1&cnt=1&");
    EXPECT_EQ(text("rank_pos_XP"), "Position 10 of 40");
    EXPECT_NEAR(fill("rank_XPFill"), 97.5, 0.01);
    EXPECT_EQ(text("rank_pos_GLOBAL"), app->getNlsString("NOT_RANKED"));
    EXPECT_NEAR(fill("rank_GLOBALFill"), 0, 0.01);
    EXPECT_NEAR(fill("rank_GOLD_TFill"), 130, 0.01);
    EXPECT_NEAR(fill("rank_MATCHFill"), 0, 0.01);
    // The row was asked for and stays empty, because the only reply with its code was about Ann.
    EXPECT_EQ(text("rank_pos_XP_T"), "");
    press("btnBack");
    EXPECT_TRUE(shown("pj_winsText"));
    EXPECT_FALSE(shown("rank_name_GLOBAL"));
    EXPECT_TRUE(shown("btnTops"));
}

// The missions of the own sheet, a page of five rows.
std::string missionRow(const std::string& code, const std::string& done = "0",
                       const std::string& count = "2", const std::string& gold = "50",
                       const std::string& xp = "0", const std::string& card = "") {
    // The columns are joined by "|" and split again by the fixture's collection, so a value may
    // hold a comma itself. The target is always 5.
    return code + "|" + done + "|" + count + "|5|" + gold + "|" + xp + "|" + card;
}
std::vector<std::string> missions(int n) {
    std::vector<std::string> rows;
    for (int i = 0; i < n; ++i) rows.push_back(missionRow("QUEST-VH-M" + std::to_string(i)));
    return rows;
}

TEST_F(Sheet, MissionsPageByFiveAndClearTheHubsNotice) {
    struct Case {
        int rows;
        std::vector<size_t> pages;
    };
    // The first number is the page shown at once, the others follow one press to the right each.
    // Six rows give 5, then 1, and a further press stays on that last page. With exactly five rows
    // there is no second page.
    const Case cases[] = {{0, {0, 0}}, {5, {5, 5}}, {6, {5, 1, 1}}, {10, {5, 5, 5}}};
    ownSheetShown();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rows);
        // Set again for each case because opening the missions clears it, and the check below
        // would otherwise pass without that.
        app->player().apply([](PlayerRecord& r) { r.globalHasQuestDone = true; });
        press("btnMissions");
        EXPECT_FALSE(app->globalHasQuestDone);
        EXPECT_THAT(sentRequests(), ElementsAre("player.getplayerquests vh=1"));
        collection("player.getplayerquests", missions(c.rows));
        EXPECT_TRUE(shown("quest.scrollR"));
        EXPECT_TRUE(shown("quest.scrollL"));
        // The codes are those of the page on show, not of the whole list.
        EXPECT_EQ(sheet->questCodes.size(), c.pages[0]);
        for (size_t i = 1; i < c.pages.size(); ++i) {
            press("quest.scrollR");
            EXPECT_EQ(sheet->questCodes.size(), c.pages[i]);
        }
        // One press too many from the second page: the index must stop at 0 and, being unsigned,
        // must not wrap round.
        press("quest.scrollL");
        press("quest.scrollL");
        EXPECT_EQ(sheet->questIdx, 0u);
        press("btnBack");
    }
}

TEST_F(Sheet, MissionRowsShowTheirRewardStatusAndButton) {
    ownSheetShown();
    press("btnMissions");
    sentRequests();
    // The rows cover a finished mission, a social one, one paid in experience, one paid with a
    // card whose code holds a comma, and one with empty rewards. A count of -1 means that there is
    // no counter: row 2 says only that it is in progress, while row 3 adds 3 of its target 5.
    collection("player.getplayerquests",
               {missionRow("QUEST-VH-MAIN", "1"), missionRow("QUEST-VH-FB-LIKE"),
                missionRow("QUEST-VH-KILL-TRAINER10", "0", "-1", "0", "40"),
                missionRow("QUEST-VH-MATCH-JOIN", "0", "3", "0", "0", "C,1"),
                missionRow("QUEST-VH-ODD", "0", "1", "", "")});
    EXPECT_EQ(text("quest.title0"), app->getNlsString("QUEST-VH-MAIN"));
    EXPECT_EQ(text("quest.prize0"), "Prize: 50 " + app->getNlsString("GOLD_COINS"));
    EXPECT_EQ(text("quest.status0"), app->getNlsString("COMPLETED"));
    EXPECT_TRUE(shown("quest.btnGet0"));
    EXPECT_FALSE(shown("quest.btnGo0"));
    // An open social mission has a button to its page in place of a status.
    EXPECT_FALSE(shown("quest.status1"));
    EXPECT_TRUE(shown("quest.btnGo1"));
    EXPECT_FALSE(shown("quest.btnGet1"));
    EXPECT_EQ(text("quest.prize2"), "Prize: 40 " + app->getNlsString("XP"));
    EXPECT_EQ(text("quest.status2"), app->getNlsString("IN_PROGRESS"));
    EXPECT_EQ(text("quest.status3"), app->getNlsString("IN_PROGRESS") + "\n(3/5)");
    // A card the catalogue lacks is named as its default definition.
    EXPECT_THAT(text("quest.prize3"), ::testing::StartsWith("Prize: "));
    EXPECT_TRUE(shown("quest.icon0"));
    EXPECT_TRUE(shown("quest.rule3"));
    // The rules lie between the rows, so five rows have four and the last one has none below it.
    EXPECT_EQ(sheet->childByName("quest.rule4"), nullptr);
    // The icon follows from the kind of mission in the code. Trainer and campaign missions share
    // one, and a code of no known kind gets the general picture.
    EXPECT_EQ(progress::missionIcon("QUEST-VH-KILL-TRAINER10"), "ext/q_questcombat.png");
    EXPECT_EQ(progress::missionIcon("QUEST-VH-CAMPAIGN-STEP1"), "ext/q_questcombat.png");
    EXPECT_EQ(progress::missionIcon("QUEST-VH-MATCH-JOIN"), "ext/q_questournament.png");
    EXPECT_EQ(progress::missionIcon("QUEST-VH-FB-SHARE"), "ext/q_facebook.png");
    EXPECT_EQ(progress::missionIcon("QUEST-VH-MAIN"), "ext/q_questgeneric.png");
}

TEST_F(Sheet, ARewardIsPaidOnceAndTheListStartsAgain) {
    struct Case {
        const char* what;
        std::string reply;
        std::optional<std::string> dialog;
    };
    // The cases run on one client, and its level carries over from one to the next. The first
    // reply repeats level 7, so no level is announced; the second raises it to 8. A refusal brings
    // no dialog.
    const Case cases[] = {
        {"same level", "rc=true&level=7&", "Mission completed! You have received your prize"},
        {"new level", "rc=true&level=8&",
         "Mission completed! You have received your prize.\nYou have reached level 8!"},
        {"refused", "rc=false&error=ERROR_WRONG_STATE&", std::nullopt},
    };
    // The own profile set the player's level: 7.
    ownSheetShown();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        press("btnMissions");
        collection("player.getplayerquests", {missionRow("QUEST-VH-MAIN", "1")});
        press("quest.scrollR");
        sentRequests();
        // Pressed twice before any answer: while the first request is open, the second press must
        // not ask for the same reward again.
        press("quest.btnGet0");
        press("quest.btnGet0");
        EXPECT_THAT(sentRequests(), ElementsAre("player.payquest quest_code=QUEST-VH-MAIN"));
        answer("player.payquest", c.reply);
        EXPECT_EQ(infoText(), c.dialog ? std::optional(inDialog(*c.dialog)) : std::nullopt);
        if (c.dialog) {
            // A paid reward changes both the player and the list, so both are asked for again. The
            // profile request has no parameters, hence the blank at its end.
            EXPECT_THAT(sentRequests(),
                        ElementsAre("player.getplayerinfo ", "player.getplayerquests vh=1"));
            // Seven missions come back and five are shown, so the new list begins at its first
            // page.
            collection("player.getplayerquests", missions(7));
            EXPECT_EQ(sheet->questCodes.size(), 5u);
            press("VHDialogInfo");
        } else {
            // After a refusal nothing is loaded again and the button stays, so the player can try
            // once more.
            EXPECT_THAT(sentRequests(), IsEmpty());
            EXPECT_TRUE(shown("quest.btnGet0"));
        }
        press("btnBack");
    }
}

TEST_F(Sheet, ARewardUnansweredWithinTheReplyWaitMayBeAskedAgain) {
    ownSheetShown();
    press("btnMissions");
    collection("player.getplayerquests", {missionRow("QUEST-VH-MAIN", "1")});
    sentRequests();
    press("quest.btnGet0");
    EXPECT_THAT(rulesSent(), ElementsAre("player.payquest"));
    // Just past the limit, so the wait has certainly run out. The sheet then reports the failed
    // connection and gives up this request.
    advance(kReplyWaitMs + 100);
    EXPECT_EQ(infoText(), inDialog(app->getNlsString("MSG_CONNECTION_ERROR_LONG")));
    press("VHDialogInfo");
    // The late answer pays nothing out and shows nothing.
    answer("player.payquest", "rc=true&level=9&");
    EXPECT_EQ(infoText(), std::nullopt);
    EXPECT_THAT(sentRequests(), IsEmpty());
    // The late answer must not have used up the reward on the screen: the button still works and
    // sends a new request.
    press("quest.btnGet0");
    EXPECT_THAT(rulesSent(), ElementsAre("player.payquest"));
}

TEST_F(Sheet, OnlyTheNewestMissionListIsDrawn) {
    ownSheetShown();
    press("btnMissions");
    press("btnBack");
    press("btnMissions");
    EXPECT_THAT(rulesSent(), ElementsAre("player.getplayerquests", "player.getplayerquests"));
    // Answers come in the order of the requests, so this list of three belongs to the first visit.
    // It is dropped though the missions are on show, and the second answer, with two rows, is
    // drawn.
    collection("player.getplayerquests", missions(3));
    EXPECT_THAT(sheet->questCodes, IsEmpty());
    collection("player.getplayerquests", missions(2));
    EXPECT_EQ(sheet->questCodes.size(), 2u);
}

TEST_F(Sheet, ASocialMissionOpensItsPageInThePlayersLanguageAfterTheDialog) {
    struct Case {
        const char* code;
        const char* language;
        const char* page;
    };
    // Spanish has its own pages, and any other language tested here gets the English one, as
    // French does. A social code of no known kind has no page.
    const Case cases[] = {
        {"QUEST-VH-FB-LIKE", "es", "jugar/missions/mission_facebook_like_es.html"},
        {"QUEST-VH-FB-LIKE", "en", "jugar/missions/mission_facebook_like_en.html"},
        {"QUEST-VH-FB-SHARE", "es", "jugar/missions/mission_facebook_share_es.html"},
        {"QUEST-VH-FB-SHARE", "fr", "jugar/missions/mission_facebook_share_en.html"},
        {"QUEST-VH-FB-OTHER", "es", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.code) + " " + c.language);
        const auto page = progress::missionPage("https://site.test", c.code, c.language);
        EXPECT_EQ(page, c.page ? std::optional(std::string("https://site.test/") + c.page)
                               : std::nullopt);
    }
    // Without a site address there is no page to open either.
    EXPECT_EQ(progress::missionPage("", "QUEST-VH-FB-LIKE", "en"), std::nullopt);

    ownSheetShown();
    // Changed for this client only; the fixture puts English back when the test ends.
    VHLocale::currentLanguage = "es";
    press("btnMissions");
    collection("player.getplayerquests", {missionRow("QUEST-VH-FB-LIKE")});
    sentRequests();
    press("quest.btnGo0");
    EXPECT_EQ(infoText(), inDialog(app->getNlsString("MSG_BROWER_WILLBEOPENED")));
    // Nothing is sent while the dialog is open. Closing it reports the mission, asks for the list
    // again and opens the page.
    EXPECT_THAT(sentRequests(), IsEmpty());
    press("VHDialogInfo");
    EXPECT_THAT(sentRequests(), ElementsAre("player.addquestdone quest_code=QUEST-VH-FB-LIKE",
                                            "player.getplayerquests vh=1"));
    // The site's address is set when the program is built. If it gives no page, the browser must
    // not have been called at all, so the check holds in both cases.
    const auto page = progress::missionPage(VH_WEBSITE_URL, "QUEST-VH-FB-LIKE", "es");
    EXPECT_EQ(browser->openedUrls(), page ? std::vector{*page} : std::vector<std::string>{});
    // The waiting mission is forgotten once handled, so closing some later dialog cannot open its
    // page again.
    EXPECT_EQ(sheet->questToOpenDeffered, std::nullopt);
}

TEST_F(Sheet, TheEmblemComesUnderTheKingdomAndNotAfterClosing) {
    openFromHub("Bob");
    profile("clan_id=K9&clan=Elm&");
    auto picture = std::make_shared<BitmapData>(4, 4);
    // The picture is handed over directly, with the kingdom's id from the profile, as a finished
    // load would do.
    sheet->imageLoaded(picture, "K9");
    EXPECT_TRUE(shown("pj_imageEmblem"));
    stats();
    // The emblem belongs to the profile view: it is hidden behind the rankings and comes back with
    // the profile, without being loaded again.
    press("btnTops");
    EXPECT_FALSE(shown("pj_imageEmblem"));
    press("btnBack");
    EXPECT_TRUE(shown("pj_imageEmblem"));
    press("btnClose");
    // Counted after closing, so a picture that arrives late may not add a child to a sheet already
    // unloaded.
    const size_t children = sheet->numChildren();
    sheet->imageLoaded(picture, "K9");
    EXPECT_EQ(sheet->numChildren(), children);
}

TEST_F(Sheet, HoldsNoMoreOverManyFrames) {
    ownSheetShown();
    // Ten missions make two full pages, so each round below replaces five rows with five others
    // and ends on the first page again.
    press("btnMissions");
    collection("player.getplayerquests", missions(10));
    // The first page gets its frames before the count, so what is loaded for it is not taken for
    // growth later.
    runFrames(30);
    const HeldCounts before = heldCounts();
    for (int i = 0; i < 20; ++i) {
        press("quest.scrollR");
        press("quest.scrollL");
        runFrames(20);
    }
    const HeldCounts after = heldCounts();
    // The counts must be equal and not merely close. A single object or texture kept per page turn
    // would add up to 40 over the twenty rounds.
    EXPECT_EQ(after.displayObjects, before.displayObjects);
    EXPECT_EQ(after.textures, before.textures);
}

}  // namespace
}  // namespace vh::test
