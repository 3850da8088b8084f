/*
 * Tests the two pop-ups of the own kingdom, the invitation and the donation, with the real screens
 * over a fake server. Each opening goes through openFromKingdom, which opens a kingdom, drops the
 * requests made so far and presses the button, so sent() then shows the pop-up's own traffic.
 * While a pop-up is up the kingdom takes no clicks and carries a cover; closing must undo both. A
 * submit starts a wait that ends with its answer or a timeout, and the pop-up closes only on
 * success or Cancel. The donation's amount lives on in the static lastPrice, from which the next
 * opening starts.
 */
#include "KingdomFormsFixture.h"
#include "core/ReplyWait.h"
#include "platform/classic/InputField.h"

namespace vh::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The request for the kingdom's information, expected again once a donation pop-up has closed,
// whether the gold was given or not.
constexpr const char* kInfo = "clan.rgetclaninfo clanid=K1";

// ----- the invitation

class Invitation : public KingdomForms {
  protected:
    std::shared_ptr<VHInviteToKingdom> openInvite() {
        invite = openFromKingdom<VHInviteToKingdom>("btnInvite", "VHInviteToKingdom");
        return invite;
    }
    // The pointer is let go before the base class takes the app down, so the pop-up does not
    // outlive it through the test.
    void TearDown() override {
        invite.reset();
        KingdomForms::TearDown();
    }
    std::shared_ptr<VHInviteToKingdom> invite;
};

// The nick typed: 1 to 13 characters go, without their separators.
TEST_F(Invitation, TheNickIsCheckedAndLosesItsSeparators) {
    // A case has either a request or a refusal, and the null one tells the loop which way to
    // check.
    struct Case {
        const char* typed;
        const char* sent;
        const char* refusal;
    };
    // The length is taken after the separators are gone: an ampersand and a quote leave nothing
    // and count as too short, and 13 letters pass where 14 do not. In the sixth case the typed
    // text loses & and =, so it stays one nick, BoclanidK2, and cannot bring in a second clanid.
    const Case cases[] = {
        {"", nullptr, "MSG_NAME_DECK_TOO_SHORT"},
        {"&\"", nullptr, "MSG_NAME_DECK_TOO_SHORT"},
        {"Abcdefghijklm", "clan.rsendinvitation clanid=K1&nickinvited=Abcdefghijklm", nullptr},
        {"Abcdefghijklmn", nullptr, "MSG_NAME_DECK_TOO_LONG"},
        {"Wr&en\"\r\n", "clan.rsendinvitation clanid=K1&nickinvited=Wren", nullptr},
        {"Bo&clanid=K2", "clan.rsendinvitation clanid=K1&nickinvited=BoclanidK2", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        ASSERT_TRUE(openInvite());
        EXPECT_TRUE(kingdom->childByName("backDisableInvite"));
        invite->typeNick(c.typed);
        press(invite->childByName("btnSubmit"));
        if (c.refusal) {
            EXPECT_EQ(infoText(), inDialog(app->getNlsString(c.refusal)));
            EXPECT_THAT(sent(), IsEmpty());
            // The refusal's dialog has to go first, so that the press on Cancel below reaches the
            // pop-up.
            press("VHDialogInfo");
        } else {
            EXPECT_THAT(sent(), ElementsAre(c.sent));
            EXPECT_FALSE(shownIn(*invite, "btnSubmit"));
        }
        // Cancel must work both after a refusal and while a sent invitation still waits, and
        // either way it gives the kingdom its clicks back.
        press(invite->childByName("btnCancel"));
        EXPECT_TRUE(invite->isUnloaded);
        EXPECT_TRUE(kingdom->allowClicks);
        EXPECT_FALSE(kingdom->childByName("backDisableInvite"));
        kingdom->btnCloseClicked();
        requests();
    }
}

// Each answer has its text, the one table the sheet shares; a success
// closes the pop-up with its dialog, a refusal keeps it for another try.
TEST_F(Invitation, EachAnswerHasItsText) {
    struct Case {
        const char* answer;
        const char* shown;
        bool closes;
    };
    // The server's code is itself the key of the text here, without a screen's prefix, so a code
    // nobody has planned for still gets a dialog of its own.
    const Case cases[] = {
        {"rc=true", "INVITATION_SENT_SUCCESAFULY", true},
        {"rc=false&error=ERROR_OBJECT_ALREADY_SET", "INVITATION_ALREADY_SENT", false},
        {"rc=false&error=ERROR_OBJECT_ALREADY_EXISTS", "PLAYER_IS_ALREADY_IN_THIS_KINGDOM", false},
        {"rc=false&error=ERROR_OPERATION_NOT_PERMITED", "INVITATIONS_NOT_ALLOWED", false},
        {"rc=false&error=ERROR_SOMETHING_NEW", "ERROR_SOMETHING_NEW", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        ASSERT_TRUE(openInvite());
        invite->typeNick("Wren");
        invite->btnSubmitClicked();
        // A second Submit while the first waits sends nothing.
        invite->btnSubmitClicked();
        EXPECT_EQ(sent().size(), 1u);
        EXPECT_TRUE(invite->waitingForAnswer());
        answer("clan.rsendinvitation", c.answer);
        runFrames(1);
        EXPECT_EQ(infoText(), inDialog(app->getNlsString(c.shown)));
        EXPECT_TRUE(shownIn(*invite, "btnSubmit"));
        // Success is noted when the answer comes, but the pop-up stays under its dialog and
        // unloads only when that is pressed.
        EXPECT_EQ(invite->succes, c.closes);
        press("VHDialogInfo");
        EXPECT_EQ(invite->isUnloaded, c.closes);
        EXPECT_EQ(kingdom->allowClicks, c.closes);
        // After a refusal the nick is still there for another try, and the kingdom stays blocked
        // until Cancel.
        if (!c.closes) {
            EXPECT_EQ(invite->nickText(), "Wren");
            invite->btnCancelClicked();
        }
        EXPECT_TRUE(kingdom->allowClicks);
        kingdom->btnCloseClicked();
        requests();
    }
}

// Cancel works while the invitation waits; its answer then reaches no one.
TEST_F(Invitation, CancelWhileWaitingDropsTheAnswer) {
    ASSERT_TRUE(openInvite());
    invite->typeNick("Wren");
    invite->btnSubmitClicked();
    invite->btnCancelClicked();
    EXPECT_TRUE(invite->isUnloaded);
    EXPECT_TRUE(kingdom->allowClicks);
    // This success comes after the unloading. Were the pop-up still listening, its dialog would
    // now appear over the kingdom.
    answer("clan.rsendinvitation", "rc=true");
    runFrames(1);
    EXPECT_FALSE(infoText());
}

// The friends button borrows the picker for one friend; its choice, or
// nothing, fills the nick.
TEST_F(Invitation, ThePickerFillsTheNick) {
    ASSERT_TRUE(openInvite());
    invite->typeNick("Typed");
    // The two choices run in one pop-up: Bo replaces the typed nick, then the empty choice clears
    // Bo instead of leaving it there.
    for (const char* chosen : {"Bo", ""}) {
        SCOPED_TRACE(chosen);
        press(invite->childByName("btnFriends"));
        auto picker = popUp<RecordingPicker>("VHFriends");
        ASSERT_TRUE(picker);
        EXPECT_TRUE(*FriendPickerSeam::selectionMode);
        EXPECT_TRUE(*FriendPickerSeam::uniqueSelectionMode);
        // The cover the invitation lays over itself for the picker is named backDisableDonate,
        // unlike the backDisableInvite that the kingdom wears under the invitation.
        EXPECT_TRUE(invite->childByName("backDisableDonate"));
        picker->choose(chosen);
        EXPECT_FALSE(invite->childByName("backDisableDonate"));
        EXPECT_EQ(invite->nickText(), chosen);
    }
}

TEST_F(Invitation, ASilentServerGivesSubmitBack) {
    ASSERT_TRUE(openInvite());
    invite->typeNick("Wren");
    invite->btnSubmitClicked();
    // The clock goes just past the limit with no answer given, so the timeout alone ends the wait.
    advance(kReplyWaitMs + 100);
    EXPECT_EQ(infoText(), inDialog(app->getNlsString("MSG_CONNECTION_ERROR_LONG")));
    EXPECT_FALSE(invite->waitingForAnswer());
    EXPECT_TRUE(shownIn(*invite, "btnSubmit"));
}

// ----- the donation

class Donation : public KingdomForms {
  protected:
    std::shared_ptr<VHKingdomDonate> openDonate() {
        donate = openFromKingdom<VHKingdomDonate>("btnDonate", "VHKingdomDonate");
        return donate;
    }
    void TearDown() override {
        donate.reset();
        KingdomForms::TearDown();
    }
    // The amount is drawn in the child named pjName. The tests compare it with amount() to see
    // that text and value move together; a donation must be open.
    std::string shownAmount() const { return text(*donate, "pjName"); }
    std::shared_ptr<VHKingdomDonate> donate;
};

// A hold steps by one at the press, by ten at each of the next seven ticks
// and by a hundred from the eighth, never below one.
TEST_F(Donation, TheStepperTickByTick) {
    struct Case {
        const char* what;
        const char* start;
        bool up;
        std::vector<int64_t> amounts;  // at the press, then after each tick
    };
    // From 10 the press gives 11, seven ticks of ten lead to 81, and the eighth adds a hundred for
    // 181. Downwards, 29 less a hundred would fall below zero, so it stops at 1 and stays there on
    // further ticks.
    const Case cases[] = {
        {"up from 10", "10", true, {11, 21, 31, 41, 51, 61, 71, 81, 181, 281, 381}},
        {"down from 500",
         "500",
         false,
         {499, 489, 479, 469, 459, 449, 439, 429, 329, 229, 129, 29, 1, 1}},
        {"down from 1", "1", false, {1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        VHKingdomDonate::lastPrice = std::string(c.start);
        ASSERT_TRUE(openDonate());
        EXPECT_EQ(shownAmount(), c.start);
        c.up ? donate->arrowUpClickedDown() : donate->arrowDownClickedDown();
        for (size_t i = 0; i < c.amounts.size(); ++i) {
            // Entry 0 is the press itself, which steps at once, so time moves only from entry 1
            // on.
            if (i > 0) advance(VHKingdomDonate::kStepMs);
            EXPECT_EQ(donate->amount(), c.amounts[i]) << "tick " << i;
            EXPECT_EQ(shownAmount(), std::to_string(c.amounts[i]));
        }
        c.up ? donate->arrowUpClickedUp() : donate->arrowDownClickedUp();
        const int64_t held = donate->amount();
        advance(3000);
        EXPECT_EQ(donate->amount(), held);
        // Pressed again, it starts again in tens.
        if (c.up) {
            donate->arrowUpClickedDown();
            advance(VHKingdomDonate::kStepMs);
            // One for the press and ten for the first tick, so 381 becomes 392. A tick count kept
            // from the earlier hold would have added a hundred here.
            EXPECT_EQ(donate->amount(), held + 11);
            donate->arrowUpClickedUp();
        }
        donate->btnCancelClicked();
        kingdom->btnCloseClicked();
        requests();
    }
}

// A press that ends away from its arrow, or leaves it, ends the hold: the
// amount stops at once.
TEST_F(Donation, AReleaseAwayFromTheArrowEndsTheHold) {
    ASSERT_TRUE(openDonate());
    const Rect arrow = donate->childByName("arrowUp")->bounds(nullptr);
    const Point middle{arrow.x + arrow.width / 2, arrow.y + arrow.height / 2};
    dragFinger(middle, {middle.x + 200, middle.y + 150}, 3);
    EXPECT_FALSE(donate->isUpPressed());
    advance(3000);
    // From 10, only the step of the press itself has counted; the three seconds after it add
    // nothing.
    EXPECT_EQ(donate->amount(), 11);
    // Held in place the repeat runs until the release.
    dragFinger(middle, middle, 20);
    // The second press adds one and a single tick adds ten, from 11 to 22.
    EXPECT_EQ(donate->amount(), 22);
    advance(3000);
    EXPECT_EQ(donate->amount(), 22);
}

// Submit gives the amount once; only its own answer ends the wait, and the
// amount kept is the one sent.
TEST_F(Donation, ADonationIsSentOnceAndKeepsTheAmountSent) {
    ASSERT_TRUE(openDonate());
    EXPECT_EQ(shownAmount(), "10");
    press(donate->childByName("btnSubmit"));
    EXPECT_THAT(sent(), ElementsAre("player.givegoldtoclan gold=10&clanid=K1"));
    EXPECT_FALSE(shownIn(*donate, "btnSubmit"));
    EXPECT_FALSE(shownIn(*donate, "btnCancel"));
    EXPECT_TRUE(shownIn(*donate, "selling"));
    EXPECT_EQ(text(*donate, "selling"), app->getNlsString("DONATING") + " ...");
    donate->btnSubmitClicked();
    // Unlike the invitation, a donation under way cannot be cancelled: the button is hidden, and
    // even a direct call leaves the pop-up open.
    donate->btnCancelClicked();
    EXPECT_THAT(sent(), IsEmpty());
    // The arrows still work; other traffic ends nothing.
    donate->arrowUpClickedDown();
    donate->arrowUpClickedUp();
    answer("clan.rgetclanmembers", "rc=true");
    answer("player.getplayerinfo", "rc=true&nick=Bo");
    runFrames(1);
    EXPECT_TRUE(donate->waitingForAnswer());
    EXPECT_FALSE(shownIn(*donate, "btnSubmit"));
    answer("player.givegoldtoclan", "rc=true");
    runFrames(1);
    EXPECT_TRUE(donate->isUnloaded);
    // The arrow had moved the amount to 11 during the wait, but the 10 that was sent is what is
    // kept.
    EXPECT_EQ(*VHKingdomDonate::lastPrice, "10");
    EXPECT_TRUE(kingdom->allowClicks);
    EXPECT_FALSE(kingdom->childByName("backDisableDonate"));
    EXPECT_THAT(sent(), ElementsAre(kInfo));
}

// A refusal keeps the pop-up and the last amount given; the next opening
// starts from the last accepted one.
TEST_F(Donation, ARefusalOrCancelKeepsTheLastAcceptedAmount) {
    VHKingdomDonate::lastPrice = std::string("250");
    ASSERT_TRUE(openDonate());
    donate->arrowUpClickedDown();
    donate->arrowUpClickedUp();
    donate->btnSubmitClicked();
    EXPECT_THAT(sent(), ElementsAre("player.givegoldtoclan gold=251&clanid=K1"));
    answer("player.givegoldtoclan", "rc=false&error=ERROR_NOT_ENOUGTH_GOLD");
    runFrames(1);
    EXPECT_EQ(infoText(), inDialog("VHKingdomDonate.ERROR_NOT_ENOUGTH_GOLD"));
    EXPECT_FALSE(donate->isUnloaded);
    EXPECT_TRUE(shownIn(*donate, "btnSubmit"));
    EXPECT_EQ(shownAmount(), "251");
    press("VHDialogInfo");
    press(donate->childByName("btnCancel"));
    EXPECT_TRUE(donate->isUnloaded);
    // Neither the 251 that was refused nor the Cancel touches the kept 250.
    EXPECT_EQ(*VHKingdomDonate::lastPrice, "250");
    EXPECT_THAT(sent(), ElementsAre(kInfo));
    // The button of the same kingdom is pressed again, since openDonate would open another kingdom
    // first.
    press(kingdom->childByName("btnDonate"));
    donate = popUp<VHKingdomDonate>("VHKingdomDonate");
    ASSERT_TRUE(donate);
    EXPECT_EQ(shownAmount(), "250");
}

TEST_F(Donation, ASilentServerGivesSubmitBack) {
    ASSERT_TRUE(openDonate());
    donate->btnSubmitClicked();
    advance(kReplyWaitMs + 100);
    EXPECT_EQ(infoText(), inDialog(app->getNlsString("MSG_CONNECTION_ERROR_LONG")));
    EXPECT_TRUE(shownIn(*donate, "btnSubmit"));
    // The wait is already over, so even a success that comes this late does not close the pop-up.
    answer("player.givegoldtoclan", "rc=true");
    runFrames(1);
    EXPECT_FALSE(donate->isUnloaded);
}

TEST_F(Donation, PopUpsHoldNothingMoreOverManyFrames) {
    ASSERT_TRUE(openDonate());
    // The arrow is held down while the frames run, so the repeating steps and their redrawn amount
    // are part of what must not grow.
    donate->arrowUpClickedDown();
    expectFlatOverFrames();
    donate->arrowUpClickedUp();
    donate->btnCancelClicked();
    kingdom->btnCloseClicked();
    ASSERT_TRUE(openFromKingdom<VHInviteToKingdom>("btnInvite", "VHInviteToKingdom"));
    expectFlatOverFrames();
}

}  // namespace
}  // namespace vh::test
