/*
 * Plays a member's time on the kingdom screen from opening to leaving. A test opens the screen
 * through the fixture, hands it replies to its clan requests, runs a frame, and reads back labels,
 * rows, buttons and outgoing requests. Reading sent() also empties it, so tests call it before a
 * step whose requests they compare exactly. The loops close the screen and call requests() at the
 * end of a case so that the next one starts with nothing pending.
 */
#include "KingdomFixture.h"
#include "core/ReplyWait.h"
#include "screens/kingdoms/KingdomInfo.h"

namespace vh::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Request lines as sent() gives them back: the command, a space, then the arguments. K1 is the
// kingdom openKingdom() puts the player into. Both lines are used again below, where a donation or
// a member action makes the screen ask anew.
constexpr const char* kInfo = "clan.rgetclaninfo clanid=K1";
constexpr const char* kMembers = "clan.rgetclanmembers clanid=K1";

// An empty member list is still an answer: it ends the loading state, and no members count as one
// page, so the label reads 1/1 and not 1/0.
TEST_F(Kingdoms, OpensWithItsThreeRequestsInOrderAndIsLoadingUntilTheMembersCome) {
    ASSERT_TRUE(openKingdom());
    EXPECT_THAT(sent(), ElementsAre(kInfo, "clan.rupdatelastaccessdate clanid=K1", kMembers));
    EXPECT_TRUE(shownIn(*kingdom, "loadingLabel"));
    EXPECT_FALSE(shownIn(*kingdom, "txtMembers"));
    rows("clan.rgetclanmembers", {});
    runFrames(1);
    EXPECT_FALSE(shownIn(*kingdom, "loadingLabel"));
    EXPECT_EQ(text(*kingdom, "pagesText"), " - Members - Page 1/1 -");
}

// A kingdom id that is not a plain token names nothing: nothing is asked.
TEST_F(Kingdoms, AKingdomIdThatIsNoPlainTokenIsNeverSent) {
    // Pasted into a request, this id would read clanid=K1&clanid=K2 and so bring an argument of
    // its own. It is set after joinKingdom() and before the transition, because the screen asks
    // for its data as it opens.
    joinKingdom(32);
    app->player().apply([&](vh::PlayerRecord& r) { r.globalKingdomId = "K1&clanid=K2"; });
    kingdom = std::dynamic_pointer_cast<VHKingdom>(app->transitionTo(std::nullopt, "VHKingdom"));
    ASSERT_TRUE(kingdom);
    EXPECT_THAT(sent(), IsEmpty());
}

// The page count is the members divided by five, rounded up: 5 gives 1, 6 and 10 give 2, 11 gives
// 3. The cases sit at the edges of a page, where a count off by one would show an empty page or
// hide a member.
TEST_F(Kingdoms, MembersFivePerPage) {
    struct Case {
        const char* what;
        int members;
        const char* firstPage;
        const char* label;
        // Serves for both arrows: with more than one page the right one shows on the first page
        // and the left one on the last; with a single page neither shows.
        bool right;
        const char* lastPage;
        const char* lastLabel;
    };
    const Case cases[] = {
        {"five", 5, "M0 M1 M2 M3 M4", " - Members - Page 1/1 -", false, "M0 M1 M2 M3 M4",
         " - Members - Page 1/1 -"},
        {"six", 6, "M0 M1 M2 M3 M4", " - Members - Page 1/2 -", true, "M5",
         " - Members - Page 2/2 -"},
        {"ten", 10, "M0 M1 M2 M3 M4", " - Members - Page 1/2 -", true, "M5 M6 M7 M8 M9",
         " - Members - Page 2/2 -"},
        {"eleven", 11, "M0 M1 M2 M3 M4", " - Members - Page 1/3 -", true, "M10",
         " - Members - Page 3/3 -"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(openKingdom());
        rows("clan.rgetclanmembers", members(c.members));
        runFrames(1);
        EXPECT_EQ(shownIds(kingdom->duels), c.firstPage);
        EXPECT_EQ(text(*kingdom, "pagesText"), c.label);
        EXPECT_EQ(shownIn(*kingdom, "scrollerDownR"), c.right);
        EXPECT_FALSE(shownIn(*kingdom, "scrollerDownL"));
        while (shownIn(*kingdom, "scrollerDownR")) press(kingdom->childByName("scrollerDownR"));
        // The loop above ends because the right arrow hides on the last page. With eleven members
        // it is pressed twice, moving from M0 to M5 to M10, which stands there alone.
        EXPECT_EQ(shownIds(kingdom->duels), c.lastPage);
        EXPECT_EQ(text(*kingdom, "pagesText"), c.lastLabel);
        EXPECT_EQ(shownIn(*kingdom, "scrollerDownL"), c.right);
        kingdom->btnCloseClicked();
        requests();
    }
}

// A nick listed twice shows once as it first came; of two reloads answered
// one after the other only the later fills the list, each member once.
TEST_F(Kingdoms, ANickComesOnceWithItsFirstRow) {
    ASSERT_TRUE(openKingdom());
    // member() takes the nick, the role code, the minutes since the member was seen and the level.
    // Bo comes first as a counselor (16) of level 31 and later as a noble (8) of level 2.
    rows("clan.rgetclanmembers",
         {member("Bo", "16", "0", "31"), member("Cy"), member("Bo", "8", "0", "2")});
    runFrames(1);
    EXPECT_EQ(shownIds(kingdom->duels), "Bo Cy");
    // Bo's second row must not reach the counts either: one counselor is Bo, one noble is Cy,
    // whose role is left at the default. Counting rows instead of nicks would give two nobles.
    EXPECT_EQ(kingdom->princessCnt, 1);
    EXPECT_EQ(kingdom->soldierCnt, 1);
    EXPECT_EQ(text(*kingdom->duels[0], "txtName"), "Counselor Bo(31)");
    // The rows stay as they were until the reload: the second time the
    // other one is chosen.
    for (size_t i : {1u, 0u}) {
        // Each accepted promotion makes the screen ask for the members again, so after both rounds
        // two reloads are waiting for their answers.
        pressSlot(kingdom->duels[i]);
        press(kingdom->childByName("btnPromote"));
        answer("clan.rpromoteplayer", "rc=true");
        runFrames(1);
    }
    // Both answers arrive before the next frame. Had the first one left anything behind, Bo would
    // still show; had the rows been added up, Cy would count twice. In the later list Cy's first
    // row, as counselor, wins over the plain one, and Di is the noble.
    rows("clan.rgetclanmembers", {member("Bo"), member("Cy", "16")});
    rows("clan.rgetclanmembers", {member("Cy", "16"), member("Di"), member("Cy")});
    runFrames(1);
    EXPECT_EQ(shownIds(kingdom->duels), "Cy Di");
    EXPECT_EQ(kingdom->princessCnt, 1);
    EXPECT_EQ(kingdom->soldierCnt, 1);
}

// The counts leave the emperor out; each row tells its role, its time and
// whether it can be chosen: never the player's own row.
TEST_F(Kingdoms, RowsTellRolesTimesAndCounts) {
    ASSERT_TRUE(openKingdom());
    // Di has a role code and a time that mean nothing to the screen. The row is shown all the
    // same, without a role name and with "Now" as its time, and counts as neither counselor nor
    // noble.
    rows("clan.rgetclanmembers",
         {member("Rex", "32", "0", "40"), member("Ann", "16", "45", "9"), member("Bo", "16", "90"),
          member("Cy", "8", "3000"), member("Di", "99", "x")});
    runFrames(1);
    EXPECT_EQ(text(*kingdom, "txtMembers"), "Members: 2 Counselors - 1 Nobles");
    struct Row {
        const char* name;
        const char* time;
        bool selectable;
    };
    // Times are given in the largest unit that fits, rounded down: 90 minutes are 1 hour, 3000
    // minutes are 50 hours and so 2 days. Ann is the player, hence the one row without a select
    // button. Rows that name no level get 7 from member().
    const Row expected[] = {{"Emperor Rex(40)", "Now", true},
                            {"Counselor Ann(9)", "45 Min/s", false},
                            {"Counselor Bo(7)", "1 Hour/s", true},
                            {"Noble Cy(7)", "2 Day/s", true},
                            {"Di(7)", "Now", true}};
    for (size_t i = 0; i < 5; ++i) {
        SCOPED_TRACE(expected[i].name);
        EXPECT_EQ(text(*kingdom->duels[i], "txtName"), expected[i].name);
        EXPECT_EQ(text(*kingdom->duels[i], "txtTime"), expected[i].time);
        EXPECT_EQ(shownIn(*kingdom->duels[i], "btnSelect"), expected[i].selectable);
        // Di is included here, so an unknown role gets an icon too.
        EXPECT_TRUE(kingdom->duels[i]->childByName("roleIcon"));
    }
}

// The owner can be missing in three ways: no field, an empty field, or the word null as text. Each
// must read as no emperor, and the word must not appear as a name.
TEST_F(Kingdoms, TheInformationFillsTheLabelsAndTellsAKingdomWithoutEmperor) {
    struct Case {
        const char* what;
        std::string owner;
        const char* king;
    };
    const Case cases[] = {
        {"an emperor", "&owner=Rex", "Emperor: Rex"},
        {"absent", "", "Emperor: No Emperor"},
        {"empty", "&owner=", "Emperor: No Emperor"},
        {"null", "&owner=null", "Emperor: No Emperor"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(openKingdom());
        answer("clan.rgetclaninfo",
               "clan_name=North&gold=300&food=120&max_food=500&lumber=1&"
               "max_lumber=2&stone=3&max_stone=4&iron=5&max_iron=6" +
                   c.owner);
        runFrames(1);
        EXPECT_EQ(text(*kingdom, "txtKingdomName"), " - North - ");
        EXPECT_EQ(text(*kingdom, "txtGold"), "Gold: 300");
        EXPECT_EQ(text(*kingdom, "txtKing"), c.king);
        // The four resource labels follow the order food, lumber, stone, iron, each as amount and
        // maximum, so checking the first and the last catches a shift in between.
        EXPECT_EQ(text(*kingdom, "txtResource0"), "120/500");
        EXPECT_EQ(text(*kingdom, "txtResource3"), "5/6");
        // The information is also kept in KingdomSeam::lastInfo. It is asserted to hold a value
        // first, because the next line reads through it.
        ASSERT_TRUE(KingdomSeam::lastInfo->has_value());
        EXPECT_EQ((*KingdomSeam::lastInfo)->name, "North");
        kingdom->btnCloseClicked();
        requests();
    }
}

// Who sees which buttons once a member is chosen; Update only for the
// emperor who opened the screen.
TEST_F(Kingdoms, TheButtonsFollowTheRole) {
    struct Case {
        int role;
        bool actions;
    };
    for (const Case c : {Case{8, false}, Case{16, false}, Case{32, true}}) {
        SCOPED_TRACE(c.role);
        ASSERT_TRUE(openKingdom(c.role));
        // For other roles the Update button does not exist at all, while the buttons checked below
        // exist and are merely hidden.
        EXPECT_EQ(static_cast<bool>(kingdom->childByName("btnUpdate")), c.role == 32);
        rows("clan.rgetclanmembers", members(2));
        runFrames(1);
        // Without a chosen member none of these shows, not even for the emperor, since each acts
        // on the choice.
        for (const char* b : {"btnInfo", "btnUnselect", "btnPromote", "btnDemote", "btnBanish"}) {
            EXPECT_FALSE(shownIn(*kingdom, b)) << b;
        }
        pressSlot(kingdom->duels[1]);
        EXPECT_EQ(kingdom->lastIdSelected, "M1");
        EXPECT_TRUE(kingdom->duels[1]->isSelected);
        EXPECT_FALSE(shownIn(*kingdom->duels[1], "btnSelect"));
        EXPECT_TRUE(shownIn(*kingdom->duels[1], "selIcon"));
        EXPECT_TRUE(shownIn(*kingdom, "btnInfo"));
        EXPECT_TRUE(shownIn(*kingdom, "btnUnselect"));
        // Looking at a member and dropping the choice are open to every role tried here;
        // promoting, demoting and banishing are for role 32.
        for (const char* b : {"btnPromote", "btnDemote", "btnBanish"}) {
            EXPECT_EQ(shownIn(*kingdom, b), c.actions) << b;
        }
        press(kingdom->childByName("btnUnselect"));
        // Dropping the choice must empty the stored nick as well as hide the buttons, or a later
        // action would still have a member to act on.
        EXPECT_FALSE(kingdom->lastIdSelected);
        EXPECT_FALSE(shownIn(*kingdom, "btnInfo"));
        EXPECT_TRUE(shownIn(*kingdom->duels[1], "btnSelect"));
        kingdom->btnCloseClicked();
        requests();
    }
}

// The choice outlives the page: the actions stay and act for the member
// chosen, whose row shows chosen again on its page.
TEST_F(Kingdoms, TheChoiceOutlivesPaging) {
    ASSERT_TRUE(openKingdom());
    rows("clan.rgetclanmembers", members(7));
    runFrames(1);
    sent();
    // M2 is the third row of the first page. The second page holds just M5 and M6, so the action
    // there has to take its nick from lastIdSelected and not from a row on show.
    pressSlot(kingdom->duels[2]);
    press(kingdom->childByName("scrollerDownR"));
    EXPECT_EQ(shownIds(kingdom->duels), "M5 M6");
    EXPECT_TRUE(shownIn(*kingdom, "btnPromote"));
    press(kingdom->childByName("btnPromote"));
    EXPECT_THAT(sent(), ElementsAre("clan.rpromoteplayer clanid=K1&nickto=M2"));
    press(kingdom->childByName("scrollerDownL"));
    // The rows are filled anew on each page turn, so the chosen mark has to be worked out again
    // from the stored nick.
    EXPECT_TRUE(kingdom->duels[2]->isSelected);
    press(kingdom->childByName("btnInfo"));
    EXPECT_THAT(*log, ::testing::Contains("VHPJView.fetchInfo(M2)"));
}

// The three actions share one path: a single request, then on success the choice is dropped and
// the members are asked for again, while the page stays.
TEST_F(Kingdoms, MemberActionsSendOnceAndReloadOnTheSamePage) {
    struct Case {
        const char* button;
        const char* rule;
        const char* request;
    };
    // Whole request lines are compared because the nick's argument differs: excludenick for a
    // banishment, nickto for the other two.
    const Case cases[] = {
        {"btnPromote", "clan.rpromoteplayer", "clan.rpromoteplayer clanid=K1&nickto=M6"},
        {"btnDemote", "clan.rdemoteplayer", "clan.rdemoteplayer clanid=K1&nickto=M6"},
        {"btnBanish", "clan.rexcludeplayer", "clan.rexcludeplayer clanid=K1&excludenick=M6"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        ASSERT_TRUE(openKingdom());
        rows("clan.rgetclanmembers", members(7));
        runFrames(1);
        press(kingdom->childByName("scrollerDownR"));
        // On the second page the second row is M6, the nick each request in the table carries.
        pressSlot(kingdom->duels[1]);
        sent();
        press(kingdom->childByName(c.button));
        // A second tap while the first is unanswered sends nothing more.
        press(kingdom->childByName(c.button));
        EXPECT_THAT(sent(), ElementsAre(c.request));
        EXPECT_TRUE(shownIn(*kingdom, c.button));
        answer(c.rule, "rc=true");
        runFrames(1);
        EXPECT_THAT(sent(), ElementsAre(kMembers));
        EXPECT_FALSE(kingdom->lastIdSelected);
        EXPECT_FALSE(shownIn(*kingdom, "btnInfo"));
        // Until the reload is answered the old rows stay on show.
        EXPECT_EQ(shownIds(kingdom->duels), "M5 M6");
        // Six members instead of seven: M6 is gone, yet the second page still exists with M5. M0
        // comes back as a counselor, so the new totals of 1 and 5 can come only from the new list.
        std::vector<std::string> after = members(6);
        after[0] = member("M0", "16");
        rows("clan.rgetclanmembers", after);
        runFrames(1);
        // duelIdx is the place in the list of the first member shown, not the page number: 5
        // stands for the second page.
        EXPECT_EQ(kingdom->duelIdx, 5u);
        EXPECT_EQ(shownIds(kingdom->duels), "M5");
        EXPECT_EQ(text(*kingdom, "txtMembers"), "Members: 1 Counselors - 5 Nobles");
        kingdom->btnCloseClicked();
        requests();
    }
}

// Banishing the only member of the last page shows the page before, not an
// empty page past the last.
TEST_F(Kingdoms, BanishingTheLastPagesOnlyMemberShowsThePageBefore) {
    // M5 is alone on the second page, which starts at place 5. After the reload the list holds
    // places 0 to 4, so staying at 5 would show nothing; the screen has to step back to 0.
    ASSERT_TRUE(openKingdom());
    rows("clan.rgetclanmembers", members(6));
    runFrames(1);
    press(kingdom->childByName("scrollerDownR"));
    pressSlot(kingdom->duels[0]);
    press(kingdom->childByName("btnBanish"));
    answer("clan.rexcludeplayer", "rc=true");
    runFrames(1);
    rows("clan.rgetclanmembers", members(5));
    runFrames(1);
    EXPECT_EQ(shownIds(kingdom->duels), "M0 M1 M2 M3 M4");
    EXPECT_EQ(text(*kingdom, "pagesText"), " - Members - Page 1/1 -");
    EXPECT_FALSE(shownIn(*kingdom, "scrollerDownL"));
}

TEST_F(Kingdoms, ARefusedActionShowsItsErrorAndKeepsTheChoice) {
    ASSERT_TRUE(openKingdom());
    rows("clan.rgetclanmembers", members(3));
    runFrames(1);
    pressSlot(kingdom->duels[0]);
    press(kingdom->childByName("btnPromote"));
    sent();
    answer("clan.rpromoteplayer", "rc=false&error=CLAN_ERROR_MAX_PRINCESS_REACHED");
    runFrames(1);
    // The error code from the reply is the key into the text table, and the player reads the text
    // found there.
    EXPECT_EQ(infoText(), inDialog(app->getNlsString("CLAN_ERROR_MAX_PRINCESS_REACHED")));
    EXPECT_EQ(kingdom->lastIdSelected, "M0");
    // A refusal changes nothing in the kingdom, so no reload goes out, and the choice stays for
    // another try.
    EXPECT_THAT(sent(), IsEmpty());
    // Answered, the action may be sent again.
    press("VHDialogInfo");
    press(kingdom->childByName("btnDemote"));
    EXPECT_THAT(sent(), ElementsAre("clan.rdemoteplayer clanid=K1&nickto=M0"));
}

// A silent server does not hold the actions for good.
TEST_F(Kingdoms, AnUnansweredActionGivesUpAfterTheReplyWait) {
    ASSERT_TRUE(openKingdom());
    rows("clan.rgetclanmembers", members(3));
    runFrames(1);
    pressSlot(kingdom->duels[0]);
    press(kingdom->childByName("btnBanish"));
    EXPECT_TRUE(kingdom->waitingForAnswer());
    // The wait comes from the client's own constant, so this test follows a change to it; the
    // extra 100 ms put the clock past the limit.
    advance(kReplyWaitMs + 100);
    EXPECT_FALSE(kingdom->waitingForAnswer());
    EXPECT_EQ(infoText(), inDialog(app->getNlsString("MSG_CONNECTION_ERROR_LONG")));
    sent();
    // An answer that comes after the wait was given up is ignored: taken as a success it would
    // have sent another members request.
    answer("clan.rexcludeplayer", "rc=true");
    runFrames(1);
    EXPECT_THAT(sent(), IsEmpty());
}

TEST_F(Kingdoms, LeavingAsksFirstAndGoesBackToTheHubInOrder) {
    ASSERT_TRUE(openKingdom(8));
    rows("clan.rgetclanmembers", members(2));
    runFrames(1);
    sent();
    press(kingdom->childByName("btnLeave"));
    // Cancelling has to leave the kingdom untouched; the request goes out only with the dialog's
    // submit button.
    press("btnCancel");
    EXPECT_THAT(sent(), IsEmpty());
    press(kingdom->childByName("btnLeave"));
    press("btnSubmit");
    EXPECT_THAT(sent(), ElementsAre("clan.rleaveclan clanid=K1"));
    answer("clan.rleaveclan", "rc=false&error=ERROR_UNEXPECTEDERROR");
    runFrames(1);
    EXPECT_EQ(infoText(), inDialog(app->getNlsString("ERROR_UNEXPECTEDERROR")));
    // After a refusal the player is still a member, so the screen has to stay and let the player
    // try again.
    EXPECT_FALSE(kingdom->isUnloaded);
    press("VHDialogInfo");
    press(kingdom->childByName("btnLeave"));
    press("btnSubmit");
    // The leave request and the log are cleared here so that the checks below see only what the
    // accepted answer brings about.
    sent();
    log->clear();
    answer("clan.rleaveclan", "rc=true");
    runFrames(1);
    EXPECT_THAT(sent(), ElementsAre("player.getplayerinfo "));
    // The hub is told that the window closed before it fetches the player, and the order is part
    // of the check.
    EXPECT_THAT(*log, ElementsAre("VHRooms.subWindowClosed", "VHRooms.fetchPlayerInfo"));
    EXPECT_TRUE(kingdom->isUnloaded);
    EXPECT_FALSE(app->getPreviousVHScreen("VHKingdom"));
}

// Each pop-up over the kingdom dims it and holds its taps until it says it
// closed; the donation then asks for the kingdom's gold again.
TEST_F(Kingdoms, SubWindowsDimTheKingdomUntilTheyClose) {
    struct Case {
        const char* button;
        const char* opened;
        const char* dimmer;
        // What goes out once the pop-up reports closing: nothing for two of them, the information
        // request after a donation, whose gold has changed the total.
        std::vector<std::string> after;
    };
    const Case cases[] = {
        {"btnInfo", "VHPJView", "backDisablePINFO", {}},
        {"btnInvite", "VHInviteToKingdom", "backDisableInvite", {}},
        {"btnDonate", "VHKingdomDonate", "backDisableDonate", {kInfo}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        ASSERT_TRUE(openKingdom());
        // Seven members make a second page, so an arrow that got through would move duelIdx from 0
        // to 5. With five or fewer the check below would prove nothing.
        rows("clan.rgetclanmembers", members(7));
        runFrames(1);
        pressSlot(kingdom->duels[0]);
        sent();
        log->clear();
        press(kingdom->childByName(c.button));
        EXPECT_TRUE(app->getPreviousVHScreen(c.opened)) << c.opened;
        EXPECT_TRUE(kingdom->childByName(c.dimmer));
        EXPECT_FALSE(kingdom->allowClicks);
        // Close, the arrows and the rows do nothing meanwhile.
        kingdom->btnCloseClicked();
        // The handlers are called directly, past the dimmer, so the refusal has to come from the
        // handlers themselves.
        kingdom->scrollerDownRClicked();
        kingdom->duels[1]->btnSelectClicked();
        EXPECT_FALSE(kingdom->isUnloaded);
        EXPECT_EQ(kingdom->duelIdx, 0u);
        EXPECT_EQ(kingdom->lastIdSelected, "M0");
        // The test plays the pop-up's part: it reports the closing here and unloads the opened
        // screen itself afterwards.
        kingdom->subWindowClosed();
        EXPECT_FALSE(kingdom->childByName(c.dimmer));
        EXPECT_TRUE(kingdom->allowClicks);
        EXPECT_EQ(sent(), c.after);
        app->unloadScreen(c.opened);
        kingdom->btnCloseClicked();
        requests();
    }
}

// Pop-ups the client cannot build leave the kingdom as it is.
class KingdomsAlone : public Kingdoms {
  protected:
    // Overridden in a class of its own so that the tests on Kingdoms keep their pop-ups.
    bool builtPopUps() const override { return false; }
};

TEST_F(KingdomsAlone, PopUpsNotBuiltLeaveTheKingdomUsable) {
    ASSERT_TRUE(openKingdom());
    // The three buttons are pressed on one open screen in turn. Blocking clicks before knowing
    // that the pop-up exists would leave the player stuck, as nothing would ever report its
    // closing.
    for (const char* b : {"btnInvite", "btnDonate", "btnUpdate"}) {
        press(kingdom->childByName(b));
        EXPECT_TRUE(kingdom->allowClicks) << b;
        EXPECT_FALSE(kingdom->isUnloaded) << b;
    }
    EXPECT_FALSE(kingdom->childByName("backDisableInvite"));
}

TEST_F(Kingdoms, AFoundingIsGreetedOnce) {
    // The flag lives in KingdomSeam and so outlasts the screen. The first opening has to use it
    // up; otherwise the second, which does not set it, would greet again.
    KingdomSeam::showSuccessMsg = true;
    ASSERT_TRUE(openKingdom());
    EXPECT_EQ(infoText(), inDialog(app->getNlsString("MSG_KINDOM_SUCESS_CREATION")));
    press("VHDialogInfo");
    kingdom->btnCloseClicked();
    ASSERT_TRUE(openKingdom());
    EXPECT_FALSE(infoText());
}

// Close tells the hub once and asks it for the player's record.
TEST_F(Kingdoms, CloseReturnsToTheHub) {
    ASSERT_TRUE(openKingdom());
    log->clear();
    press(kingdom->childByName("btnClose"));
    // ElementsAre allows no further entries, so a second notice to the hub would fail here.
    EXPECT_THAT(*log, ElementsAre("VHRooms.subWindowClosed", "VHRooms.fetchPlayerInfo"));
    EXPECT_FALSE(app->getPreviousVHScreen("VHKingdom"));
}

}  // namespace
}  // namespace vh::test
