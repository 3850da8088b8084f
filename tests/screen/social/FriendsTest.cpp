/*
 * Exercises the friends screen in its two roles, as the hub's list and as a picker that hands a
 * choice back to its opener. A typical test opens the screen, supplies the rows of
 * player.getfriends, runs a frame, presses children and then compares the shown rows and the
 * requests sent. The picker's selection lives in the static members of FriendPickerSeam, so the
 * tests also check that its modes are reset when the picker goes away. Calling sent() hands over
 * the requests made since the previous call; a bare call discards them before the step under test.
 */
#include "MailFixture.h"
#include "core/ReplyWait.h"
#include "platform/classic/InputField.h"
#include "screens/hub/VHNewDuel.h"
#include "screens/social/FriendRows.h"

namespace vh::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Pins the format of the selection string. With several choices each nick is followed by a comma,
// as in A,B, and a single choice is the bare nick. Choosing a nick twice leaves the string
// unchanged.
TEST(FriendChoice, KeepsWholeEntriesInTheOrderChosen) {
    struct Case {
        const char* what;
        std::string before;
        std::string nick;
        bool unique;
        bool select;
        std::string after;
    };
    const Case cases[] = {
        {"first", "", "A", false, true, "A,"},
        {"second", "A,", "B", false, true, "A,B,"},
        {"again", "A,B,", "A", false, true, "A,B,"},
        {"the end of a longer nick", "JIMBOB,", "BOB", false, true, "JIMBOB,BOB,"},
        {"unselect", "A,B,", "A", false, false, "B,"},
        {"unselect the shorter only", "JIMBOB,BOB,", "BOB", false, false, "JIMBOB,"},
        {"one replaces", "A", "B", true, true, "B"},
        {"one unselected", "B", "B", true, false, ""},
        {"one other unselected", "B", "A", true, false, "B"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.select ? social::choose(c.before, c.nick, c.unique)
                           : social::unchoose(c.before, c.nick, c.unique),
                  c.after)
            << c.what;
    }
    EXPECT_FALSE(social::isChosen("JIMBOB,", "BOB", false));
    EXPECT_TRUE(social::isChosen("JIMBOB,BOB,", "BOB", false));
}

// Pages of six with the arrows that lead to more; a nick listed twice
// shows once where it first came.
TEST_F(FriendsAndMail, ListsFriendsSixAPage) {
    struct Case {
        const char* what;
        std::vector<std::string> rows;
        std::string firstPage;
        std::string label;
        bool right;
    };
    // The page count rounds up, with one page as the minimum: 0 and 6 friends give one page, 7 and
    // 12 give two.
    const Case cases[] = {
        {"none", {}, "", "- Page 1/1-", false},
        {"six", many(6), "F0 F1 F2 F3 F4 F5", "- Page 1/1-", false},
        {"seven", many(7), "F0 F1 F2 F3 F4 F5", "- Page 1/2-", true},
        {"twelve", many(12), "F0 F1 F2 F3 F4 F5", "- Page 1/2-", true},
        {"a nick twice", {"A,1", "B,2", "A,6"}, "A B", "- Page 1/1-", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(openList());
        EXPECT_THAT(sent(), ElementsAre("player.getfriends "));
        // The loading label stands until the rows have arrived and a frame has run.
        EXPECT_TRUE(shownNamed("loadingDuelsLabel"));
        rows("player.getfriends", c.rows);
        runFrames(1);
        EXPECT_FALSE(shownNamed("loadingDuelsLabel"));
        EXPECT_EQ(shown(), c.firstPage);
        EXPECT_EQ(label("pagesText"), c.label);
        EXPECT_EQ(shownNamed("scrollerDownR"), c.right);
        EXPECT_FALSE(shownNamed("scrollerDownL"));
        EXPECT_TRUE(shownNamed("txtFriend"));
        EXPECT_FALSE(shownNamed("btnOk"));
        // Each case opens a fresh list, so this one is closed and the log emptied; otherwise the
        // next case would find two close entries.
        friends->btnCloseClicked();
        EXPECT_THAT(*log, ElementsAre("VHRooms.subWindowClosed"));
        log->clear();
    }
}

TEST_F(FriendsAndMail, PagesForwardAndBackAndAReloadPastTheEndShowsTheLastPage) {
    openList();
    rows("player.getfriends", many(7));
    runFrames(1);
    press("scrollerDownR");
    EXPECT_EQ(shown(), "F6");
    EXPECT_EQ(label("pagesText"), "- Page 2/2-");
    EXPECT_TRUE(shownNamed("scrollerDownL"));
    EXPECT_FALSE(shownNamed("scrollerDownR"));
    // Removing the last page's only friend: the reload shows page 1.
    sent();
    // Row numbers count within the shown page, so row 0 on page 2 is F6.
    pressRow(0, "btnRemoveButton");
    EXPECT_THAT(sent(), ElementsAre("player.removeplayertag taggedplayer=F6"));
    answer("player.removeplayertag", "rc=true");
    runFrames(1);
    EXPECT_THAT(sent(), ElementsAre("player.getfriends "));
    // Six friends fill a single page, so page 2 no longer exists and the screen has to fall back
    // to page 1.
    rows("player.getfriends", many(6));
    runFrames(1);
    EXPECT_EQ(label("pagesText"), "- Page 1/1-");
    EXPECT_EQ(shown(), "F0 F1 F2 F3 F4 F5");
}

TEST_F(FriendsAndMail, AddsByNickAndTellsWhyARefusal) {
    openList();
    rows("player.getfriends", many(1));
    runFrames(1);
    sent();
    press("btnAddNew");
    EXPECT_EQ(infoText(), inDialog(app->getNlsString("MSG_PLAYER_NAME_EMPTY")));
    EXPECT_THAT(sent(), IsEmpty());
    press("VHDialogInfo");
    // Separators only: nothing left to send.
    type("txtFriend", "&=");
    press("btnAddNew");
    EXPECT_THAT(sent(), IsEmpty());
    EXPECT_EQ(infoText(), inDialog(app->getNlsString("MSG_PLAYER_NAME_EMPTY")));
    press("VHDialogInfo");
    std::dynamic_pointer_cast<InputField>(friends->childByName("txtFriend"))->setInputText("Bo&b");
    press("btnAddNew");
    // The second press falls while the first request is unanswered and sends nothing, hence the
    // single request below.
    press("btnAddNew");
    EXPECT_THAT(sent(), ElementsAre("player.addfriend taggedplayer=Bob"));
    answer("player.addfriend", "rc=false&error=ERROR_PLAYER_NOTEXISTS");
    runFrames(1);
    EXPECT_EQ(infoText(), "Player does not exists");
    // A refusal keeps the text as it was typed, not the stripped Bob that was sent, so the player
    // can correct it. Success empties the field and reloads the list.
    EXPECT_EQ(std::dynamic_pointer_cast<InputField>(friends->childByName("txtFriend"))->inputText(),
              "Bo&b");
    press("VHDialogInfo");
    press("btnAddNew");
    answer("player.addfriend", "rc=true");
    runFrames(1);
    EXPECT_EQ(std::dynamic_pointer_cast<InputField>(friends->childByName("txtFriend"))->inputText(),
              "");
    EXPECT_THAT(sent(), ElementsAre("player.addfriend taggedplayer=Bob", "player.getfriends "));
}

TEST_F(FriendsAndMail, AChangeUnansweredFreesThePressesAfterTheReplyWait) {
    openList();
    rows("player.getfriends", many(2));
    runFrames(1);
    sent();
    pressRow(0, "btnRemoveButton");
    // One change may be under way at a time, so this press is dropped and not queued.
    pressRow(1, "btnRemoveButton");
    EXPECT_THAT(sent(), ElementsAre("player.removeplayertag taggedplayer=F0"));
    // Just past the reply wait the pending change is given up and a dialog appears, which must be
    // dismissed before the rows are pressed again. No removal was confirmed, so row 1 is still F1.
    advance(kReplyWaitMs + 100);
    runFrames(1);
    press("VHDialogInfo");
    pressRow(1, "btnRemoveButton");
    EXPECT_THAT(sent(), ElementsAre("player.removeplayertag taggedplayer=F1"));
}

TEST_F(FriendsAndMail, TheSheetTakesTheTapsUntilItCloses) {
    openList();
    rows("player.getfriends", many(7));
    runFrames(1);
    sent();
    pressRow(1, "btnActionButton");
    EXPECT_THAT(*log, ::testing::Contains("VHPJView.fetchInfo(F1)"));
    EXPECT_FALSE(friends->allowClicks);
    // The handlers are called directly, so it is their own allowClicks check that is tested and
    // not whether a covered button can be reached.
    friends->scrollerDownRClicked();
    friends->btnRefreshClicked();
    friends->btnCloseClicked();
    friends->duels[0]->btnRemoveButtonClicked();
    EXPECT_EQ(shown(), "F0 F1 F2 F3 F4 F5");
    EXPECT_THAT(sent(), IsEmpty());
    EXPECT_TRUE(classic<VHFriends>("VHFriends"));
    // Closing the sheet removes its backdrop and frees the taps, but does not request the list
    // again.
    friends->subWindowClosed();
    EXPECT_TRUE(friends->allowClicks);
    EXPECT_FALSE(friends->childByName("backDisablePINFO"));
    EXPECT_THAT(sent(), IsEmpty());
    press("scrollerDownR");
    EXPECT_EQ(shown(), "F6");
}

TEST_F(FriendsAndMail, PicksSeveralAcrossPagesAndRefresh) {
    ASSERT_TRUE(openPicker());
    EXPECT_TRUE(shownNamed("btnOk"));
    EXPECT_FALSE(friends->childByName("txtFriend"));
    rows("player.getfriends", many(7));
    runFrames(1);
    // The string follows the order of choosing: F0,F2, becomes F2, after the unselect and F2,F0,
    // when F0 is chosen again. The marks follow the order of the rows, so they read F0 F2.
    pressRow(0, "btnSelectButton");
    pressRow(2, "btnSelectButton");
    pressRow(0, "btnUnSelectButton");
    pressRow(0, "btnSelectButton");
    EXPECT_EQ(*FriendPickerSeam::selectedIds, "F2,F0,");
    EXPECT_EQ(marked(), "F0 F2");
    press("scrollerDownR");
    // This picks F6 on page 2. It is missing from the marks on page 1, but it must survive the
    // page change and the refresh to reach the result.
    pressRow(0, "btnSelectButton");
    press("scrollerDownL");
    EXPECT_EQ(marked(), "F0 F2");
    press("btnRefresh");
    rows("player.getfriends", many(7));
    runFrames(1);
    EXPECT_EQ(marked(), "F0 F2");
    press("btnOk");
    EXPECT_EQ(chosen, "F2,F0,F6,");
    EXPECT_FALSE(FriendPickerSeam::selectionMode);
    EXPECT_FALSE(classic<VHFriends>("VHFriends"));
}

TEST_F(FriendsAndMail, PicksOneAndCloseHandsBackNothing) {
    ASSERT_TRUE(openPicker(true));
    rows("player.getfriends", {"A,1", "B,1"});
    runFrames(1);
    pressRow(0, "btnSelectButton");
    // In single mode the second choice replaces the first, and the selection is B without a comma.
    pressRow(1, "btnSelectButton");
    EXPECT_EQ(marked(), "B");
    EXPECT_EQ(*FriendPickerSeam::selectedIds, "B");
    press("btnUnselectAll");
    EXPECT_EQ(marked(), "");
    // A choice is standing when the picker is closed, so the empty result shows that close
    // discards it.
    pressRow(0, "btnSelectButton");
    press("btnClose");
    EXPECT_EQ(chosen, "");
    EXPECT_FALSE(FriendPickerSeam::uniqueSelectionMode);
    // The hub's list right after a picker is the list again.
    openList();
    // The static modes must be cleared by now, or this list would come up with select buttons in
    // place of remove buttons.
    rows("player.getfriends", {"A,1"});
    runFrames(1);
    EXPECT_TRUE(shownNamed("txtFriend"));
    EXPECT_TRUE(friends->duels[0]->childByName("btnRemoveButton")->visible());
    EXPECT_FALSE(friends->duels[0]->childByName("btnSelectButton")->visible());
}

// The duel dialog borrows the real picker: the choice fills its invite and
// its taps come back.
TEST_F(FriendsAndMail, TheDuelDialogsPickerRoundTrip) {
    auto dialog =
        std::dynamic_pointer_cast<VHNewDuel>(app->transitionTo(std::nullopt, "VHNewDuel"));
    ASSERT_TRUE(dialog);
    dialog->btnFriendsClicked();
    friends = classic<VHFriends>("VHFriends");
    ASSERT_TRUE(friends);
    EXPECT_TRUE(friends->pickerMode());
    // The dialog ignores taps while the picker is above it, and gets them back when the choice is
    // handed over.
    EXPECT_FALSE(dialog->allowClicks);
    rows("player.getfriends", {"A,1", "B,1"});
    runFrames(1);
    // Row 1 is pressed before row 0, so the invite must read B,A, in the order chosen.
    pressRow(1, "btnSelectButton");
    pressRow(0, "btnSelectButton");
    press("btnOk");
    EXPECT_EQ(dialog->inviteText(), "B,A,");
    EXPECT_TRUE(dialog->allowClicks);
    EXPECT_FALSE(dialog->childByName("backDisableDonate"));
    EXPECT_FALSE(classic<VHFriends>("VHFriends"));
}

TEST_F(FriendsAndMail, ClearingAllScreensOnlyUnloads) {
    openPicker();
    app->unloadAllScreens();
    // The choice was never handed back at all, unlike a press on close, which hands back an empty
    // string. The selection mode is still reset.
    EXPECT_FALSE(chosen);
    EXPECT_FALSE(FriendPickerSeam::selectionMode);
}

}  // namespace
}  // namespace vh::test
