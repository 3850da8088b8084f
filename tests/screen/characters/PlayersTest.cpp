/*
 * Plays the server's part against the character list: a test opens the list, answers its request
 * with rows, taps a slot, then checks the labels, the client's state and the requests that went
 * out. The list and creation go over the account connection, while a tap opens a second one to the
 * world server for the login. A server's first message is its session id, as in "W1@#@", and a
 * request that needs the id goes out after it, so the order of the scripted messages matters.
 * Recorded requests pile up until forget(), which tests call before they check for an exact set.
 */
#include "CharactersFixture.h"

namespace vh::test {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;

TEST_F(Characters, EveryEntryStartsTheNextCharacterAfreshAndAsksForTheList) {
    // Each value planted here is the opposite of what an entry must leave behind: skipped
    // tutorials, a forbidden skill, errors not notified and reconnecting switched on. A reset that
    // misses one of them therefore fails a check below.
    VHTutorialMsg::stepsDone["WELCOME"] = "2";
    app->player().apply([&](PlayerRecord& r) {
        r.roomsTutorialSkipped = r.duelsTutorialSkipped = r.duelTutorialSkipped = true;
        r.globalForbidenSkills = std::map<std::string, std::string>{{"SKILL-X", "1"}};
    });
    app->notifyOnError = false;
    app->tryReconnect = true;
    forget();
    auto list = openPlayers();
    ASSERT_TRUE(list);
    EXPECT_EQ(VHTutorialMsg::isStepDone("WELCOME"), 0);
    EXPECT_FALSE(app->roomsTutorialSkipped || app->duelsTutorialSkipped ||
                 app->duelTutorialSkipped);
    EXPECT_FALSE(app->globalForbidenSkills);
    EXPECT_TRUE(app->notifyOnError);
    EXPECT_FALSE(app->tryReconnect);
    EXPECT_EQ(app->getActualListener(), list);
    EXPECT_THAT(sent("player.getuserplayers"),
                ElementsAre("exec,player.getuserplayers,ACC,NONE,\"\""));
    // No answer has been given yet, so the slots are still loading and creation is not offered.
    for (const char* n : {"loading1Label", "loading2Label", "loading3Label"}) EXPECT_TRUE(shown(n));
    EXPECT_FALSE(shown("addButton1"));
    EXPECT_EQ(labelText("statusLabel2"), VHLocale::getNlsString("SELECT_PLAYER_OR_NEWONE"));

    // A reload (after a creation or deletion) is an entry like any other.
    app->player().apply([&](PlayerRecord& r) { r.roomsTutorialSkipped = true; });
    app->transitionTo("VHPlayers", "VHPlayers");
    EXPECT_FALSE(app->roomsTutorialSkipped);
}

TEST_F(Characters, RowsFillTheSlotsInOrderAndEmptySlotsOfferCreation) {
    struct Case {
        const char* name;
        std::vector<std::string> rows;
        std::vector<std::string> nicks;  // per slot, "" for empty
        bool failed = false;
    };
    // There are three slots, so of four rows "Dee" has no place and must not turn up anywhere in
    // the tree. A refusal ends the loading just as an empty list does, with three slots open for
    // creation.
    const Case cases[] = {
        {"none", {}, {"", "", ""}},
        {"one", {"Ann"}, {"Ann", "", ""}},
        {"two", {"Ann", "Bo"}, {"Ann", "Bo", ""}},
        {"four", {"Ann", "Bo", "Cy", "Dee"}, {"Ann", "Bo", "Cy"}},
        {"a refusal has no rows", {}, {"", "", ""}, true},
    };
    // The passes share one client and reopen the list, so they also prove that a slot is emptied
    // again: after "four" filled all three, the refusal must show three add buttons.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        openPlayers();
        reply(c.failed ? "rc,player.getuserplayers,0,0,\"rc=false&error=ERROR_X&\""
                       : playersReply(c.rows));
        for (int i = 0; i < 3; ++i) {
            std::string n = std::to_string(i + 1);
            bool filled = !c.nicks[i].empty();
            EXPECT_FALSE(shown("loading" + n + "Label"));
            EXPECT_EQ(shown("addButton" + n), !filled) << "slot " << n;
            EXPECT_EQ(shown("submitButton" + n), filled) << "slot " << n;
            EXPECT_EQ(shown("deleteButton" + n), filled) << "slot " << n;
            EXPECT_EQ(shown("player" + n + "Profession"), filled) << "slot " << n;
            if (filled) {
                EXPECT_EQ(labelText("player" + n + "Label"), c.nicks[i]);
            }
        }
        EXPECT_EQ(dumpTree().find("Dee"), std::string::npos);
    }
}

TEST_F(Characters, ATapLogsTheCharacterInOnTheWorldServerWithNoQuoteInTheNick) {
    auto list = openPlayers();
    // The second row's nick is Bo"b, which must become Bob before it is shown, stored in
    // globalPlayer or sent. The login's parameters travel between quotes of their own, so a quote
    // left in the nick would read as their end.
    reply(playersReply({"Ann", "Bo\"b|PRF-WARLORD"}));
    ASSERT_EQ(labelText("player2Label"), "Bob");
    // tcp->last() is the newest connection. The account's is kept to show that the tap opened
    // another one beside it.
    auto account = tcp->last();
    press("submitButton2");
    EXPECT_EQ(app->globalPlayer, "Bob");
    EXPECT_EQ(sounds("btnPressed"), 1u);
    EXPECT_FALSE(list->acceptClicks);
    EXPECT_EQ(labelText("statusLabel2"), VHLocale::getNlsString("CONNECTING_WORLD_SERVER"));
    ASSERT_NE(tcp->last(), account) << "a world connection was opened";
    EXPECT_TRUE(app->connectedSecondary());
    // The login waits for this message because it carries the world server's id, W1, and not that
    // of the account server.
    serverSends("W1@#@");
    EXPECT_THAT(sent("rlogin"),
                ElementsAre("exec,rlogin,W1,NONE,\"fetchmatch=1&isvhmode=1&islight=1&nick=Bob&"
                            "user=ann&pass=pw\""));
    // Taps wait for the answer.
    press("submitButton1");
    press("addButton3");
    // The first tap set acceptClicks to false and rlogin is still unanswered, so neither another
    // login nor the creation screen may follow.
    EXPECT_EQ(sent("rlogin").size(), 1u);
    EXPECT_FALSE(app->getPreviousVHScreen("VHNewPlayer"));
}

// Inside the quotes every field of a collection has, a server may wrap the
// nick in a pair of its own; neither quote is part of the nick.
TEST_F(Characters, ANickWrappedInQuotesIsShownAndSentWithoutEither) {
    struct Case {
        const char* listed;
        const char* nick;
    };
    const Case cases[] = {
        {"\"Ann\"", "Ann"},
        {"\"Ann", "Ann"},
        {"Ann\"", "Ann"},
        {"Ann", "Ann"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.listed);
        openPlayers();
        reply(playersReply({c.listed}));
        EXPECT_EQ(labelText("player1Label"), c.nick);
        press("submitButton1");
        EXPECT_EQ(app->globalPlayer, c.nick);
        serverSends("W1@#@");
        // Nothing clears the record between passes, so logins of earlier cases are still in it and
        // the last one is the one to check.
        const auto logins = sent("rlogin");
        ASSERT_FALSE(logins.empty());
        EXPECT_THAT(logins.back(), HasSubstr(std::string("&nick=") + c.nick + "&user="));
    }
}

TEST_F(Characters, TheWorldLoginReplySetsThePlayerAndTheTournamentThenOpensTheHub) {
    struct Case {
        const char* name;
        std::string params;
        std::optional<std::string> match;
        bool started;
        int minutes;
        std::optional<std::string> round;
        bool siege;
    };
    // How the reply is read: 12.7 minutes are cut to 12, not rounded to 13, and "soon" counts as
    // 0. A tournament without a running field has started, one with running=0 has not. A siege
    // needs issiege to be exactly "1", so "yes" is no siege. An absent round stays empty, and
    // without a matchid there is no tournament id.
    const Case cases[] = {
        {"not started", "matchid=M1&running=0&timetostart=12.7&issiege=1&", "M1", false, 12,
         std::nullopt, true},
        {"no running means started", "matchid=M2&round=3&", "M2", true, 0, "3", false},
        {"running, siege other than 1", "matchid=M3&running=1&round=2&issiege=yes&", "M3", true, 0,
         "2", false},
        {"minutes not a number", "matchid=M4&running=0&timetostart=soon&", "M4", false, 0,
         std::nullopt, false},
        {"no tournament", "", std::nullopt, false, 0, std::nullopt, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A tournament from an earlier login is planted so that the case without one proves that
        // the reply clears it; with nothing set before, an untouched value would pass too.
        app->setTournamentId("OLD", false, 0, std::nullopt, false);
        // Set to false so that the true expected below has to come from the reply, whose
        // playerresetted field is present but empty.
        app->player().apply([&](PlayerRecord& r) { r.globalHasBeenReseted = false; });
        openPlayers();
        reply(playersReply({"Ann"}));
        press("submitButton1");
        serverSends("W@#@");
        // Earlier passes asked for live events as well; without this the check for exactly one
        // such request would fail from the second case on.
        forget();
        reply("rc,rlogin,0,0,\"rc=true&playerresetted=&room_code=ROOM-2&profession=PRF-WIZARD&" +
              c.params + "\"");
        EXPECT_TRUE(app->globalHasBeenReseted);
        EXPECT_EQ(app->globalLastRoom, "ROOM-2");
        EXPECT_EQ(app->globalPlayerProfession, "PRF-WIZARD");
        EXPECT_EQ(app->tournament()->id, c.match);
        if (c.match) {
            EXPECT_EQ(app->tournament()->started, c.started);
            EXPECT_EQ(app->tournament()->timeToStart, c.minutes);
            EXPECT_EQ(app->tournament()->currentRound, c.round);
            EXPECT_EQ(app->tournament()->isSiege, c.siege);
        }
        EXPECT_THAT(sent("player.getplayerliveevents"),
                    ElementsAre("exec,player.getplayerliveevents,W,NONE,\"hasattacks=1\""));
        // The catalogue was current: the hub opens at once.
        EXPECT_TRUE(app->getPreviousVHScreen("VHRooms"));
        EXPECT_FALSE(app->getPreviousVHScreen("VHPlayers"));
        // A successful login turns round the two settings that an entry to the list makes:
        // reconnecting is now on and the error notice off.
        EXPECT_TRUE(app->tryReconnect);
        EXPECT_FALSE(app->notifyOnError);
        // Puts the client back where the first pass began: hub left, both connections closed, and
        // a new account connection that has its id. The next pass can then open the list and log
        // in from the account server again.
        app->transitionTo("VHRooms", "VHLogin");
        app->disconnectAll();
        app->connectPrimary();
        runFrames(1);
        serverSends("ACC@#@");
    }
}

TEST_F(Characters, AStuckCatalogueShowsItsPercentEachSecondAndTheHubOpensOnTheFiftyFirst) {
    // 40 of 100 is the 40% in the text below. It is reported before the login, so the login's
    // answer finds the catalogue unfinished and starts the wait instead of opening the hub.
    app->handleCardProgress(40, 100);
    auto list = logInAnn("rc=true&room_code=R&");
    ASSERT_TRUE(list->waiting());
    EXPECT_FALSE(list->acceptClicks);
    const std::string text = VHLocale::getNlsString("CONNECTING_WORLD_SERVER") + " (40%)";
    // One advance of 1000 ms is one tick. Ticks 1 to 50 leave the text and the screen as they are,
    // and the next one opens the hub although the catalogue still stands at 40%, so a stuck
    // download cannot hold the player for good.
    for (int tick = 1; tick <= 50; ++tick) {
        advance(1000);
        ASSERT_EQ(labelText("statusLabel2"), text) << "tick " << tick;
        ASSERT_FALSE(app->getPreviousVHScreen("VHRooms")) << "tick " << tick;
    }
    advance(1000);
    EXPECT_TRUE(app->getPreviousVHScreen("VHRooms"));
}

TEST_F(Characters, TheWaitEndsOnTheFirstTickWithTheCatalogueComplete) {
    app->handleCardProgress(40, 100);
    auto list = logInAnn();
    advance(1000);
    app->handleCardProgress(100, 100);
    // Completion by itself opens nothing. The wait looks at the progress on its tick, so the hub
    // follows with the next second.
    EXPECT_FALSE(app->getPreviousVHScreen("VHRooms"));
    advance(1000);
    EXPECT_TRUE(app->getPreviousVHScreen("VHRooms"));
}

TEST_F(Characters, BackDuringTheWaitStopsItAndTheHubNeverOpens) {
    app->handleCardProgress(40, 100);
    auto list = logInAnn();
    advance(3000);
    press("btnExit");
    EXPECT_FALSE(list->waiting());
    EXPECT_TRUE(app->getPreviousVHScreen("VHLogin"));
    // 60 seconds is past the 51 ticks after which a wait gives up, so one left running behind the
    // login screen would have opened the hub by now.
    advance(60000);
    EXPECT_FALSE(app->getPreviousVHScreen("VHRooms"));
}

TEST_F(Characters, AConnectionErrorIsShownAndDuringTheWaitStartsNoSecondOne) {
    auto list = openPlayers();
    reply(playersReply({"Ann", "Bo"}));
    press("submitButton1");
    // The newest connection is the world server's, cut before it gave an id. The frame after it
    // lets the client notice the close.
    tcp->last()->peerClose();
    runFrames(1);
    EXPECT_EQ(infoText(), inDialog(VHLocale::getNlsString("MSG_CONNECTION_ERROR_LONG")));
    EXPECT_EQ(labelText("statusLabel2"), VHLocale::getNlsString("MSG_CONNECTION_ERROR_SHORT"));
    EXPECT_TRUE(list->acceptClicks);

    // The next tap connects to the world server afresh.
    app->unloadPreviousVHScreen("VHDialogInfo");
    // Takes the catalogue back to 40% so that the second login ends in the wait and not at once in
    // the hub.
    app->handleCardProgress(40, 100);
    auto broken = tcp->last();
    press("submitButton1");
    ASSERT_NE(tcp->last(), broken);
    serverSends("W2@#@");
    reply("rc,rlogin,0,0,\"rc=true&\"");
    ASSERT_TRUE(list->waiting());
    tcp->last()->peerClose();
    runFrames(1);
    // The login was already accepted when this connection broke. Unlike the first failure, this
    // one keeps taps closed, since a new login would run beside the wait.
    EXPECT_FALSE(list->acceptClicks);
    app->unloadPreviousVHScreen("VHDialogInfo");
    forget();
    // Called directly instead of through the button, so the refusal has to come from the handler
    // itself.
    list->loginClicked(1);
    EXPECT_TRUE(sent("rlogin").empty());
    // The wait outlives the lost connection and still ends on its fifty-first tick.
    advance(51000);
    EXPECT_TRUE(app->getPreviousVHScreen("VHRooms"));
}

// A world connection that fails before its session id leaves the list on
// the account server, as a refused login does: the login that waited on it
// never goes out beside the next tap's (whose character would then get the
// first one's answer), and a creation goes where it is answered.
TEST_F(Characters, AWorldConnectionLostBeforeItsIdGivesTheListBackToTheAccountServer) {
    auto list = openPlayers();
    reply(playersReply({"Ann", "Bo"}));
    press("submitButton1");
    tcp->last()->peerClose();
    runFrames(1);
    EXPECT_TRUE(list->acceptClicks);
    EXPECT_TRUE(app->connectedPrimary());
    EXPECT_FALSE(app->connectedSecondary());
    // The account connection that was taken back is a new one, so it needs an id of its own before
    // it can carry requests.
    serverSends("ACC2@#@");
    app->unloadPreviousVHScreen("VHDialogInfo");
    forget();

    press("submitButton2");
    serverSends("W2@#@");
    const auto logins = sent("rlogin");
    ASSERT_EQ(logins.size(), 1u);
    EXPECT_THAT(logins[0], HasSubstr("nick=Bo&"));
    reply("rc,rlogin,0,0,\"rc=true&room_code=R2&\"");
    EXPECT_EQ(app->globalLastRoom, "R2");

    // A creation after such a failure reaches the account server.
    openPlayers();
    reply(playersReply({"Ann"}));
    press("submitButton1");
    tcp->last()->peerClose();
    runFrames(1);
    serverSends("ACC3@#@");
    app->unloadPreviousVHScreen("VHDialogInfo");
    forget();
    press("addButton2");
    type("pjName", "Neo");
    press("btnSubmit");
    const auto created = sent("player.rcreateplayer");
    // The id in the request tells which connection it belongs to: ACC3 is the account server's
    // latest, given after the world connection was lost.
    ASSERT_EQ(created.size(), 1u);
    EXPECT_THAT(created[0], HasSubstr("exec,player.rcreateplayer,ACC3,"));
}

// The list does not come, whether the connection is cut or the server goes
// silent: the player is told, and the retry logs in again on a new account
// connection before it asks for the list.
TEST_F(Characters, AListThatDoesNotComeIsToldAndOffersARetryThatLogsInAgain) {
    for (const auto& c : answerFailures()) {
        SCOPED_TRACE(c.what);
        // The framework runs these two once per test, not once per pass, so they are called by
        // hand to give each kind of failure a fresh client and connection.
        TearDown();
        SetUp();
        auto list = openPlayers();
        auto lost = tcp->last();
        c.fail();
        EXPECT_EQ(infoText(), inDialog(VHLocale::getNlsString("MSG_CONNECTION_ERROR_LONG")));
        EXPECT_EQ(labelText("statusLabel2"), VHLocale::getNlsString("MSG_CONNECTION_ERROR_SHORT"));
        // The add button stays hidden along with the loading labels: without a list it is not
        // known which slots are free.
        for (const char* n : {"loading1Label", "loading2Label", "loading3Label", "addButton1"}) {
            EXPECT_FALSE(shown(n)) << n;
        }
        EXPECT_TRUE(shown("btnRetry"));
        app->unloadPreviousVHScreen("VHDialogInfo");
        forget();
        press("btnRetry");
        EXPECT_FALSE(shown("btnRetry"));
        EXPECT_TRUE(shown("loading2Label"));
        ASSERT_NE(tcp->last(), lost);
        serverSends("ACC2@#@");
        // The order is part of the check. The list request names no account, so the new session
        // has to be logged in before it is asked for.
        EXPECT_THAT(requests(), ElementsAre("exec,login,ACC2,NONE,\"user=ann&pass=pw\"",
                                            "exec,player.getuserplayers,ACC2,NONE,\"\""));
        reply("rc,login,0,0,\"rc=true&user=ann&\"");
        reply(playersReply({"Ann"}));
        EXPECT_EQ(labelText("player1Label"), "Ann");
        EXPECT_TRUE(shown("addButton2"));
        EXPECT_FALSE(shown("btnRetry"));
    }
}

TEST_F(Characters, ARefusedLoginOnARetryIsToldAndTheRetryStaysOffered) {
    openPlayers();
    // Just past the time allowed for a reply, so the list request counts as failed although the
    // connection is still open.
    advance(kReplyWaitMs + 100);
    app->unloadPreviousVHScreen("VHDialogInfo");
    press("btnRetry");
    serverSends("ACC2@#@");
    reply("rc,login,0,0,\"rc=false&error=ERROR_LOGIN_AUTHFAILED&\"");
    // The list request went out together with the login, so its own refusal arrives second. It
    // must not replace the login's error text, nor open the slots for creation as a refused list
    // does on a normal entry.
    reply("rc,player.getuserplayers,0,0,\"rc=false&\"");
    EXPECT_EQ(labelText("statusLabel2"), VHLocale::getNlsString("ERROR_LOGIN_AUTHFAILED"));
    EXPECT_TRUE(shown("btnRetry"));
    EXPECT_FALSE(shown("addButton1")) << "the list after a refused login is not the account's";
}

// A world server that gives its session id and then nothing: the login is
// given up, the account server taken back, and a tap tries again.
TEST_F(Characters, AWorldServerThatGoesSilentIsGivenUpAndATapTriesAgain) {
    auto list = openPlayers();
    reply(playersReply({"Ann"}));
    press("submitButton1");
    serverSends("W@#@");
    auto silent = tcp->last();
    // The two advances stand one second either side of the limit: at kReplyWaitMs - 1000 the login
    // is still pending, and at kReplyWaitMs + 1000 it has been given up.
    advance(kReplyWaitMs - 1000);
    EXPECT_EQ(labelText("statusLabel2"), VHLocale::getNlsString("CONNECTING_WORLD_SERVER"));
    EXPECT_FALSE(list->acceptClicks);
    advance(2000);
    EXPECT_EQ(infoText(), inDialog(VHLocale::getNlsString("MSG_CONNECTION_ERROR_LONG")));
    EXPECT_EQ(labelText("statusLabel2"), VHLocale::getNlsString("MSG_CONNECTION_ERROR_SHORT"));
    EXPECT_TRUE(list->acceptClicks);
    EXPECT_TRUE(app->connectedPrimary());
    EXPECT_FALSE(app->connectedSecondary());
    // The server did not hang up, so the client has to close this connection itself. Otherwise a
    // late answer to the old login could still come in.
    EXPECT_TRUE(silent->closedByClient());
    serverSends("ACC2@#@");
    app->unloadPreviousVHScreen("VHDialogInfo");
    forget();
    press("submitButton1");
    ASSERT_NE(tcp->last(), silent);
    serverSends("W2@#@");
    EXPECT_EQ(sent("rlogin").size(), 1u);
    reply("rc,rlogin,0,0,\"rc=true&\"");
    EXPECT_TRUE(app->getPreviousVHScreen("VHRooms"));
}

TEST_F(Characters, AFailedWorldLoginIsShownAndTheAccountServerIsTakenBack) {
    struct Case {
        const char* name;
        std::string params;
        std::optional<std::string> dialog;
        std::string status;
    };
    const std::string maintenance = VHLocale::getNlsString("ERROR_SERVER_IS_IN_MAINTENANCE");
    // A known code gives its text both in the dialog and in the status line. An unknown one
    // appears as it is in the status line with no dialog, and a refusal without a code leaves the
    // status empty.
    const Case cases[] = {
        {"maintenance", "error=ERROR_SERVER_IS_IN_MAINTENANCE&", inDialog(maintenance),
         maintenance},
        {"unknown code verbatim", "error=ERROR_NOBODY_KNOWS&", std::nullopt, "ERROR_NOBODY_KNOWS"},
        {"no code", "", std::nullopt, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto list = logInAnn("rc=false&" + c.params);
        EXPECT_EQ(infoText(), c.dialog);
        EXPECT_EQ(labelText("statusLabel2"), c.status);
        EXPECT_TRUE(list->acceptClicks);
        EXPECT_TRUE(app->connectedPrimary());
        EXPECT_FALSE(app->connectedSecondary());
        app->unloadPreviousVHScreen("VHDialogInfo");
        // The account connection taken back after the refusal gets its id here, so the next pass
        // can ask for its list.
        serverSends("ACC2@#@");
    }
}

TEST_F(Characters, ABanInTheWorldLoginShowsItsReasonWithoutAResetOfTheClient) {
    logInAnn("rc=false&error=BAN_ERROR_BAN_ACTIVE&ban_time=5&");
    ASSERT_TRUE(infoText());
    EXPECT_THAT(*infoText(), HasSubstr(VHLocale::getNlsString("BAN_GENERIC")));
    EXPECT_THAT(*infoText(), HasSubstr("5"));
    // The reason, with the 5 from ban_time, goes to the dialog alone; the status line stays empty
    // and the list remains open.
    EXPECT_EQ(labelText("statusLabel2"), "");
    EXPECT_TRUE(app->getPreviousVHScreen("VHPlayers"));
}

TEST_F(Characters, AnAnswerNotAskedForIsIgnored) {
    openPlayers();
    reply(playersReply({"Ann"}));
    // These answers are well formed but nothing is waiting for them: no slot was tapped, no
    // deletion was asked for, and the list has already been answered. Taking the last one would
    // turn Ann into Zed.
    reply("rc,rlogin,0,0,\"rc=true&\"");
    reply("rc,player.rdeleteplayer,0,0,\"rc=true&\"");
    reply(playersReply({"Zed"}));
    EXPECT_TRUE(app->getPreviousVHScreen("VHPlayers"));
    EXPECT_FALSE(app->getPreviousVHScreen("VHRooms"));
    EXPECT_EQ(labelText("player1Label"), "Ann");
}

TEST_F(Characters, AnOutdatedVersionIsNoticedOncePerRun) {
    app->isAppObsolete = true;
    openPlayers();
    EXPECT_EQ(infoText(), inDialog(VHLocale::getNlsString("MSG_OBSOLETE_VERSION")));
    // Nothing here clears isAppObsolete, so the missing dialog on the second entry means that the
    // client remembers having shown it.
    app->transitionTo("VHPlayers", "VHPlayers");
    EXPECT_FALSE(infoText());
}

}  // namespace
}  // namespace vh::test
