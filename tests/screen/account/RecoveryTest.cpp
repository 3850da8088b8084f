/*
 * Drives the password recovery through the client's own screens: a test fills the login form,
 * opens the first dialog, presses Submit, plays the account server's side on the headless socket
 * and then checks the texts, the open dialog and the exact request lines. The reset code route
 * leads on to a second dialog that takes the code and a new password, the other route ends on the
 * login form. Order matters in a run: the session has to be answered before a reply, and the
 * message closed before the next dialog is looked for. The address given in the first dialog is
 * kept outside it and outlives it.
 */
#include <functional>

#include "AccountFixture.h"
#include "core/ReplyWait.h"
#include "platform/classic/InputField.h"
#include "screens/account/VHLossPasswordAdv.h"

namespace vh::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The password recovery opened from the login form, with the account server
// on the headless socket.
class Recovery : public AccountScreens {
  protected:
    // The first dialog, opened by Forgot password from a form holding these.
    void openRecovery(const std::string& user = "bob@mail.test", const std::string& pass = "pw1") {
        pastIntro();
        fill(user, pass);
        press("forgotButton");
        // ASSERT_ macros return from the function they stand in, so these helpers have to return
        // void, and a failure here ends the helper but not the test that called it.
        ASSERT_TRUE(firstDialog());
    }
    // The code dialog, reached by a reset code sent to this address.
    void reachCodeDialog(const std::string& mail = "bob@mail.test") {
        openRecovery(mail);
        press("btnSubmit");
        // The returned lines are dropped, but the call can't be left out: it answers the session
        // so that the request goes out, and a reply nobody asked for changes nothing.
        sessionAndRequests();
        reply("user.generateresetcode", "rc=true&");
        closeInfo();
        ASSERT_TRUE(codeDialog());
    }
    // Both dialogs name their first field pjPass. In the first it holds the address, here it holds
    // the code, so call this only once the code dialog has replaced the first one.
    void fillCode(const std::string& code, const std::string& pass1, const std::string& pass2) {
        field("pjPass")->setInputText(code);
        field("newPass1")->setInputText(pass1);
        field("newPass2")->setInputText(pass2);
    }
    // Looked up afresh on each call, so a test sees the dialog disappear. The cast gives access to
    // the two option flags, and the result is null when the dialog isn't open. A hidden dialog is
    // still found, which is why tests check visible() separately.
    std::shared_ptr<VHLossPasswordAdv> firstDialog() {
        return std::dynamic_pointer_cast<VHLossPasswordAdv>(
            app->getPreviousVHScreen("VHLossPasswordAdv"));
    }
    std::shared_ptr<ScreenBase> codeDialog() {
        return app->getPreviousVHScreen("VHLossPasswordCodeAdv");
    }
    // The login form is usable again and hears the replies.
    void expectFormBack() {
        EXPECT_FALSE(firstDialog());
        EXPECT_FALSE(codeDialog());
        // Found while either dialog is open, so its absence shows that the cover over the form
        // went away with the dialog.
        EXPECT_FALSE(find("backDisable2"));
        EXPECT_EQ(app->getActualListener(), login);
        EXPECT_EQ(status(), text("VHLogin.INFO1"));
        EXPECT_TRUE(find("submitButton")->visible());
        EXPECT_TRUE(find("forgotButton")->visible());
    }
};

TEST_F(Recovery, OpensWithTheLoginsUserAndTheResetCodeTicked) {
    for (const char* user : {"bob@mail.test", ""}) {
        SCOPED_TRACE(user);
        // Gives each pass a client of its own. Without it the second pass would begin with the
        // dialog of the first still open.
        TearDown();
        start();
        openRecovery(user);
        EXPECT_EQ(field("pjPass")->inputText(), user);
        auto dialog = firstDialog();
        // These flags carry the options of the dialog: isSoundChecked stands for the reset code,
        // isMusicChecked for the login information by mail, which sends user.sendpasswordtoemail.
        EXPECT_TRUE(dialog->isSoundChecked);
        EXPECT_FALSE(dialog->isMusicChecked);
        EXPECT_EQ(app->getActualListener(), dialog);
        EXPECT_TRUE(find("backDisable2"));
        EXPECT_THAT(audio->effects(), ElementsAre("btnPressed", "btnLPressed"));
        // Enter belongs to the dialog over the form.
        key(13);
        // Null means that no connection was opened at all, so the key neither logged in from the
        // form below nor submitted the dialog.
        EXPECT_EQ(tcp->last(), nullptr);
    }
}

TEST_F(Recovery, TheOptionsAreARadioPair) {
    openRecovery();
    auto dialog = firstDialog();
    audio->clearEffects();
    // Pressing the option that is already ticked must leave it ticked, as in a radio pair and
    // unlike a check box that would toggle off.
    press("muteSoundsButton");
    EXPECT_TRUE(dialog->isSoundChecked);
    EXPECT_FALSE(dialog->isMusicChecked);
    press("muteMusicButton");
    EXPECT_FALSE(dialog->isSoundChecked);
    EXPECT_TRUE(dialog->isMusicChecked);
    press("muteMusicButton");
    EXPECT_TRUE(dialog->isMusicChecked);
    press("muteSoundsButton");
    EXPECT_TRUE(dialog->isSoundChecked);
    EXPECT_FALSE(dialog->isMusicChecked);
    // Four presses, four sounds: the two presses that changed nothing are heard as well.
    EXPECT_EQ(audio->effects().size(), 4u);
}

TEST_F(Recovery, SubmitWithoutAnAddressDoesNothing) {
    openRecovery("");
    press("btnSubmit");
    // A few frames give a request that starts late the time to show up before the checks for
    // nothing sent.
    runFrames(3);
    EXPECT_EQ(tcp->last(), nullptr);
    EXPECT_EQ(infoText(), shown(""));
    EXPECT_EQ(waitText(), "");
    EXPECT_TRUE(firstDialog()->visible());
}

TEST_F(Recovery, ResetCodeRouteLeadsToTheCodeDialog) {
    openRecovery(" bob @mail.test");
    press("btnSubmit");
    // Sent as typed, blanks included, once the map is known.
    EXPECT_THAT(sessionAndRequests(), ElementsAre("exec,user.generateresetcode,SID,NONE,"
                                                  "\"email= bob @mail.test&locale=en\""));
    EXPECT_EQ(waitText(), shown(text("MSG_SENDING_CODE_TOMAIL")));
    // Hidden while the answer is awaited but not closed: firstDialog() still finds it, which lets
    // a refusal bring the same dialog back.
    EXPECT_FALSE(firstDialog()->visible());
    reply("user.generateresetcode", "rc=true&");
    EXPECT_EQ(waitText(), "");
    EXPECT_EQ(infoText(), shown(text("MSG_LOSTPASS_CODE_SENT")));
    // Held by the class and not by the dialog, so the address is still there after the first
    // dialog has gone. The blanks are kept here too.
    EXPECT_EQ(VHLossPasswordAdv::defaultMail.get(), " bob @mail.test");
    closeInfo();
    // The change of dialogs waits for the message to be closed. From then on the second dialog is
    // the listener, so replies reach it and no longer the first.
    EXPECT_FALSE(firstDialog());
    ASSERT_TRUE(codeDialog());
    EXPECT_EQ(app->getActualListener(), codeDialog());
    EXPECT_TRUE(find("backDisable2"));
    EXPECT_TRUE(find("newPass1"));
}

TEST_F(Recovery, LoginInformationRouteEndsOnTheForm) {
    openRecovery();
    press("muteMusicButton");
    press("btnSubmit");
    EXPECT_THAT(sessionAndRequests(), ElementsAre("exec,user.sendpasswordtoemail,SID,NONE,"
                                                  "\"email=bob@mail.test&locale=en\""));
    EXPECT_EQ(waitText(), shown(text("MSG_SENDING_INFO_TOMAIL")));
    EXPECT_FALSE(firstDialog()->visible());
    reply("user.sendpasswordtoemail", "rc=true&");
    EXPECT_EQ(infoText(), shown(text("MSG_LOSTPASS_SENT")));
    closeInfo();
    expectFormBack();
    // This route changes nothing on the form: address and password are those typed before, and no
    // login is sent by itself.
    EXPECT_EQ(login->userName->inputText(), "bob@mail.test");
    EXPECT_EQ(login->passWord->inputText(), "pw1");
    EXPECT_THAT(requests(), IsEmpty());
}

TEST_F(Recovery, RefusalsBringTheDialogBackAsItWas) {
    struct Case {
        // Chooses the route: true leaves the reset code ticked, false presses the other option
        // first.
        bool code;
        const char* params;
        std::string shows;
    };
    // An error code with a text of its own shows that text, a code without one is shown as it
    // came, and a refusal that names no error falls back to UNKNOW_MSG.
    const Case cases[] = {
        {true, "rc=false&error=ERROR_OBJECT_NOT_EXISTS&", text("ERROR_OBJECT_NOT_EXISTS")},
        {false, "rc=false&error=ERROR_OBJECT_NOT_EXISTS&", text("ERROR_OBJECT_NOT_EXISTS")},
        {true, "rc=false&error=NO_SUCH_CODE_HERE&", "NO_SUCH_CODE_HERE"},
        {false, "rc=false&", text("UNKNOW_MSG")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.params);
        TearDown();
        start();
        openRecovery("lost@mail.test");
        if (!c.code) press("muteMusicButton");
        press("btnSubmit");
        sessionAndRequests();
        const char* rule = c.code ? "user.generateresetcode" : "user.sendpasswordtoemail";
        reply(rule, c.params);
        EXPECT_EQ(waitText(), "");
        EXPECT_EQ(infoText(), shown(c.shows));
        // Held across closeInfo to compare afterwards: the dialog must be the same object, as a
        // newly built one would have lost the typed address and the chosen option.
        auto dialog = firstDialog();
        ASSERT_TRUE(dialog);
        EXPECT_TRUE(dialog->visible());
        closeInfo();
        // Still open for another try, with its field and option kept.
        ASSERT_EQ(firstDialog(), dialog);
        EXPECT_FALSE(codeDialog());
        EXPECT_EQ(field("pjPass")->inputText(), "lost@mail.test");
        EXPECT_EQ(dialog->isSoundChecked, c.code);
        EXPECT_EQ(VHLossPasswordAdv::defaultMail.get(), "lost@mail.test");
        // The connection outlives a refusal, so the second request leaves at once under the same
        // SID, with no new session to answer.
        press("btnSubmit");
        EXPECT_THAT(requests(), ElementsAre("exec," + std::string(rule) +
                                            ",SID,NONE,\"email=lost@mail.test&locale=en\""));
    }
}

TEST_F(Recovery, ConnectionFailureWhileWaitingShowsTheDialogAgain) {
    openRecovery();
    press("btnSubmit");
    sessionAndRequests();
    // Kept to tell the connections apart: after the next Submit the last one must differ from it,
    // and the request must carry SID2 in place of the old SID.
    auto first = tcp->last();
    first->peerClose();
    runFrames(2);
    EXPECT_EQ(waitText(), "");
    EXPECT_EQ(infoText(), shown(text("MSG_CONNECTION_ERROR_LONG")));
    EXPECT_TRUE(firstDialog()->visible());
    closeInfo();
    ASSERT_TRUE(firstDialog());
    // The failure closed the connection: the next Submit opens another.
    EXPECT_FALSE(app->connectedPrimary());
    press("btnSubmit");
    EXPECT_NE(tcp->last(), first);
    EXPECT_THAT(sessionAndRequests("SID2"), ElementsAre("exec,user.generateresetcode,SID2,NONE,"
                                                        "\"email=bob@mail.test&locale=en\""));
}

TEST_F(Recovery, NoServerMapShowsTheConnectionMessageAndSendsNothing) {
    // Has to be set before Submit, since that is when the map is asked for. With no map there is
    // no server to connect to, hence the null socket below.
    http->setFailure(serverMapURL, HttpFailure::Refused);
    openRecovery();
    press("btnSubmit");
    // A second Submit while the map is asked for starts nothing more.
    press("btnSubmit");
    runFrames(5);
    EXPECT_EQ(infoText(), shown(text("MSG_CONNECTION_ERROR_LONG")));
    EXPECT_EQ(tcp->last(), nullptr);
    closeInfo();
    EXPECT_TRUE(firstDialog()->visible());
    EXPECT_EQ(waitText(), "");
}

TEST_F(Recovery, CodeDialogValidatesInOrderAndSendsNothingUntilAllPass) {
    struct Case {
        const char* what;
        const char* code;
        const char* pass1;
        const char* pass2;
        const char* message;
    };
    // Rows break one or more rules and expect the message of the first one broken. "all empty"
    // also lacks both passwords but is told about the code; "different, one short" has a
    // confirmation of two characters but is told about the difference, because length is checked
    // last.
    const Case cases[] = {
        {"all empty", "", "", "", "MSG_ENTER_CODE_SENT"},
        {"only blanks", "   ", "abcd", "abcd", "MSG_ENTER_CODE_SENT"},
        {"five", "12345", "abcd", "abcd", "MSG_CODE_MUST_BE_6"},
        {"seven", "1234567", "abcd", "abcd", "MSG_CODE_MUST_BE_6"},
        {"both passwords empty", "123456", "", "", "MSG_ENTER_NEW_PASSWORD"},
        {"first password empty", "123456", "", "abcd", "MSG_ENTER_NEW_PASSWORD"},
        {"confirmation empty", "123456", "abcd", "", "MSG_ENTER_NEW_PASSWORD2"},
        {"different, one short", "123456", "abcd", "ab", "MSG_PASS_IS_DIFFERENT"},
        {"differ in case", "123456", "abcd", "abcD", "MSG_PASS_IS_DIFFERENT"},
        {"equal and short", "123456", "abc", "abc", "MSG_PASS_IS_SHORT"},
    };
    // Reached once for the whole table, so the rows also show that a refusal leaves the dialog
    // ready for the next try.
    reachCodeDialog();
    // Takes away what was sent on the way here, so that the empty lists below speak of the refused
    // submits only.
    requests();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fillCode(c.code, c.pass1, c.pass2);
        press("btnSubmit");
        EXPECT_EQ(infoText(), shown(text(c.message)));
        EXPECT_EQ(waitText(), "");
        closeInfo();
        EXPECT_THAT(requests(), IsEmpty());
        // Only the passwords are compared with what was typed: Submit rewrites the code field
        // without its blanks, so the row of "   " would not match.
        EXPECT_EQ(field("newPass1")->inputText(), c.pass1);
        EXPECT_EQ(field("newPass2")->inputText(), c.pass2);
        ASSERT_TRUE(codeDialog());
    }
}

TEST_F(Recovery, CodeLosesItsBlanksBeforeTheChecksAndTheConnectionOpensFirst) {
    reachCodeDialog();
    requests();
    // A failure closed the connection: a Submit opens one even when a check
    // then refuses.
    tcp->last()->peerClose();
    runFrames(2);
    closeInfo();
    ASSERT_FALSE(app->connectedPrimary());
    // Eleven characters, five of them blanks. Without the blanks the code is abcdef, which has the
    // required six, so the first rule still broken is the missing password. The shortened code is
    // also written back to its field.
    fillCode(" ab c de f ", "", "");
    press("btnSubmit");
    EXPECT_EQ(field("pjPass")->inputText(), "abcdef");
    EXPECT_EQ(infoText(), shown(text("MSG_ENTER_NEW_PASSWORD")));
    EXPECT_TRUE(app->connectedPrimary());
    closeInfo();
    // Blanks are dropped from the code only. The one inside the password has to arrive at the
    // server.
    field("newPass1")->setInputText("new pass");
    field("newPass2")->setInputText("new pass");
    press("btnSubmit");
    EXPECT_EQ(waitText(), shown(text("MSG_RESETTING_WITH_CODE")));
    EXPECT_THAT(sessionAndRequests("SID2"),
                ElementsAre("exec,user.resetpasswithcode,SID2,NONE,"
                            "\"newpass=new pass&code=abcdef&email=bob@mail.test&locale=en\""));
}

// A server that takes a recovery request and goes silent: the dialog comes
// back, and its next Submit goes out on a connection of its own.
TEST_F(Recovery, ARequestLeftUnansweredIsGivenUpAndCanBeSentAgain) {
    struct Case {
        const char* rule;
        // Brings a fresh client to the point where the next press of Submit sends the rule of the
        // case.
        std::function<void()> reach;
    };
    const Case cases[] = {
        {"user.generateresetcode", [&] { openRecovery(); }},
        {"user.sendpasswordtoemail",
         [&] {
             openRecovery();
             press("muteMusicButton");
         }},
        {"user.resetpasswithcode",
         [&] {
             reachCodeDialog();
             fillCode("abcdef", "new pass", "new pass");
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rule);
        TearDown();
        start();
        c.reach();
        press("btnSubmit");
        // The session is answered by hand, and then the server says nothing more. The same steps
        // serve the third case, although reachCodeDialog has already given it a session.
        requests();
        runFrames(3);
        serverSends("SID@#@");
        requests();
        auto silent = tcp->last();
        // Just past the limit, so it is the end of the wait that brings the message and not a
        // closed connection.
        advance(kReplyWaitMs + 100);
        EXPECT_EQ(waitText(), "");
        EXPECT_EQ(infoText(), shown(text("MSG_CONNECTION_ERROR_LONG")));
        // The first two cases wait in the first dialog. In the third that one is gone and the
        // lookup gives null, so the code dialog is taken.
        auto dialog = firstDialog() ? firstDialog() : codeDialog();
        ASSERT_TRUE(dialog);
        EXPECT_TRUE(dialog->visible());
        closeInfo();
        press("btnSubmit");
        EXPECT_NE(tcp->last(), silent);
        const auto again = sessionAndRequests("SID2");
        // Must stop the test when it fails, as again[0] may not be read from an empty list.
        ASSERT_EQ(again.size(), 1u);
        EXPECT_TRUE(again[0].starts_with("exec," + std::string(c.rule) + ",SID2,")) << again[0];
    }
}

TEST_F(Recovery, TypedSeparatorsNeverReachTheRequests) {
    // The one-line fields already drop the line feed; the rest goes at the
    // request.
    openRecovery("a&b=c\"d\ne@x.y");
    ASSERT_EQ(field("pjPass")->inputText(), "a&b=c\"de@x.y");
    press("btnSubmit");
    EXPECT_THAT(sessionAndRequests(), ElementsAre("exec,user.generateresetcode,SID,NONE,"
                                                  "\"email=abcde@x.y&locale=en\""));
    reply("user.generateresetcode", "rc=true&");
    closeInfo();
    ASSERT_TRUE(codeDialog());
    // Six characters as typed, three once the separators are gone.
    fillCode("1&2=\"3\n", "p&w=d\"\n1", "p&w=d\"\n1");
    // The length check sees the field, 1&2="3 with six characters, and passes. The separators are
    // taken out afterwards, so the three digits 123 are sent without a refusal.
    press("btnSubmit");
    EXPECT_THAT(requests(), ElementsAre("exec,user.resetpasswithcode,SID,NONE,"
                                        "\"newpass=pwd1&code=123&email=abcde@x.y&locale=en\""));
    // The login form gets the address and password back as they were typed.
    reply("user.resetpasswithcode", "rc=true&");
    closeInfo();
    EXPECT_EQ(login->userName->inputText(), "a&b=c\"de@x.y");
    EXPECT_EQ(login->passWord->inputText(), "p&w=d\"1");
}

TEST_F(Recovery, ResetFillsTheFormWithTheRecoveredAddressAndLogsInOnlyWhenAsked) {
    pastIntro();
    fill("old@mail.test", "old");
    press("forgotButton");
    // Another address than the form holds, so the end of the test can tell which of the two fills
    // the form.
    field("pjPass")->setInputText("bob@mail.test");
    press("btnSubmit");
    sessionAndRequests();
    reply("user.generateresetcode", "rc=true&");
    closeInfo();
    fillCode("123456", "fresh", "fresh");
    press("btnSubmit");
    requests();
    // A refusal keeps the dialog and its fields.
    reply("user.resetpasswithcode", "rc=false&error=PASS_CODE_NO_MATCH&");
    EXPECT_EQ(waitText(), "");
    EXPECT_EQ(infoText(), shown(text("PASS_CODE_NO_MATCH")));
    closeInfo();
    ASSERT_TRUE(codeDialog());
    EXPECT_EQ(field("newPass1")->inputText(), "fresh");
    // The form is written only after a successful reset. A refusal leaves the old address there.
    EXPECT_EQ(login->userName->inputText(), "old@mail.test");

    press("btnSubmit");
    EXPECT_THAT(requests(), ElementsAre("exec,user.resetpasswithcode,SID,NONE,"
                                        "\"newpass=fresh&code=123456&email=bob@mail.test&"
                                        "locale=en\""));
    reply("user.resetpasswithcode", "rc=true&");
    EXPECT_EQ(infoText(), shown(text("MSG_PASS_RESETTED_SUCCESFULLY")));
    closeInfo();
    expectFormBack();
    EXPECT_EQ(login->userName->inputText(), "bob@mail.test");
    EXPECT_EQ(login->passWord->inputText(), "fresh");
    // Leaves time for a login that would start by itself; none may come until submitButton is
    // pressed.
    runFrames(3);
    EXPECT_THAT(requests(), IsEmpty());
    press("submitButton");
    EXPECT_THAT(sessionAndRequests("SID2"),
                ElementsAre("exec,login,SID2,NONE,\"user=bob@mail.test&pass=fresh\""));
}

TEST_F(Recovery, ReplyOfAnotherRuleOrNotAskedForChangesNothing) {
    reachCodeDialog();
    requests();
    // This is the rule the open dialog uses, but nothing has been submitted yet. The next reply
    // belongs to the first dialog's request, which was answered before. Neither may show a message
    // or close the dialog.
    reply("user.resetpasswithcode", "rc=true&");
    reply("user.generateresetcode", "rc=false&error=ERROR_OBJECT_NOT_EXISTS&");
    EXPECT_EQ(infoText(), shown(""));
    ASSERT_TRUE(codeDialog());
}

TEST_F(Recovery, CloseLeavesTheFormAsItWas) {
    for (bool fromCodeDialog : {false, true}) {
        SCOPED_TRACE(fromCodeDialog);
        TearDown();
        start();
        if (fromCodeDialog) {
            reachCodeDialog("bob@mail.test");
            fillCode("123456", "fresh", "fresh");
        } else {
            openRecovery("bob@mail.test");
            // Typed but never submitted, so it must reach neither the login form nor defaultMail.
            field("pjPass")->setInputText("other@mail.test");
        }
        requests();
        audio->clearEffects();
        press("btnClose");
        expectFormBack();
        // Closing by this button is silent, unlike the options, which sound on every press.
        EXPECT_THAT(audio->effects(), IsEmpty());
        EXPECT_EQ(login->userName->inputText(), "bob@mail.test");
        EXPECT_EQ(login->passWord->inputText(), "pw1");
        EXPECT_EQ(VHLossPasswordAdv::defaultMail.get(), "bob@mail.test");
        EXPECT_THAT(requests(), IsEmpty());
        // A new recovery starts again from the first dialog.
        press("forgotButton");
        EXPECT_TRUE(firstDialog());
        EXPECT_FALSE(codeDialog());
    }
}

}  // namespace
}  // namespace vh::test
