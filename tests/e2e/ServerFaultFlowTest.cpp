#include <chrono>
#include <string>

#include "e2e/support/AccountScreens.h"

namespace vh::e2e {
namespace {

using namespace std::chrono_literals;

class ServerFaultFlow : public AccountScreens {
  protected:
    static int linesHolding(const Standin& standin, const std::string& text) {
        int n = 0;
        for (const auto& line : standin.journal()) {
            if (line.find(text) != std::string::npos) ++n;
        }
        return n;
    }
};

// The account server sends the start of the login's answer in small pieces
// and closes the connection before its end: the client takes nothing of
// the piece, tells the player the connection failed and gives the form
// back, and the next login opens a new connection and goes through.
TEST_F(ServerFaultFlow, AConnectionClosedInTheMiddleOfAnAnswerIsAConnectionFailure) {
    auto& standin = startStandin({.scenario = "session DEMO{n}\n"
                                              "account demo@vorhast.test demo1234\n"
                                              "character Wren PRF-WIZARD\n"
                                              "when login times 1\n"
                                              "  split 6\n"
                                              "  raw rc,login,0,0,\"rc=true&user=demo@vorhast\n"
                                              "  close\n"});
    ASSERT_TRUE(standin.ok());
    auto& client = openLogin(standin);
    const Screenshot form = shot();
    logIn(client, "demo@vorhast.test", "demo1234");
    EXPECT_TRUE(standin.waitForJournal("account 1 exec,login,DEMO1,"));
    EXPECT_TRUE(standin.waitForJournal("account 1 closed"));
    EXPECT_TRUE(showsConnectionMessage(client, form));
    EXPECT_EQ(linesHolding(standin, "player.getuserplayers"), 0);

    const Screenshot message = shot();
    clickDesign(client, centreX(kDialogMiddle), centreY(kDialogMiddle));
    EXPECT_TRUE(waitForChange(client, message, kDialogMiddle, 0.2)) << "the box stayed";
    display().key("Return");
    EXPECT_TRUE(standin.waitForJournal(
        "account 2 exec,login,DEMO2,NONE,\"user=demo@vorhast.test&pass=demo1234\""));
    EXPECT_TRUE(standin.waitForJournal("account 2 exec,player.getuserplayers,DEMO2"));
    EXPECT_TRUE(waitForChange(client, form, kSecondSlot, 0.3)) << "no character list";
    step("character list");
}

// A server map that fails leaves the client no server to ask: the login
// says the connection failed and opens no game connection. An answer that
// is no map is asked again three times before the client gives up; an
// error status is not.
TEST_F(ServerFaultFlow, AFailingServerMapEndsTheLoginInTheConnectionMessage) {
    struct Case {
        const char* map;
        int fetches;
    };
    const Case cases[] = {{"error", 1}, {"invalid", 4}};
    Screenshot first;
    for (const auto& c : cases) {
        auto& standin = startStandin({.map = c.map});
        ASSERT_TRUE(standin.ok()) << c.map;
        auto& client = openLogin(standin);
        const Screenshot form = shot();
        logIn(client, "demo@vorhast.test", "demo1234");
        EXPECT_TRUE(showsConnectionMessage(client, form)) << c.map;
        // The same message whatever failed.
        const Screenshot message = shot();
        if (first.empty()) first = message;
        for (DesignBox box : {kDialogMiddle, kStatusLine}) {
            EXPECT_LT(changedShare(client, first, message, box), 0.02) << c.map;
        }
        EXPECT_EQ(linesHolding(standin, "http GET /servermap2.txt?"), c.fetches) << c.map;
        EXPECT_EQ(linesHolding(standin, "account "), 0) << c.map;
        EXPECT_EQ(linesHolding(standin, "world "), 0) << c.map;
        client.process->stop();
    }
}

// A server map that never answers is given up when no data has come for
// the web client's stall time (30 s), and ends as a failing one does.
TEST_F(ServerFaultFlow, AServerMapThatNeverAnswersEndsTheLoginInTheConnectionMessage) {
    auto& standin = startStandin({.map = "silent"});
    ASSERT_TRUE(standin.ok());
    auto& client = openLogin(standin);
    const Screenshot form = shot();
    logIn(client, "demo@vorhast.test", "demo1234");
    EXPECT_TRUE(standin.waitForJournal("http GET /servermap2.txt?"));
    EXPECT_TRUE(showsConnectionMessage(client, form, 60s));
    EXPECT_EQ(linesHolding(standin, "account "), 0);
}

}  // namespace
}  // namespace vh::e2e
