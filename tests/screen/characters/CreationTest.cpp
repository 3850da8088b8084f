/*
 * Tests the dialog that creates a player, from its opening over the list to the server's answer or
 * the lack of one. A submit puts up a wait box and marks the dialog as sending; a refusal or a
 * failed connection ends that and keeps the entries, while a success replaces the list with a
 * newly loaded one. Tests hold on to the list they started from, to tell a return to it from a
 * reload. Requests pile up until forget is called, so a test that counts them calls it first.
 */
#include "CharactersFixture.h"
#include "platform/classic/InputField.h"
#include "screens/characters/VHNewPlayer.h"

namespace vh::test {
namespace {

using ::testing::ElementsAre;

class Creation : public Characters {
  protected:
    // The answer holds one player, so the second slot offers the add button. The sounds are
    // cleared just before the tap, which leaves those of opening to be counted. The result is null
    // if no dialog opened.
    std::shared_ptr<VHNewPlayer> openCreation() {
        list = openPlayers();
        reply(playersReply({"Ann"}));
        audio->clearEffects();
        press("addButton2");
        return std::dynamic_pointer_cast<VHNewPlayer>(app->getPreviousVHScreen("VHNewPlayer"));
    }
    // The list the dialog was opened from. Holding it keeps it readable after a reload has
    // unloaded it.
    std::shared_ptr<VHPlayers> list;
};

TEST_F(Creation, OpensOverTheDimmedListWithTheWarlordChosen) {
    auto d = openCreation();
    ASSERT_TRUE(d);
    EXPECT_TRUE(list->childByName("backDisable"));
    EXPECT_EQ(app->getActualListener(), d);
    EXPECT_EQ(d->lastSelectedProfession, "PRF-WARLORD");
    EXPECT_EQ(labelText("selectedProfessionLabel"), VHLocale::getNlsString("PRF-WARLORD"));
    EXPECT_EQ(labelText("selectedProfessionDescLabel"), VHLocale::getNlsString("PRF-WARLORD_desc"));
    EXPECT_EQ(sounds("popUp"), 1u);
    EXPECT_EQ(sounds("btnLPressed"), 1u);
}

TEST_F(Creation, TheMarkAndTextsFollowTheProfessionTappedAndTheRequestNamesTheLast) {
    auto d = openCreation();
    // One mark moves between the pictures, so it is looked up once and its position read again
    // after each tap. From left to right stand wizard, warlord and alchemist.
    auto mark = find("checkImgIns");
    float warlordX = mark->x();
    press("wizardImageIns");
    EXPECT_LT(mark->x(), warlordX);
    EXPECT_EQ(labelText("selectedProfessionLabel"), VHLocale::getNlsString("PRF-WIZARD"));
    press("alchemistImageIns");
    EXPECT_GT(mark->x(), warlordX);
    EXPECT_EQ(labelText("selectedProfessionDescLabel"),
              VHLocale::getNlsString("PRF-ALCHEMIST_desc"));
    // "&" and "=" separate the fields of the request, so they must not get into it from the name:
    // "Neo&x=1" is sent as nick=Neox1.
    type("pjName", "Neo&x=1");
    forget();
    press("btnSubmit");
    EXPECT_THAT(sent("player.rcreateplayer"),
                ElementsAre("exec,player.rcreateplayer,ACC,NONE,\"nick=Neox1&profession=PRF-"
                            "ALCHEMIST&city=CITY-VORHAST\""));
}

TEST_F(Creation, AnEmptyNameIsRefusedAndABlankIsSent) {
    openCreation();
    forget();
    press("btnSubmit");
    EXPECT_EQ(infoText(), inDialog(VHLocale::getNlsString("MSG_NICKEMPTY")));
    EXPECT_TRUE(sent("player.rcreateplayer").empty());
    app->unloadPreviousVHScreen("VHDialogInfo");
    // A single blank passes, as the check is for an empty text and does not trim. Judging such a
    // name is left to the server.
    type("pjName", " ");
    press("btnSubmit");
    EXPECT_EQ(sent("player.rcreateplayer").size(), 1u);
}

TEST_F(Creation, ASecondSubmitWhileTheFirstIsUnansweredSendsNothing) {
    auto d = openCreation();
    // Calling the handler directly gets past the dimming over the list, so the list itself has to
    // refuse a second dialog.
    list->addButtonClicked();
    auto names = classicNames();
    EXPECT_EQ(std::count(names.begin(), names.end(), "VHNewPlayer"), 1);
    type("pjName", "Neo");
    forget();
    // Both calls skip the tap, so it is the handler that holds back the second request and not a
    // wait box lying over the button.
    d->btnSubmitClicked();
    d->btnSubmitClicked();
    EXPECT_EQ(sent("player.rcreateplayer").size(), 1u);
    EXPECT_TRUE(app->getPreviousVHScreen("VHDialogWait"));
}

TEST_F(Creation, ARefusalIsShownAndTheEntriesStay) {
    struct Case {
        const char* code;
        std::string text;
    };
    // The text is looked up under the dialog's name, a dot and the server's code. ERROR_ODD has no
    // text, so the key itself is shown.
    const Case cases[] = {
        {"ERROR_OBJECT_ALREADY_EXISTS",
         VHLocale::getNlsString("VHNewPlayer.ERROR_OBJECT_ALREADY_EXISTS")},
        {"ERROR_MINIUM_NOT_REACHED",
         VHLocale::getNlsString("VHNewPlayer.ERROR_MINIUM_NOT_REACHED")},
        {"ERROR_INVALID_SINTAX", VHLocale::getNlsString("VHNewPlayer.ERROR_INVALID_SINTAX")},
        {"ERROR_ODD", "VHNewPlayer.ERROR_ODD"},
    };
    // Opened and filled in once, outside the loop: the profession and the name have to outlast
    // four refusals in a row, and each new submit needs the refusal before it to have ended the
    // sending state.
    auto d = openCreation();
    press("wizardImageIns");
    type("pjName", "Neo");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        forget();
        press("btnSubmit");
        ASSERT_EQ(sent("player.rcreateplayer").size(), 1u);
        reply(std::string("rc,player.rcreateplayer,0,0,\"rc=false&error=") + c.code + "&\"");
        EXPECT_FALSE(app->getPreviousVHScreen("VHDialogWait"));
        EXPECT_EQ(infoText(), inDialog(c.text));
        auto field = std::dynamic_pointer_cast<InputField>(find("pjName"));
        ASSERT_TRUE(field);
        EXPECT_EQ(field->inputText(), "Neo");
        EXPECT_EQ(d->lastSelectedProfession, "PRF-WIZARD");
        EXPECT_TRUE(app->getPreviousVHScreen("VHNewPlayer"));
        app->unloadPreviousVHScreen("VHDialogInfo");
    }
}

TEST_F(Creation, ASuccessReloadsTheListAndCloseOnlyReturnsToIt) {
    auto d = openCreation();
    press("btnClose");
    EXPECT_FALSE(app->getPreviousVHScreen("VHNewPlayer"));
    EXPECT_FALSE(list->childByName("backDisable"));
    EXPECT_EQ(app->getActualListener(), list);
    EXPECT_FALSE(list->isUnloaded);

    press("addButton2");
    type("pjName", "Neo");
    press("btnSubmit");
    // Drops the first list's request along with the creation, so the one player.getuserplayers
    // counted at the end is the reloaded list's.
    forget();
    reply("rc,player.rcreateplayer,0,0,\"rc=true&\"");
    EXPECT_FALSE(app->getPreviousVHScreen("VHNewPlayer"));
    EXPECT_TRUE(list->isUnloaded);
    auto reloaded = app->getPreviousVHScreen("VHPlayers");
    ASSERT_TRUE(reloaded);
    EXPECT_EQ(app->getActualListener(), reloaded);
    EXPECT_EQ(sent("player.getuserplayers").size(), 1u);
}

// A connection cut or a server gone silent ends the wait; the dialog stays
// with its entries, ready to send again.
TEST_F(Creation, AConnectionFailureOrASilentServerEndsTheWaitAndSaysSo) {
    for (const auto& c : answerFailures()) {
        SCOPED_TRACE(c.what);
        // Restarts the client by hand to give each failure a fresh one. The failures look up the
        // connection when they are called, so they act on the new client's; the test's own
        // TearDown ends the last one.
        TearDown();
        SetUp();
        auto d = openCreation();
        ASSERT_TRUE(d);
        type("pjName", "Neo");
        press("btnSubmit");
        EXPECT_TRUE(d->sending());
        c.fail();
        EXPECT_FALSE(app->getPreviousVHScreen("VHDialogWait"));
        EXPECT_EQ(infoText(), inDialog(VHLocale::getNlsString("MSG_CONNECTION_ERROR_LONG")));
        app->unloadPreviousVHScreen("VHDialogInfo");
        EXPECT_EQ(app->getPreviousVHScreen("VHNewPlayer"), d);
        EXPECT_EQ(std::dynamic_pointer_cast<InputField>(find("pjName"))->inputText(), "Neo");
        EXPECT_FALSE(d->sending());
        // The failure must have cleared the sending state, or this second submit would be held
        // back like a double tap.
        press("btnSubmit");
        EXPECT_TRUE(d->sending());
    }
}

}  // namespace
}  // namespace vh::test
