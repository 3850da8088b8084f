#include <signal.h>

#include <chrono>
#include <thread>

#include "e2e/support/E2eTest.h"

namespace vh::e2e {
namespace {

using namespace std::chrono_literals;

class ClientBinary : public E2eTest {};

// Nothing connects before a login asks for the servers: the map is fetched
// at the first login attempt, not at the start.
TEST_F(ClientBinary, StartsAgainstTheStandinAndConnectsToNoServerUnasked) {
    auto& standin = startStandin();
    ASSERT_TRUE(standin.ok());
    auto& client = startClient(standin.mapUrl());
    ASSERT_TRUE(client.process->running());
    EXPECT_EQ(client.window.width, 1000);
    EXPECT_EQ(client.window.height, 750);
    // Its splash shows only until the board is set up, which can be brief.
    EXPECT_TRUE(display().waitForPicture(client.window, 30s)) << "the window stayed blank";
    step("splash");
    // The start-up runs on meanwhile.
    std::this_thread::sleep_for(3s);
    step("after the start-up");
    EXPECT_TRUE(client.process->running());
    for (const auto& line : standin.journal()) {
        EXPECT_TRUE(line.starts_with("http ")) << "a game server was reached: " << line;
    }
}

// However it is asked to leave, the client leaves at once with status 0:
// its loop ends, it saves and lets go, nothing hangs or crashes.
TEST_F(ClientBinary, ExitsCleanlyWhenItsWindowClosesOrItIsInterrupted) {
    auto& standin = startStandin();
    ASSERT_TRUE(standin.ok());
    struct Case {
        const char* how;
        int signal;  // 0: the window's close button
    };
    const Case cases[] = {{"window closed", 0}, {"SIGTERM", SIGTERM}, {"SIGINT", SIGINT}};
    for (const auto& c : cases) {
        auto& client = startClient(standin.mapUrl());
        if (!client.process->running()) {
            ADD_FAILURE() << c.how << ": the client did not start";
            continue;
        }
        if (c.signal == 0) {
            EXPECT_TRUE(display().closeWindow(client.window.id)) << c.how;
        } else {
            client.process->signal(c.signal);
        }
        auto exit = client.process->waitExit(15s);
        ASSERT_TRUE(exit) << c.how << ": the client did not leave";
        EXPECT_TRUE(exit->clean())
            << c.how << ": status " << exit->status << ", signal " << exit->signal;
    }
}

// Flows click at the places the screens' layouts name in design units; the
// click must land where the client's stage puts them, margins included.
TEST_F(ClientBinary, ClicksInDesignUnitsLandWhereTheStagePutsThem) {
    auto& standin = startStandin();
    ASSERT_TRUE(standin.ok());
    struct Case {
        const char* size;
        double x, y;
        std::pair<int, int> pixel;
    };
    const Case cases[] = {
        {"1000x750", 250, 187.5, {500, 375}},
        {"1000x750", 0, 0, {0, 0}},
        // Wider than 1.6: the stage is 960 wide, with margins of 160.
        {"1280x600", 250, 187.5, {640, 360}},
        {"1280x600", 0, 0, {160, 0}},
    };
    for (const auto& c : cases) {
        auto& client = startClient(standin.mapUrl(), {"--size", c.size});
        clickDesign(client, c.x, c.y);
        EXPECT_EQ(display().pointerIn(client.window), c.pixel) << c.size << " " << c.x;
        client.process->stop();
    }
}

}  // namespace
}  // namespace vh::e2e
