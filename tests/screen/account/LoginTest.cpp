/*
 * Drives the login form and its registration dialog through a running client, with the test
 * playing the account server, and checks what is shown, sent and remembered. A typical test waits
 * out the opening, fills the form and starts an attempt; sessionAndRequests() then supplies the
 * session id and collects the lines written, and reply() answers them. That order counts: the
 * request carries the session id, and a login tapped during the opening pause starts nothing. An
 * unknown address leads from the form to the registration dialog, then back by cancelling or by a
 * second login. Loops that need a new client per case call TearDown() and start(), which
 * preferences survive.
 */
#include "AccountFixture.h"
#include "core/ReplyWait.h"
#include "locale/VHLocale.h"
#include "platform/classic/InputField.h"

namespace vh::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The fixture's SetUp() has already brought up a client with the login on screen, so a test begins
// at the opening pause.
class Login : public AccountScreens {
  protected:
    // An unknown address's registration, confirmed and sent.
    void submitRegistration() {
        pastIntro();
        fill("new@mail.test", "pw1");
        login->loginClicked();
        sessionAndRequests();
        reply("login", "rc=false&error=ERROR_USER_DOESNOT_EXISTS&");
        // The repeated password must equal the one on the login form; a different one is answered
        // with MSG_PASS_NOTMATCH and nothing is sent.
        field("pjPass")->setInputText("pw1");
        // The createuser line is left unread here, so a caller that looks at later requests has to
        // take it with requests() first.
        press("btnSubmit");
    }
};

TEST_F(Login, AttemptAsksForTheMapThenLogsInOnANewAccountConnection) {
    pastIntro();
    fill("bob@mail.test", "pw1");
    press("submitButton");
    // The server map has not been fetched yet, so the status names the search first and reaches
    // VALIDATING once the login line is out.
    EXPECT_EQ(status(), text("SEARCHING_SERVER"));
    EXPECT_FALSE(find("submitButton")->visible());
    EXPECT_FALSE(find("forgotButton")->visible());
    EXPECT_THAT(sessionAndRequests(),
                ElementsAre("exec,login,SID,NONE,\"user=bob@mail.test&pass=pw1\""));
    EXPECT_EQ(status(), text("VALIDATING"));
    EXPECT_TRUE(app->connectedPrimary());
}

TEST_F(Login, TypedSeparatorsNeverReachTheRequest) {
    pastIntro();
    fill("a&b=c\"d\ne@x.y", "p&w=d\"\r\n1");
    login->loginClicked();
    EXPECT_THAT(sessionAndRequests(),
                ElementsAre("exec,login,SID,NONE,\"user=abcde@x.y&pass=pwd1\""));
}

TEST_F(Login, EmptyFieldsSendNothing) {
    struct Case {
        const char* user;
        const char* pass;
        const char* message;
    };
    // With both fields empty the user name is the one complained of: it is checked before the
    // password.
    const Case cases[] = {{"", "", "USERNAME_ISEMPTY"},
                          {"", "pw", "USERNAME_ISEMPTY"},
                          {"bob@mail.test", "", "PASS_ISEMPTY"}};
    pastIntro();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        fill(c.user, c.pass);
        press("submitButton");
        EXPECT_EQ(infoText(), shown(text(c.message)));
        closeInfo();
        EXPECT_TRUE(find("submitButton")->visible());
    }
    // One client serves all three rows, so this covers them together: not even a connection was
    // opened.
    EXPECT_EQ(tcp->last(), nullptr);
}

TEST_F(Login, TapDuringTheOpeningPauseDoesNothingButRememberAnswers) {
    fill("bob@mail.test", "pw1");
    press("submitButton");
    press("rememberButton");
    // The box starts out checked, so a single press during the pause clears it.
    EXPECT_FALSE(login->isChecked);
    // Gives an attempt wrongly begun by the tap time to show itself before the checks.
    runFrames(2);
    EXPECT_EQ(infoText(), shown(""));
    EXPECT_EQ(tcp->last(), nullptr);
    EXPECT_TRUE(find("submitButton")->visible());
}

TEST_F(Login, EnterMovesToAnEmptyPasswordElseLogsIn) {
    pastIntro();
    // Both fields are still empty, so Enter must not start an attempt.
    key(13);
    EXPECT_EQ(tcp->last(), nullptr);
    fill("bob@mail.test", "pw1");
    key(13);
    EXPECT_THAT(sessionAndRequests(),
                ElementsAre("exec,login,SID,NONE,\"user=bob@mail.test&pass=pw1\""));
    // While the attempt runs the button is hidden and Enter does nothing.
    key(13);
    EXPECT_THAT(requests(), IsEmpty());
}

TEST_F(Login, SecondTapWhileAnAttemptRunsStartsNoSecondAttempt) {
    pastIntro();
    fill("bob@mail.test", "pw1");
    login->loginClicked();
    login->loginClicked();
    // The second tap comes before the first attempt has a session id; a single login line shows
    // that it queued nothing of its own.
    EXPECT_EQ(sessionAndRequests().size(), 1u);
}

// While an attempt runs the recovery is not offered: opened, it would take
// the login's answer and leave the form waiting for it for good.
TEST_F(Login, NoRecoveryWhileAnAttemptRuns) {
    pastIntro();
    fill("bob@mail.test", "pw1");
    login->loginClicked();
    sessionAndRequests();
    // The password field gains the focus again.
    login->passWord->dispatchEvent(Event(kFocusIn, true));
    EXPECT_FALSE(find("forgotButton")->visible());
    reply("login", "rc=false&error=ERROR_LOGIN_AUTHFAILED&");
    closeInfo();
    login->loginClicked();
    // The refused attempt left the map known, so VALIDATING appears at once, without a frame being
    // run.
    EXPECT_EQ(status(), text("VALIDATING")) << "the form still works";
}

TEST_F(Login, SecondAttemptWithTheMapKnownGoesStraightToValidating) {
    pastIntro();
    fill("bob@mail.test", "pw1");
    login->loginClicked();
    sessionAndRequests();
    auto first = tcp->last();
    reply("login", "rc=false&error=ERROR_LOGIN_AUTHFAILED&");
    closeInfo();
    login->loginClicked();
    EXPECT_EQ(status(), text("VALIDATING"));
    // A refused connection is not used again: the new attempt opens another, and its request must
    // carry that connection's id, SID2.
    EXPECT_NE(tcp->last(), first);
    EXPECT_THAT(sessionAndRequests("SID2"),
                ElementsAre("exec,login,SID2,NONE,\"user=bob@mail.test&pass=pw1\""));
}

// Each row gives the typed values and the server's error, then the dialog, the status line and the
// password left in the field. No row may open the registration, even when the user is unknown,
// because there either the address or the password is unfit for an account.
TEST_F(Login, RefusalsFollowTheErrorTable) {
    struct Case {
        const char* what;
        const char* user;
        const char* pass;
        const char* params;
        std::string dialog;
        std::string status;
        const char* passAfter;
    };
    // The expected texts are looked up in the client that the loop is about to tear down, so they
    // are kept as std::string copies. In the ban row %1 becomes the generic reason, as the reply
    // has none, and %2 becomes the 5 of ban_time. A code without a text opens no dialog text and
    // is shown raw in the status.
    const Case cases[] = {
        {"no user, address without @", "bob", "pw1", "error=ERROR_USER_DOESNOT_EXISTS&",
         text("MSG_NOUSER_BUT_INVALIDMAIL"), text("VHLogin.INFO1"), "pw1"},
        {"no user, password with a blank", "bob@mail.test", "p w",
         "error=ERROR_USER_DOESNOT_EXISTS&", text("MSG_NOUSER_BUT_INVALIDPASSWORD"),
         text("VHLogin.INFO1"), ""},
        // The address is judged first: the password is kept for the next try.
        {"no user, address without @ and a password with a blank", "bob", "p w",
         "error=ERROR_USER_DOESNOT_EXISTS&", text("MSG_NOUSER_BUT_INVALIDMAIL"),
         text("VHLogin.INFO1"), "p w"},
        {"maintenance", "bob@mail.test", "pw1", "error=ERROR_SERVER_IS_IN_MAINTENANCE&",
         text("ERROR_SERVER_IS_IN_MAINTENANCE"), text("ERROR_SERVER_IS_IN_MAINTENANCE"), "pw1"},
        {"old client", "bob@mail.test", "pw1", "error=ERROR_CLIENT_NOT_SUPPORTED&",
         text("ERROR_CLIENT_NOT_SUPPORTED"), text("ERROR_CLIENT_NOT_SUPPORTED_SHORT"), "pw1"},
        {"wrong password", "bob@mail.test", "pw1", "error=ERROR_LOGIN_AUTHFAILED&",
         text("ERROR_LOGIN_AUTHFAILED"), text("ERROR_LOGIN_AUTHFAILED"), "pw1"},
        {"ban without reason", "bob@mail.test", "pw1", "error=BAN_ERROR_BAN_ACTIVE&ban_time=5&",
         VHLocale::replaceOnce(
             VHLocale::replaceOnce(text("BAN_MESSAGE"), "%1", text("BAN_GENERIC")), "%2", "5"),
         "", "pw1"},
        {"unknown code", "bob@mail.test", "pw1", "error=NO_SUCH_CODE_HERE&", "",
         "NO_SUCH_CODE_HERE", "pw1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Ends the client from SetUp() or from the row before; the last one started is left for
        // the framework to tear down.
        TearDown();
        start();
        pastIntro();
        fill(c.user, c.pass);
        login->loginClicked();
        sessionAndRequests();
        reply("login", std::string("rc=false&") + c.params);
        EXPECT_EQ(infoText(), shown(c.dialog));
        EXPECT_EQ(status(), c.status);
        EXPECT_EQ(login->passWord->inputText(), c.passAfter);
        EXPECT_TRUE(find("submitButton")->visible());
        EXPECT_TRUE(find("rememberButton")->visible());
        EXPECT_FALSE(app->getPreviousVHScreen("VHNewUser"));
    }
}

TEST_F(Login, ReplyOfAnotherRuleOrNotAskedForChangesNothing) {
    pastIntro();
    fill("bob@mail.test", "pw1");
    login->loginClicked();
    sessionAndRequests();
    // The error is one that the login would act on, so only the rule's name can keep it from
    // ending the attempt.
    reply("player.getplayerinfo", "rc=false&error=ERROR_LOGIN_AUTHFAILED&");
    EXPECT_EQ(status(), text("VALIDATING"));
    // This answer settles the attempt, so the refusal after it finds nobody waiting.
    reply("login", "rc=true&user=bob&");
    reply("login", "rc=false&error=ERROR_LOGIN_AUTHFAILED&");
    EXPECT_EQ(infoText(), shown("")) << "the second answer was never asked for";
}

TEST_F(Login, SuccessRemembersOrForgetsAndOpensTheCharacterList) {
    // Remembering comes first on purpose: the second pass then starts with a stored user and has
    // to erase it, not merely refrain from writing one.
    for (bool remember : {true, false}) {
        SCOPED_TRACE(remember);
        TearDown();
        start();
        pastIntro();
        if (!remember) press("rememberButton");
        fill("bob@mail.test", "pw1");
        login->loginClicked();
        sessionAndRequests();
        reply("login", "rc=true&user=Bob@Mail.test&");
        EXPECT_THAT(requests(), ElementsAre("exec,user.setuserlocale,SID,NONE,\"locale=en\""));
        EXPECT_EQ(app->globalUser, "Bob@Mail.test");
        EXPECT_EQ(app->globalPassword, "pw1");
        EXPECT_TRUE(app->getPreviousVHScreen("VHPlayers"));
        EXPECT_FALSE(app->getPreviousVHScreen("VHLogin"));
        // The fixture's own pointer keeps the closed screen alive, so its state can still be read
        // here.
        EXPECT_TRUE(login->isUnloaded);
        credentials->poll();
        EXPECT_EQ(app->getPreference("so.data.user"), remember ? "bob@mail.test" : "");
        EXPECT_EQ(credentials->peek("pwd").value_or(""), remember ? "pw1" : "");
        // The greeting is for a fresh registration; an ordinary login must not bring it.
        EXPECT_EQ(count("VHPlayers.showNewUserMessage"), 0u);
    }
}

TEST_F(Login, RememberedValuesFillTheFormAndATypedPasswordWins) {
    // The login from SetUp() is already open, so these values count from the next start() on.
    app->setPreference("so.data.user", "kept@mail.test");
    app->setPreference("so.data.pwd", "kept");
    for (bool typedFirst : {false, true}) {
        SCOPED_TRACE(typedFirst);
        TearDown();
        start();
        // Typed before the opening ends, so the remembered password arrives at a field already in
        // use and must leave it alone. The empty user name is still filled in.
        if (typedFirst) login->passWord->setInputText("typed");
        pastIntro();
        EXPECT_EQ(login->userName->inputText(), "kept@mail.test");
        EXPECT_EQ(login->passWord->inputText(), typedFirst ? "typed" : "kept");
    }
}

// The keyring may fail to erase the password of a player who asked to be
// forgotten: with no user remembered it is never filled in.
TEST_F(Login, APasswordWithNoUserRememberedIsNotFilledIn) {
    app->setPreference("so.data.pwd", "kept");
    // Never remembered first, then forgotten.
    for (bool forgotten : {false, true}) {
        SCOPED_TRACE(forgotten ? "forgotten" : "never remembered");
        if (forgotten) app->setPreference("so.data.user", "");
        TearDown();
        start();
        pastIntro();
        EXPECT_EQ(login->userName->inputText(), "");
        EXPECT_EQ(login->passWord->inputText(), "");
    }
}

TEST_F(Login, ConnectionFailureBringsTheFormBack) {
    pastIntro();
    fill("bob@mail.test", "pw1");
    login->loginClicked();
    runFrames(3);
    // No session id has been given yet, so the failure strikes before any login line could carry
    // one.
    login->notifyConnectionError();
    EXPECT_EQ(infoText(), shown(text("MSG_CONNECTION_ERROR_LONG")));
    EXPECT_EQ(status(), text("MSG_CONNECTION_ERROR_SHORT"));
    EXPECT_TRUE(find("submitButton")->visible());
    EXPECT_EQ(login->userName->inputText(), "bob@mail.test");
}

// A server that gives its session id and then nothing: the attempt is given
// up, the form comes back, and the next attempt opens a connection of its
// own.
TEST_F(Login, AnAccountServerThatGoesSilentIsGivenUpAndTheFormWorksAgain) {
    pastIntro();
    fill("bob@mail.test", "pw1");
    press("submitButton");
    sessionAndRequests();
    auto silent = tcp->last();
    // One second short of the limit the attempt must still stand; the next second ends it.
    advance(kReplyWaitMs - 1000);
    EXPECT_EQ(status(), text("VALIDATING"));
    EXPECT_FALSE(find("submitButton")->visible());
    advance(1000);
    EXPECT_EQ(infoText(), shown(text("MSG_CONNECTION_ERROR_LONG")));
    EXPECT_EQ(status(), text("MSG_CONNECTION_ERROR_SHORT"));
    EXPECT_TRUE(find("submitButton")->visible());
    EXPECT_TRUE(find("forgotButton")->visible());
    // The client closes the silent connection itself, so a late answer cannot be taken for the
    // next attempt's.
    EXPECT_TRUE(silent->closedByClient());
    closeInfo();
    press("submitButton");
    EXPECT_NE(tcp->last(), silent);
    EXPECT_THAT(sessionAndRequests("SID2"),
                ElementsAre("exec,login,SID2,NONE,\"user=bob@mail.test&pass=pw1\""));
    reply("login", "rc=true&user=bob@mail.test&");
    EXPECT_TRUE(app->getPreviousVHScreen("VHPlayers"));
}

TEST_F(Login, ARegistrationLeftUnansweredIsGivenUpAndCanBeSentAgain) {
    submitRegistration();
    // Takes the first createuser line away, so that the count further down sees the repeated one
    // alone.
    requests();
    auto silent = tcp->last();
    advance(kReplyWaitMs + 100);
    EXPECT_EQ(waitText(), "");
    EXPECT_EQ(infoText(), shown(text("MSG_CONNECTION_ERROR_LONG")));
    // The dialog stays open with its fields filled, which is why the next press can send the
    // registration without retyping.
    ASSERT_TRUE(app->getPreviousVHScreen("VHNewUser"));
    closeInfo();
    press("btnSubmit");
    EXPECT_NE(tcp->last(), silent);
    const auto again = sessionAndRequests("SID2");
    ASSERT_EQ(again.size(), 1u);
    EXPECT_TRUE(again[0].starts_with("exec,createuser,SID2,NONE,\"nick=new@mail.test&"))
        << again[0];
    reply("createuser", "rc=true&");
    EXPECT_FALSE(app->getPreviousVHScreen("VHNewUser"));
}

TEST_F(Login, RegistrationRoundTripLogsInAgainAndGreets) {
    pastIntro();
    fill(" new @mail.test", "pw1");
    login->loginClicked();
    sessionAndRequests();
    reply("login", "rc=false&error=ERROR_USER_DOESNOT_EXISTS&");
    // Blanks in the address are removed rather than refused, unlike a blank in the password, so "
    // new @mail.test" can go on to registration.
    EXPECT_EQ(login->userName->inputText(), "new@mail.test");
    ASSERT_TRUE(app->getPreviousVHScreen("VHNewUser"));
    EXPECT_TRUE(find("backDisable"));
    // Enter belongs to the dialog over the form.
    key(13);
    // Were the key to reach the form beneath, a second login line would be waiting here.
    EXPECT_THAT(requests(), IsEmpty());

    type("pjPass", "pw2");
    press("btnSubmit");
    EXPECT_EQ(infoText(), shown(text("MSG_PASS_NOTMATCH")));
    closeInfo();
    EXPECT_THAT(requests(), IsEmpty());
    field("pjPass")->setInputText("pw1");
    press("btnSubmit");
    EXPECT_TRUE(app->getPreviousVHScreen("VHDialogWait"));
    auto created = requests();
    ASSERT_EQ(created.size(), 1u);
    // Compared as a prefix, since what follows platform= depends on the machine running the test.
    EXPECT_TRUE(
        created[0].starts_with("exec,createuser,SID,NONE,\"nick=new@mail.test&pass=pw1&"
                               "email=new@mail.test&locale=en&platform="))
        << created[0];
    reply("createuser", "rc=false&error=ERROR_NICK_TAKEN&");
    EXPECT_EQ(infoText(), shown("ERROR_NICK_TAKEN"));
    closeInfo();
    // A refusal by the server keeps the dialog and its connection, so the second try needs no new
    // session id.
    press("btnSubmit");
    requests();
    reply("createuser", "rc=true&");
    EXPECT_FALSE(app->getPreviousVHScreen("VHNewUser"));
    EXPECT_FALSE(find("backDisable"));
    // Success closes the dialog and logs in by itself, on a new connection with the address and
    // password just registered.
    EXPECT_THAT(sessionAndRequests("SID2"),
                ElementsAre("exec,login,SID2,NONE,\"user=new@mail.test&pass=pw1\""));
    reply("login", "rc=true&user=new@mail.test&");
    EXPECT_EQ(count("VHPlayers.showNewUserMessage"), 1u);
}

TEST_F(Login, CancelledRegistrationBringsTheFormBack) {
    for (const char* button : {"btnCancel", "btnClose"}) {
        SCOPED_TRACE(button);
        TearDown();
        start();
        pastIntro();
        fill("new@mail.test", "pw1");
        login->loginClicked();
        sessionAndRequests();
        reply("login", "rc=false&error=ERROR_USER_DOESNOT_EXISTS&");
        press(button);
        EXPECT_FALSE(app->getPreviousVHScreen("VHNewUser"));
        EXPECT_FALSE(find("backDisable"));
        EXPECT_EQ(status(), text("VHLogin.INFO1"));
        EXPECT_TRUE(find("submitButton")->visible());
        EXPECT_THAT(requests(), IsEmpty());
        // Server answers and connection errors must go to the form again, or the next attempt
        // would never hear its reply.
        EXPECT_EQ(app->getActualListener(), login);
    }
}

TEST_F(Login, RegistrationQuestionShowsTheAddressAsText) {
    pastIntro();
    fill("<i>x</i>@mail.test", "pw1");
    login->loginClicked();
    sessionAndRequests();
    reply("login", "rc=false&error=ERROR_USER_DOESNOT_EXISTS&");
    auto question = std::dynamic_pointer_cast<TextField>(find("DescriptionHeader"));
    ASSERT_TRUE(question);
    // The tags must be found letter for letter: an address is the player's own text and may not
    // style the question.
    EXPECT_NE(question->text().find("<i>x</i>@mail.test"), std::string::npos) << question->text();
}

TEST_F(Login, ConnectionFailureWhileCreatingClosesTheWaitBox) {
    submitRegistration();
    // The failure is handed to whichever screen listens at that moment, here the registration and
    // not the login beneath it.
    app->getActualListener()->notifyConnectionError();
    EXPECT_FALSE(app->getPreviousVHScreen("VHDialogWait"));
    EXPECT_EQ(infoText(), shown(text("MSG_CONNECTION_ERROR_LONG")));
    closeInfo();
    // The registration outlives the failure, so it can still be cancelled, and that brings the
    // login form back.
    press("btnCancel");
    EXPECT_TRUE(find("submitButton")->visible());
}

}  // namespace
}  // namespace vh::test
