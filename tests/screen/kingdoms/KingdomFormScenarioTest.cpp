/*
 * Plays founding, editing, inviting and donating from start to finish, with the answers taken from
 * a scripted reply file instead of written out in each test. A step submits through the real
 * screen, calls serve() so the waiting request gets its answer, then checks the dialog and closes
 * it before the next step. The player's name picks the storyline: Nomad founds, Rex edits and
 * spends, Pauper is refused. The donation amount is static, so it is read without going through
 * the screen.
 */
#include "KingdomFormsFixture.h"
#include "KingdomScenario.h"

namespace vh::test {
namespace {

// The founding, editing, invitation and donation scenario as the stand-in
// plays it.
class KingdomFormsScenario : public KingdomScenarioOf<KingdomForms> {
  protected:
    void SetUp() override {
        KingdomScenarioOf<KingdomForms>::SetUp();
        replies.load("kingdoms-edit.txt");
    }
    void playAs(const std::string& nick) {
        loginAs(nick);
        app->globalPlayer = nick;
    }
    // The press is guarded because the expectation above does not stop the test: a missing dialog
    // is reported as a text mismatch, and nothing is tapped.
    void seen(const std::string& text) {
        EXPECT_EQ(infoText(), inDialog(text));
        if (infoText()) press("VHDialogInfo");
    }
};

TEST_F(KingdomFormsScenario, NomadFoundsNewholdAfterEachRefusal) {
    playAs("Nomad");
    ASSERT_TRUE(openFounding());
    // One form takes all six refusals, so each round also shows that the last refusal left it open
    // and usable.
    for (const char* name : {"Lowly", "Poorly", "Stonewatch", "Lost", "Broken", "Huge"}) {
        SCOPED_TRACE(name);
        form->typeName(name);
        form->btnSubmitClicked();
        serve();
        ASSERT_FALSE(form->isUnloaded);
        EXPECT_TRUE(form->allowClicks);
        // A missing dialog is turned into the bare prefix, so this one check fails both for no
        // dialog and for a prefix with no error key after it.
        EXPECT_NE(infoText().value_or("VHNewEditKingdom."), "VHNewEditKingdom.");
        press("VHDialogInfo");
    }
    form->typeName("Newhold");
    form->btnSubmitClicked();
    serve();
    EXPECT_TRUE(form->isUnloaded);
    EXPECT_EQ(app->globalKingdomId, "K9");
    EXPECT_EQ(app->globalKingdomRole, 32);
    kingdom = popUp<VHKingdom>("VHKingdom");
    ASSERT_TRUE(kingdom);
    seen(app->getNlsString("MSG_KINDOM_SUCESS_CREATION"));
    EXPECT_EQ(kingdom->serverMatches.size(), 1u);
}

TEST_F(KingdomFormsScenario, RexEditsInvitesAndDonates) {
    playAs("Rex");
    joinKingdom(32);
    ASSERT_TRUE(openForm("K1"));
    serve();
    EXPECT_EQ(text(*form, "txtName"), "Stonewatch");
    // Loading can leave a dialog open; closing it keeps seen() below from reading the wrong text.
    if (infoText()) press("VHDialogInfo");
    // The same submission goes twice: refused first with the form kept, then accepted with the
    // form unloaded.
    for (bool accepted : {false, true}) {
        form->btnSubmitClicked();
        serve();
        EXPECT_EQ(form->isUnloaded, accepted);
        if (!accepted) seen("New Kingdom Logo is too big. Maximum permitted size is 120K");
    }
    kingdom = popUp<VHKingdom>("VHKingdom");
    ASSERT_TRUE(kingdom);
    serve();
    struct Invited {
        const char* nick;
        const char* key;
    };
    for (const Invited& i : {Invited{"Mira", "INVITATION_ALREADY_SENT"},
                             {"Ash", "PLAYER_IS_ALREADY_IN_THIS_KINGDOM"},
                             {"Tordek", "INVITATIONS_NOT_ALLOWED"},
                             {"Ghost", "ERROR_PLAYER_DOESNOT_EXISTS"},
                             {"Bo", "INVITATION_SENT_SUCCESAFULY"}}) {
        SCOPED_TRACE(i.nick);
        press(kingdom->childByName("btnInvite"));
        auto invite = popUp<VHInviteToKingdom>("VHInviteToKingdom");
        ASSERT_TRUE(invite);
        invite->typeNick(i.nick);
        invite->btnSubmitClicked();
        serve();
        seen(app->getNlsString(i.key));
        // An invitation still open is cancelled so that the kingdom takes taps again for the next
        // nick.
        if (!invite->isUnloaded) invite->btnCancelClicked();
        EXPECT_TRUE(kingdom->allowClicks);
    }
    // Set before the donation opens: 5001 is refused, one arrow press and release makes it 5000,
    // and that is accepted.
    VHKingdomDonate::lastPrice = std::string("5001");
    press(kingdom->childByName("btnDonate"));
    auto donate = popUp<VHKingdomDonate>("VHKingdomDonate");
    ASSERT_TRUE(donate);
    donate->btnSubmitClicked();
    serve();
    seen("VHKingdomDonate.ERROR_NOT_ENOUGTH_OBJECTS");
    donate->arrowDownClickedDown();
    donate->arrowDownClickedUp();
    donate->btnSubmitClicked();
    serve();
    EXPECT_TRUE(donate->isUnloaded);
    EXPECT_EQ(*VHKingdomDonate::lastPrice, "5000");
}

TEST_F(KingdomFormsScenario, PauperHasEveryGiftRefused) {
    playAs("Pauper");
    auto donate = openFromKingdom<VHKingdomDonate>("btnDonate", "VHKingdomDonate");
    ASSERT_TRUE(donate);
    // The second round shows that a refusal leaves Submit working.
    for (int i = 0; i < 2; ++i) {
        donate->btnSubmitClicked();
        serve();
        seen("VHKingdomDonate.ERROR_NOT_ENOUGTH_OBJECTS");
        EXPECT_FALSE(donate->isUnloaded);
    }
    EXPECT_EQ(*VHKingdomDonate::lastPrice, "10");
}

}  // namespace
}  // namespace vh::test
