#include "e2e/support/AccountScreens.h"

namespace vh::e2e {
namespace {

// The hub of a 1000 x 750 window (a stage of 500 x 375 design units): the
// chat balloon at its top right, and the chat panel centred over it with
// its line pane and its input line.
constexpr DesignBox kBalloon{462, 5, 35, 30};
constexpr DesignBox kPanel{10, 45, 480, 285};
constexpr DesignBox kPane{18, 97, 318, 196};
constexpr DesignBox kInput{22, 298, 300, 22};

// The demo character Wren in the hub against the stand-in playing the demo
// session, once the entry's last request has been heard.
class ChatFlow : public AccountScreens {
  protected:
    // With the content host's emblems, as scripts/run gives them.
    ClientRun& enterHub(Standin& standin) {
        return enterHubAsWren(standin, {"--emblem-url", standin.emblemsUrl()});
    }
};

// The balloon opens the chat panel, which asks for the room's players and
// their kingdoms' emblems; a line typed and sent with Enter reaches the
// world server as the room's line, and its echo shows in the pane.
TEST_F(ChatFlow, TheBalloonOpensTheChatAndATypedLineComesBack) {
    auto& standin = startStandin({.scenario = scenario("demo.txt")});
    ASSERT_TRUE(standin.ok());
    ASSERT_FALSE(standin.emblemsUrl().empty()) << "the stand-in printed no emblem address";
    auto& client = enterHub(standin);
    EXPECT_TRUE(waitForStill(client, kBalloon));
    EXPECT_TRUE(clickAndSettle(client, kBalloon, kPanel, 0.3)) << "no chat panel";
    EXPECT_TRUE(standin.waitForJournal("exec,cityroom.getcityroomplayers,"));
    EXPECT_TRUE(standin.waitForJournal("http answered 200 GET /vh/clanlogos/K7?"));
    EXPECT_TRUE(waitForStill(client, kPane));
    step("chat panel");
    const Screenshot before = shot();
    typeInto(client, kInput, "hello");
    display().key("Return");
    EXPECT_TRUE(standin.waitForJournal("exec,cityroom.say,DEMO1,NONE,\"text=hello"));
    EXPECT_TRUE(waitForChange(client, before, kPane, 0.02)) << "no echo in the pane";
    step("echo");
}

}  // namespace
}  // namespace vh::e2e
