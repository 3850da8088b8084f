// The connection's main paths over real loopback TCP, against the stand-in
// server.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "core/net/GameConnection.h"
#include "platform/net/HeadlessHttpClient.h"
#include "platform/net/SocketTcp.h"
#include "platform/runtime/TimerService.h"
#include "standin/StandinServer.h"
#include "support/ConnectionHooks.h"

namespace vh {
namespace {

using Lines = std::vector<std::string>;

// Runs a real GameConnection against a scripted server on loopback. serve() must come first in a
// test: it starts the server, then fills the settings and hooks the connection uses. After that,
// nothing moves on the client side until pumpUntil() polls the sockets and timers, and the hooks
// record what comes out in packages, notified and resets.
class VorhastLoopback : public ::testing::Test {
  protected:
    void serve(const std::string& scenarioText) {
        std::string error;
        auto scenario = standin::Scenario::parse(scenarioText, &error);
        ASSERT_TRUE(scenario) << error;
        server = std::make_unique<standin::StandinServer>(*scenario);
        // Port 0 lets the system pick a free port, so the real number can only be read from the
        // server after start() has succeeded.
        ASSERT_TRUE(server->start(0, &error)) << error;
        settings.serverIP = settings.serverIPSecondary = "127.0.0.1";
        settings.serverPort = settings.serverPortSecondary = server->port();
        settings.globalPlayer = "Hero";
        settings.globalUser = "hero@example.org";
        settings.globalPassword = "pw";
        hooks.hasListener = [] { return true; };
        hooks.handlePackage = [this](const APIPackage& p) { packages.push_back(p); };
        hooks.notifyConnectionError = [this] { ++notified; };
        hooks.showLoginAfterReset = [this](const std::string& key) { resets.push_back(key); };
    }

    // Runs the client's loop until `done` holds; false after 5 s.
    bool pumpUntil(const std::function<bool()>& done) {
        // The steady clock keeps the time limit unaffected by changes to the system time.
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (std::chrono::steady_clock::now() < deadline) {
            tcp.poll();
            timers.update();
            // Checked after each poll, so the condition sees what that pass delivered, and at
            // least one pass runs even if it already holds.
            if (done()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return false;
    }
    Lines rules() const {
        Lines out;
        for (const auto& p : packages) out.push_back(p.rule().value_or("<none>"));
        return out;
    }
    // Gives each request as rule|session|params, so one comparison covers order, session and
    // content. Empty params leave a trailing bar, as in "world.ping|W2|".
    Lines requestsOn(int connection) const {
        Lines out;
        for (const auto& r : server->requests()) {
            if (r.connection == connection)
                out.push_back(r.rule + "|" + r.sessionId + "|" + r.params);
        }
        return out;
    }
    // Call this once the session id has arrived. The login test sets notifyOnError to true
    // instead, which sends a close to notifyConnectionError.
    void enterPlayingPhase() {
        settings.notifyOnError = false;
        settings.tryReconnect = true;
        settings.tryReconnectRetried = false;
    }

    SystemClock clock;
    TimerService timers{clock};
    SocketTcpFactory tcp;
    HeadlessHttpClient http;
    ConnectionSettings settings;
    test::ConnectionHooks hooks;
    // Declared after the objects it is built from, so they are constructed before it and destroyed
    // after it. The tests change settings and hooks later and the connection sees those changes.
    GameConnection app{{clock, timers, tcp, http}, settings, hooks};
    std::unique_ptr<standin::StandinServer> server;
    std::vector<APIPackage> packages;
    int notified = 0;
    Lines resets;
};

TEST_F(VorhastLoopback, QueuedRequestsAnswersSplitMessagesAndEvents) {
    serve(R"(
connect
  event cityroom.playerjoined nick=Ann&
when rlogin
  answer rlogin rc=true&
when cards.list
  split 7
  collection cards.list 2
    row C1,Rey Joaquín
    row C2,Dragón
  zero
  delay 30
  split 3
  event world.sendvorhastmsg locale=es&msg=¡Hola, señores!&
)");
    app.connectSecondary();
    // Both requests are queued before the first poll, when no session id is known. The server
    // still gets SID1 on both, so the id is filled in at sending time.
    app.sendRequest("rlogin", app.getSecondaryLoginRequest());
    app.sendRequest("cards.list", "page=1&");
    // Four packages are due: the event on connect, the rlogin answer, the card list and the final
    // event.
    ASSERT_TRUE(pumpUntil([&] { return packages.size() >= 4; })) << testing::PrintToString(rules());

    EXPECT_EQ(rules(),
              (Lines{"cityroom.playerjoined", "rlogin", "cards.list", "world.sendvorhastmsg"}));
    EXPECT_EQ(app.sessionId(), "SID1");
    EXPECT_EQ(requestsOn(1),
              (Lines{"rlogin|SID1|" + app.getSecondaryLoginRequest(), "cards.list|SID1|page=1&"}));
    const APIPackage& cards = packages[2];
    EXPECT_EQ(cards.totalCollectionCount(), 2);
    // Must hold before the rows below are dereferenced.
    ASSERT_EQ(cards.getRowCnt(), 2);
    // Accented letters take two bytes in UTF-8, so text arriving in pieces may be cut inside a
    // character and must be joined before it is read.
    EXPECT_THAT(*cards.getRow(0), testing::ElementsAre("C1", "Rey Joaquín"));
    EXPECT_THAT(*cards.getRow(1), testing::ElementsAre("C2", "Dragón"));
    EXPECT_EQ(packages[3].getParam("msg"), "¡Hola, señores!");
    EXPECT_EQ(app.lastTruncated(), "");
}

TEST_F(VorhastLoopback, ServerCloseWhilePlayingReconnectsWithTheWorldLoginFirst) {
    serve(R"(
session W{n}
when duel.leave
  answer duel.leave rc=true&
  close
when rlogin
  answer rlogin rc=true&
)");
    app.connectSecondary();
    ASSERT_TRUE(pumpUntil([&] { return !app.sessionId().empty(); }));
    enterPlayingPhase();
    app.sendRequest("duel.leave", "id=9&");
    ASSERT_TRUE(pumpUntil([&] { return !app.connectedSecondary(); }));
    EXPECT_TRUE(resets.empty()) << "a close after data came waits for the next request";

    // This request triggers the reconnect. The new connection gets session W2, and rlogin has to
    // reach the server before the waiting world.ping.
    app.sendRequest("world.ping", "");
    ASSERT_TRUE(pumpUntil([&] { return requestsOn(2).size() >= 2; }));
    EXPECT_EQ(requestsOn(2),
              (Lines{"rlogin|W2|" + app.getSecondaryLoginRequest(), "world.ping|W2|"}));
    // The server having seen both requests doesn't mean its rlogin answer has reached the client,
    // so pump again. world.ping has no scripted answer, which leaves two packages.
    ASSERT_TRUE(pumpUntil([&] { return rules().size() >= 2; }));
    EXPECT_EQ(rules(), (Lines{"duel.leave", "rlogin"}));
    EXPECT_TRUE(resets.empty());
}

TEST_F(VorhastLoopback, EarlyCloseOfTheNewWorldConnectionReturnsToLogin) {
    serve(R"(
when duel.leave
  close
connect 2 silent
  close
)");
    app.connectSecondary();
    ASSERT_TRUE(pumpUntil([&] { return !app.sessionId().empty(); }));
    enterPlayingPhase();
    app.sendRequest("duel.leave", "");
    ASSERT_TRUE(pumpUntil([&] { return !app.connectedSecondary(); }));
    // The first close only drops the connection. This request opens connection 2, which closes
    // without sending anything, and that ends in a reset instead of another attempt.
    app.sendRequest("world.ping", "");
    ASSERT_TRUE(pumpUntil([&] { return !resets.empty(); }));
    EXPECT_EQ(resets, Lines{"MSG_CONNECTRESETED"});
    EXPECT_EQ(server->connectionCount(), 2);
    EXPECT_FALSE(app.isOpen());
    // enterPlayingPhase() set this to true, so the reset itself turned it off, along with emptying
    // the queue and clearing the player set by serve().
    EXPECT_FALSE(settings.tryReconnect);
    EXPECT_TRUE(app.queuedRequests().empty());
    EXPECT_EQ(settings.globalPlayer, std::nullopt);
}

TEST_F(VorhastLoopback, LoginPhaseCloseIsReportedToTheScreen) {
    serve(R"(
when login
  answer login error=BAD_PASS&
  close
)");
    settings.notifyOnError = true;
    app.connectPrimary();
    app.sendRequest("login", "user=a&pass=b&");
    ASSERT_TRUE(pumpUntil([&] { return notified == 1; }));
    // The answer sent just before the close must still be delivered, so the screen gets both the
    // reason and the error notice.
    EXPECT_EQ(rules(), Lines{"login"});
    EXPECT_EQ(packages[0].getParam("error"), "BAD_PASS");
    EXPECT_FALSE(app.connectedPrimary());
    // Still one connection: a close in this phase isn't followed by a reconnect.
    EXPECT_EQ(server->connectionCount(), 1);
}

}  // namespace
}  // namespace vh
