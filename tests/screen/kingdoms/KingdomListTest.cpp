/*
 * Drives the list of kingdoms over a fake server: a test opens the list, feeds it rows or an
 * answer, runs a frame and then reads the children, the sent requests or the dialog. The fixture's
 * list, kingdom and log are shared by the steps of a test, and sent() empties what it returns, so
 * a bare sent() marks where the next check begins. Rows reach the screen only as the reply to a
 * request it made, so each rows() call must follow an opening or a Refresh. The later tests follow
 * the hand-over between the list, the own kingdom and the hub, and count display objects over many
 * pages.
 */
#include "KingdomFixture.h"
#include "core/ReplyWait.h"
#include "screens/kingdoms/KingdomInfo.h"

namespace vh::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Rows are numbered from K10 and six fit on a page, so seven kingdoms put K10 to K15 on the first
// page and K16 alone on the second.
TEST_F(Kingdoms, ListsKingdomsSixAPage) {
    struct Case {
        const char* what;
        int kingdoms;
        const char* label;
        bool right;
        const char* lastPage;
    };
    // The counts stand on both sides of a page boundary: six must not open an empty second page,
    // and no kingdoms at all still read as page 1 of 1.
    const Case cases[] = {
        {"none", 0, "- Page 1/1-", false, ""},
        {"six", 6, "- Page 1/1-", false, "K10 K11 K12 K13 K14 K15"},
        {"seven", 7, "- Page 1/2-", true, "K16"},
        {"twelve", 12, "- Page 1/2-", true, "K16 K17 K18 K19 K20 K21"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(openList());
        EXPECT_THAT(sent(), ElementsAre("clan.rsearchclan "));
        EXPECT_TRUE(shownIn(*list, "loadingLabel"));
        EXPECT_FALSE(shownIn(*list, "btnCreate"));
        rows("clan.rsearchclan", kingdomRows(c.kingdoms));
        runFrames(1);
        EXPECT_FALSE(shownIn(*list, "loadingLabel"));
        EXPECT_TRUE(shownIn(*list, "btnCreate"));
        EXPECT_TRUE(shownIn(*list, "btnMyKingdom"));
        EXPECT_EQ(text(*list, "pagesText"), c.label);
        EXPECT_EQ(shownIn(*list, "scrollerDownR"), c.right);
        EXPECT_FALSE(shownIn(*list, "scrollerDownL"));
        // With a second page the press goes there; with one page it is skipped and the checks
        // below read the first. That is why the left arrow is expected exactly where the right one
        // was before.
        if (c.right) press(list->childByName("scrollerDownR"));
        EXPECT_EQ(shownIds(list->duels), c.lastPage);
        EXPECT_EQ(shownIn(*list, "scrollerDownL"), c.right);
        EXPECT_FALSE(shownIn(*list, "scrollerDownR"));
        list->btnCloseClicked();
        requests();
    }
}

// An id listed twice shows once with its first columns, and a reply the
// list did not ask for changes nothing; an emperor of "NOOWNER" is told as
// none, and names are shown as they are written, never as markup.
TEST_F(Kingdoms, AKingdomComesOnceAndAKingdomWithoutEmperorSaysSo) {
    ASSERT_TRUE(openList());
    rows("clan.rsearchclan", {kingdomRow("K1", "North"), kingdomRow("K2", "South", "NOOWNER"),
                              kingdomRow("K1", "Eve")});
    // The reply above has already ended the wait, so nobody asked for this one: K3 stays out until
    // Refresh asks again and brings the same row.
    rows("clan.rsearchclan", {kingdomRow("K3", "<b>East</b>")});
    runFrames(1);
    EXPECT_EQ(shownIds(list->duels), "K1 K2");
    press(list->childByName("btnRefresh"));
    rows("clan.rsearchclan", {kingdomRow("K1", "North"), kingdomRow("K2", "South", "NOOWNER"),
                              kingdomRow("K3", "<b>East</b>")});
    runFrames(1);
    EXPECT_EQ(shownIds(list->duels), "K1 K2 K3");
    EXPECT_EQ(text(*list->duels[0], "txtName"), "North");
    EXPECT_EQ(text(*list->duels[0], "txtKing"), "Rex");
    EXPECT_EQ(text(*list->duels[0], "txtMembers"), "(4)");
    EXPECT_EQ(text(*list->duels[1], "txtName"), "South");
    EXPECT_EQ(text(*list->duels[1], "txtKing"), "No Emperor");
    EXPECT_EQ(text(*list->duels[2], "txtName"), "<b>East</b>");
}

// Eight kingdoms leave K16 and K17 on the second page. Refresh has to empty the rows at once and
// go back to index 0, because an index kept from the second page would lie beyond the single row
// that comes next.
TEST_F(Kingdoms, RefreshStartsAgainOnTheFirstPage) {
    ASSERT_TRUE(openList());
    rows("clan.rsearchclan", kingdomRows(8));
    runFrames(1);
    press(list->childByName("scrollerDownR"));
    sent();
    press(list->childByName("btnRefresh"));
    EXPECT_THAT(sent(), ElementsAre("clan.rsearchclan "));
    EXPECT_EQ(shownIds(list->duels), "");
    EXPECT_TRUE(shownIn(*list, "loadingLabel"));
    rows("clan.rsearchclan", {kingdomRow("K9")});
    runFrames(1);
    EXPECT_EQ(list->duelIdx, 0u);
    EXPECT_EQ(shownIds(list->duels), "K9");
}

// Without a kingdom each row asks to enter, once until it is answered.
TEST_F(Kingdoms, EnrolAsksToEnterOnceAndTellsTheAnswer) {
    struct Case {
        const char* what;
        std::string reply;
        std::string says;
    };
    // A refusal is looked up under the screen's prefix and the server's code, so error=ODD asks
    // for VHKingdoms.ODD, while a success uses its bare key.
    const Case cases[] = {
        {"sent", "rc=true", "KINGDOM_REQUEST_SENT"},
        {"no emperor", "rc=false&error=ERROR_WRONG_STATE", "VHKingdoms.ERROR_WRONG_STATE"},
        {"again", "rc=false&error=ERROR_OBJECT_ALREADY_SET", "VHKingdoms.ERROR_OBJECT_ALREADY_SET"},
        {"unknown", "rc=false&error=ODD", "VHKingdoms.ODD"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(openList());
        rows("clan.rsearchclan", kingdomRows(2));
        runFrames(1);
        sent();
        EXPECT_TRUE(shownIn(*list->duels[1], "btnEnrol"));
        // The second row is pressed first, then the first one. Only K11 is sent, as the wait holds
        // for the whole list and not just for the row that was pressed.
        press(list->duels[1]->childByName("btnEnrol"));
        press(list->duels[0]->childByName("btnEnrol"));
        EXPECT_THAT(sent(), ElementsAre("clan.rrequestclanentry clanid=K11"));
        answer("clan.rrequestclanentry", c.reply);
        runFrames(1);
        EXPECT_EQ(infoText(), inDialog(app->getNlsString(c.says)));
        press("VHDialogInfo");
        EXPECT_EQ(shownIds(list->duels), "K10 K11");
        list->btnCloseClicked();
        requests();
    }
}

// Put into a request, this id would read as clanid=K1 and a further parameter x=1. The row is
// still listed and its button can be pressed, but nothing is sent and no wait begins that no
// answer could end.
TEST_F(Kingdoms, AnIdThatIsNoPlainTokenIsNeitherSentNorFetched) {
    ASSERT_TRUE(openList());
    rows("clan.rsearchclan", {kingdomRow("K1&x=1")});
    runFrames(1);
    sent();
    press(list->duels[0]->childByName("btnEnrol"));
    EXPECT_THAT(sent(), IsEmpty());
    EXPECT_FALSE(list->waitingForEntry());
}

// Enrol and its label are hidden in the rows, but Create stays and explains itself in a dialog,
// with the list still open behind it.
TEST_F(Kingdoms, AMemberSeesNoEnrolAndCannotFound) {
    joinKingdom(8);
    ASSERT_TRUE(openList());
    rows("clan.rsearchclan", kingdomRows(2));
    runFrames(1);
    EXPECT_FALSE(shownIn(*list->duels[0], "btnEnrol"));
    EXPECT_FALSE(shownIn(*list->duels[0], "btnEnrolText"));
    press(list->childByName("btnCreate"));
    EXPECT_EQ(infoText(), inDialog(app->getNlsString("MSG_ALREADY_INKINGDOM")));
    EXPECT_TRUE(app->getPreviousVHScreen("VHKingdoms"));
}

TEST_F(Kingdoms, WithoutAKingdomMyKingdomSaysSoAndCreateOpensTheForm) {
    ASSERT_TRUE(openList());
    rows("clan.rsearchclan", {});
    runFrames(1);
    press(list->childByName("btnMyKingdom"));
    EXPECT_EQ(infoText(), inDialog(app->getNlsString("NO_CLAN_YET")));
    press("VHDialogInfo");
    // An id left by an earlier edit is planted here. Create has to clear it, since the form reads
    // this shared value to tell an update from a founding.
    KingdomSeam::updateId = std::string("K5");
    log->clear();
    press(list->childByName("btnCreate"));
    EXPECT_FALSE(*KingdomSeam::updateId);
    EXPECT_THAT(*log, ::testing::Contains("VHNewEditKingdom.linkHub"));
    EXPECT_FALSE(app->getPreviousVHScreen("VHKingdoms"));
}

// Hub, list, own kingdom, Others, list, Close: the hub hears of one close
// and is asked for the player's record each time the kingdom goes.
TEST_F(Kingdoms, TheKingdomScreensReplaceOneAnotherOverTheHub) {
    ASSERT_TRUE(openList());
    rows("clan.rsearchclan", kingdomRows(3));
    runFrames(1);
    joinKingdom(16);
    // The log starts empty here, so the exact matches below also prove that going from the list to
    // the kingdom tells the hub nothing.
    log->clear();
    press(list->childByName("btnMyKingdom"));
    kingdom = classic<VHKingdom>("VHKingdom");
    ASSERT_TRUE(kingdom);
    EXPECT_TRUE(list->isUnloaded);
    press(kingdom->childByName("btnOthers"));
    EXPECT_TRUE(kingdom->isUnloaded);
    // The first list was unloaded when the kingdom opened, so the pointer is fetched again, and
    // this new list needs rows of its own.
    list = classic<VHKingdoms>("VHKingdoms");
    ASSERT_TRUE(list);
    EXPECT_THAT(*log, ElementsAre("VHRooms.fetchPlayerInfo"));
    rows("clan.rsearchclan", kingdomRows(1));
    runFrames(1);
    press(list->childByName("btnClose"));
    EXPECT_THAT(*log, ElementsAre("VHRooms.fetchPlayerInfo", "VHRooms.subWindowClosed"));
    EXPECT_FALSE(app->getPreviousVHScreen("VHKingdoms"));
    EXPECT_FALSE(app->getPreviousVHScreen("VHKingdom"));
}

}  // namespace
}  // namespace vh::test

namespace vh::test {
namespace {

// Both screens hold no more objects over many frames and pages than after
// their first frames.
TEST_F(Kingdoms, NothingGrowsOverFramesAndPages) {
    ASSERT_TRUE(openKingdom());
    rows("clan.rgetclanmembers", members(12));
    runFrames(30);
    const HeldCounts before = heldCounts();
    // Two steps right and two left end on the page where the count was taken, so the same rows are
    // compared before and after.
    for (int i = 0; i < 20; ++i) {
        kingdom->scrollerDownRClicked();
        kingdom->scrollerDownRClicked();
        kingdom->scrollerDownLClicked();
        kingdom->scrollerDownLClicked();
        runFrames(30);
    }
    EXPECT_EQ(heldCounts().displayObjects, before.displayObjects);
    // The kingdom is closed before the second count, which then belongs to the list alone. Its 13
    // rows make pages of six, six and one, so a round passes through a nearly empty page too.
    kingdom->btnCloseClicked();
    ASSERT_TRUE(openList());
    rows("clan.rsearchclan", kingdomRows(13));
    runFrames(30);
    const HeldCounts listed = heldCounts();
    for (int i = 0; i < 20; ++i) {
        list->scrollerDownRClicked();
        list->scrollerDownRClicked();
        list->scrollerDownLClicked();
        list->scrollerDownLClicked();
        runFrames(30);
    }
    EXPECT_EQ(heldCounts().displayObjects, listed.displayObjects);
}

}  // namespace
}  // namespace vh::test
