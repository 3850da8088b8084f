/*
 * Drives a GameConnection over a scripted socket, a scripted HTTP client and a virtual clock, and
 * checks what it writes, what reaches the screen side and how failures end. A test acts on `app`
 * or scripts bytes, closes and breaks on a fake connection; pump() then delivers them and runs due
 * timers, while the hooks record packages, error notices and resets. The order of push, break and
 * pump is therefore part of each scenario. The settings pick the failure path: the login phase
 * reports an error, the playing phase reconnects to the world server. Table cases share one
 * fixture, so loops clear the recorders they check.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "core/net/GameConnection.h"
#include "platform/net/HeadlessHttpClient.h"
#include "platform/net/HeadlessTcp.h"
#include "platform/runtime/TimerService.h"
#include "support/ConnectionHooks.h"

namespace vh {
namespace {

using Lines = std::vector<std::string>;

// "r0", "r1"... Appended rather than "r" + number: GCC 12 at -O3 misreads the
// insert at the front of a temporary as an overlapping copy (-Wrestrict).
std::string ruleNumber(size_t i) {
    return std::string("r").append(std::to_string(i));
}

// A fresh connection on a scripted socket, with the screen side replaced by
// recorders.
class VorhastConnection : public ::testing::Test {
  protected:
    // The members, `app` among them, are already built when this body runs. Filling the settings
    // and hooks here, and changing them later in a test, works because the connection looks at
    // them when it needs them. The two servers get different hosts and ports so that a test can
    // tell which one was dialled.
    VorhastConnection() {
        settings.serverIP = "account.test";
        settings.serverPort = 7001;
        settings.serverIPSecondary = "world.test";
        settings.serverPortSecondary = 7002;
        settings.globalPlayer = "Hero";
        settings.globalUser = "hero@example.org";
        settings.globalPassword = "pw";
        hooks.hasListener = [this] { return listening; };
        hooks.handlePackage = [this](const APIPackage& p) {
            // Recorded before `onPackage` runs, so a handler that throws or replaces the
            // connection still leaves its package in the list.
            received.push_back(p.rule().value_or("<none>"));
            if (onPackage) onPackage(p);
        };
        hooks.notifyConnectionError = [this] { ++notified; };
        hooks.showLoginAfterReset = [this](const std::string& key) { resets.push_back(key); };
    }

    // One turn of the loop: socket and HTTP events, then due timers.
    void pump() {
        // Sockets go before timers: bytes that arrive in the same turn as a deadline are handled
        // before the timer for that deadline runs.
        tcp.poll();
        http.poll();
        timers.update();
    }
    void advance(int64_t ms) {
        clock.advance(ms);
        pump();
    }

    // Opens the world connection and lets it connect.
    std::shared_ptr<HeadlessTcpConnection> openWorld() {
        app.connectSecondary();
        // Taken before the pump, so it is the connection this call opened even if the pump leads
        // to a newer one.
        auto conn = tcp.last();
        pump();
        return conn;
    }
    std::shared_ptr<HeadlessTcpConnection> openAccount() {
        app.connectPrimary();
        auto conn = tcp.last();
        pump();
        return conn;
    }
    // The hub has started: failures reconnect.
    void enterPlayingPhase() {
        // All three are set, because an earlier case may have left any of them otherwise. A
        // reconnection sets tryReconnectRetried and the next session id clears it, so false means
        // that none is under way.
        settings.notifyOnError = false;
        settings.tryReconnect = true;
        settings.tryReconnectRetried = false;
    }
    // While playing, the world connection breaks and `rule` is the request
    // whose write fails, which starts the reconnection at once.
    std::shared_ptr<HeadlessTcpConnection> playingWorldLosesAWrite(const std::string& rule,
                                                                   RequestTag tag = {}) {
        auto world = openWorld();
        serverSends(world, "SID1@#@");
        enterPlayingPhase();
        // There is no pump between the break and the request: the write inside sendRequest is what
        // finds the failure. On return the old connection is the one handed back, and tcp.last()
        // is its replacement, still without a session id.
        world->breakConnection();
        app.sendRequest(rule, "", std::move(tag));
        return world;
    }
    // The server takes the newest connection and sends its session id, and
    // the first write on it fails.
    void newestConnectionLosesItsFirstWrite() {
        auto conn = tcp.last();
        // The first pump lets the connection open. The id and the break are then both in place
        // before the second one, so the id is read, the queue starts to go out and its first write
        // fails.
        pump();
        conn->pushData("SID@#@");
        conn->breakConnection();
        pump();
    }
    void serverSends(const std::shared_ptr<HeadlessTcpConnection>& conn, std::string bytes) {
        conn->pushData(std::move(bytes));
        pump();
    }
    static Lines linesSent(const std::shared_ptr<HeadlessTcpConnection>& conn) {
        Lines lines;
        // takeSent empties the connection's record, so each call gives just the lines written
        // since the one before. Use sent() to look without taking.
        std::istringstream in(conn->takeSent());
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }
    // The rule of a request line.
    static std::string ruleOf(const std::string& line) {
        // "exec," is 5 characters long. In `exec,news,SID2,NONE,""` the next comma is at 9, so 9 -
        // 5 = 4 characters are taken: `news`.
        return line.substr(5, line.find(',', 5) - 5);
    }
    Lines queuedRules() const {
        Lines rules;
        for (const auto& q : app.queuedRequests()) rules.push_back(q.rule);
        return rules;
    }
    static std::string request(const std::string& rule, const std::string& sid,
                               const std::string& params) {
        // Without the line feed that ends a request on the wire, since linesSent strips it.
        return "exec," + rule + "," + sid + ",NONE,\"" + params + "\"";
    }
    static std::string answer(const std::string& rule, const std::string& params = "rc=true&") {
        // No separator is added: callers append "@#@" themselves, or leave it off or cut it to
        // make an unfinished message.
        return "rc," + rule + ",x,y,\"" + params + "\"";
    }

    // Order matters here: members are built from top to bottom and `app` takes the ones above it,
    // so it comes after them. It is also destroyed before them.
    VirtualClock clock;
    TimerService timers{clock};
    HeadlessTcpFactory tcp;
    HeadlessHttpClient http{&clock};
    ConnectionSettings settings;
    test::ConnectionHooks hooks;
    GameConnection app{{clock, timers, tcp, http}, settings, hooks};

    bool listening = true;
    Lines received;
    // What a screen would do while handling a package. Tests often capture their own locals by
    // reference here, so it has to be cleared or replaced before those locals go.
    std::function<void(const APIPackage&)> onPackage;
    int notified = 0;
    Lines resets;
};

TEST_F(VorhastConnection, RequestsWaitForTheSessionIdAndGoOutInOrder) {
    app.connectSecondary();
    auto conn = tcp.last();
    EXPECT_EQ(conn->host(), "world.test");
    EXPECT_EQ(conn->port(), 7002);
    app.sendRequest("rlogin", app.getSecondaryLoginRequest());
    app.sendRequest("world.ping", "");
    pump();
    // The socket is open by now, yet nothing may be written: the session id is the third field of
    // each line.
    EXPECT_EQ(conn->sent(), "");

    serverSends(conn, "SID42@#@");
    EXPECT_EQ(app.sessionId(), "SID42");
    EXPECT_EQ(linesSent(conn), (Lines{request("rlogin", "SID42", app.getSecondaryLoginRequest()),
                                      request("world.ping", "SID42", "")}));
    EXPECT_TRUE(received.empty()) << "the session id is never given to a screen";

    app.sendRequest("duel.advduel.endturn", "id=7&");
    // With the id known, the line is written inside sendRequest itself, so no pump is needed
    // before looking.
    EXPECT_EQ(conn->takeSent(), "exec,duel.advduel.endturn,SID42,NONE,\"id=7&\"\n");
}

// The id is a field of every request line, so what the server puts around
// it or in it never reaches a line: blanks and line endings around it go,
// and an id that would still change the line's fields fails the
// connection before the login (and its password) is written.
TEST_F(VorhastConnection, ASessionIdNeverChangesTheFieldsOfARequestLine) {
    struct Case {
        const char* name;
        std::string sent;
        std::string sessionId;  // empty: the connection failed
    };
    // Put into a line as it stands, `SID,7` would give `exec,login,SID,7,NONE,...`, moving every
    // field after the id one place along. A quote or a line feed would likewise open a text field
    // or end the line early.
    const Case cases[] = {
        {"a line feed after it", "SID7\n@#@", "SID7"},
        {"a carriage return and line feed after it", "SID7\r\n@#@", "SID7"},
        {"blanks around it", "  SID7 \t@#@", "SID7"},
        {"a comma in it", "SID,7@#@", ""},
        {"a quote in it", "SID\"7@#@", ""},
        {"a line feed in it", "SID\n7@#@", ""},
        {"a control byte in it",
         "SID\x01"
         "7@#@",
         ""},
        {"nothing but blanks", "\r\n@#@", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        notified = 0;
        settings.notifyOnError = true;
        settings.tryReconnect = false;
        auto conn = openAccount();
        // Queued before the id arrives, so a bad id is judged while a password is waiting to be
        // written.
        app.sendRequest("login", "user=a&pass=b");
        serverSends(conn, c.sent);
        EXPECT_EQ(app.sessionId(), c.sessionId);
        if (c.sessionId.empty()) {
            EXPECT_EQ(conn->sent(), "") << "nothing is written without an id that fits";
            EXPECT_EQ(notified, 1);
            EXPECT_FALSE(app.connectedPrimary());
            // The waiting login is dropped with the failure, so it can't go out on the connection
            // of the next case.
            EXPECT_TRUE(app.queuedRequests().empty());
        } else {
            EXPECT_EQ(linesSent(conn), Lines{request("login", c.sessionId, "user=a&pass=b")});
            EXPECT_EQ(notified, 0);
        }
    }
}

TEST_F(VorhastConnection, FirstReadHoldingTheSessionIdAndTwoMessagesHandsBothOn) {
    auto conn = openWorld();
    // The read that brings the session id is never cut, even on the world
    // connection and without a closing separator.
    serverSends(conn, "SID@#@" + answer("a") + "@#@" + answer("b"));
    EXPECT_EQ(app.sessionId(), "SID");
    EXPECT_EQ(received, (Lines{"a", "b"}));
    EXPECT_EQ(app.lastTruncated(), "");
}

TEST_F(VorhastConnection, OnlyTheWorldConnectionCarriesUnfinishedMessages) {
    const std::string msg = answer("player.getplayerinfo", "nick=J\xC3\xBAlia&");
    // Cut inside the separator and inside the two bytes of the accented letter.
    const size_t letter = msg.find('\xC3') + 1;
    const std::string first = msg.substr(0, letter);
    const std::string second = msg.substr(letter) + "@";
    const std::string third = "#@";

    auto world = openWorld();
    serverSends(world, "SID@#@");
    std::string nick;
    onPackage = [&](const APIPackage& p) { nick = p.getParam("nick").value_or("?"); };
    serverSends(world, first);
    serverSends(world, second);
    EXPECT_TRUE(received.empty());
    // The final "@" stays in the tail because it may be text or the start of a separator; only the
    // next read can tell.
    EXPECT_EQ(app.lastTruncated(), msg + "@");
    serverSends(world, third);
    EXPECT_EQ(received, Lines{"player.getplayerinfo"});
    EXPECT_EQ(nick, "J\xC3\xBAlia");

    // The account server's unfinished last message waits only briefly for
    // its rest, then is handled as it stands.
    received.clear();
    auto account = openAccount();
    serverSends(account, "SID2@#@");
    serverSends(account, answer("a") + "@#@" + answer("b"));
    // The same kind of arrival that the world connection would carry on: `a` is complete and
    // handled at once, `b` has no separator and is held until the wait runs out.
    EXPECT_EQ(received, (Lines{"a"}));
    advance(GameConnection::kRestOfReadWaitMs);
    EXPECT_EQ(received, (Lines{"a", "b"}));
    EXPECT_EQ(app.lastTruncated(), "");
}

TEST_F(VorhastConnection, SplitFirstReadsAndAccountMessagesWaitBrieflyForTheirRest) {
    const std::string reply = answer("login", "nick=J\xC3\xBAlia&rc=true&");
    // The place just after the first byte of the accented letter, so one case splits the reply
    // inside that letter as well as inside its text.
    const size_t inLetter = reply.find('\xC3') + 1;
    struct Case {
        const char* name;
        bool world;
        Lines pieces;  // each its own read, 100 ms apart
        std::string sessionId;
        Lines received;
        std::string nick;      // of the reply, when one came
        bool waitsForTheRest;  // something is handled only once the wait ran out
        bool closed = false;   // the server closes after the pieces
    };
    const Case cases[] = {
        {"session id in two reads", false, {"SI", "D7@#@"}, "SID7", {}, "", false},
        {"world session id in two reads", true, {"SI", "D7@#@"}, "SID7", {}, "", false},
        {"session id cut inside its separator", true, {"SID7@", "#@"}, "SID7", {}, "", false},
        {"session id without any end", false, {"SID7"}, "SID7", {}, "", true},
        {"world session id ended by a zero byte",
         true,
         {"SI", std::string("D7\0", 3)},
         "SID7",
         {},
         "",
         false},
        {"account reply split inside its text",
         false,
         {"SID7@#@" + reply.substr(0, 12), reply.substr(12, inLetter - 12),
          reply.substr(inLetter) + "@#@"},
         "SID7",
         {"login"},
         "J\xC3\xBAlia",
         false},
        {"account reply whose end never comes",
         false,
         {"SID7@#@" + reply.substr(0, 12), reply.substr(12)},
         "SID7",
         {"login"},
         "J\xC3\xBAlia",
         true},
        {"account reply cut by a close",
         false,
         {"SID7@#@" + reply.substr(0, 12)},
         "SID7",
         {},
         "",
         true,
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        received.clear();
        std::string nick;
        onPackage = [&](const APIPackage& p) { nick = p.getParam("nick").value_or("?"); };
        auto conn = c.world ? openWorld() : openAccount();
        app.sendRequest("first", "");
        for (size_t i = 0; i < c.pieces.size(); ++i) {
            serverSends(conn, c.pieces[i]);
            // A pause of 100 ms between pieces has to stay shorter than the wait for the rest, or
            // a half id such as `SI` would be taken as whole.
            if (i + 1 < c.pieces.size()) advance(100);
            // Only the cases that expect no package split the id itself. In the others the first
            // piece already holds `SID7@#@`, so the queued request has rightly gone out by now.
            if (i + 1 < c.pieces.size() && c.received.empty()) {
                EXPECT_EQ(conn->sent(), "") << "nothing goes out under a half session id";
            }
        }
        // The one piece of this case ends after `rc,login,x,y`, the reply's first 12 characters.
        // The close doesn't turn that fragment into a package, though the id before it still
        // counts and the queued request was written under it.
        if (c.closed) {
            conn->peerClose();
            pump();
        }
        if (c.waitsForTheRest) {
            // Before the wait runs out either the id is still open (an id without any end) or the
            // reply after it is.
            EXPECT_TRUE(app.sessionId().empty() || received.empty());
            advance(GameConnection::kRestOfReadWaitMs);
        }
        EXPECT_EQ(app.sessionId(), c.sessionId);
        EXPECT_EQ(linesSent(conn), Lines{request("first", c.sessionId, "")});
        EXPECT_EQ(received, c.received);
        EXPECT_EQ(nick, c.nick);
        EXPECT_EQ(app.lastTruncated(), "");
    }
}

TEST_F(VorhastConnection, NoSessionIdWithinTwentySecondsFailsTheConnection) {
    struct Case {
        const char* name;
        bool playing;
    };
    for (const Case c : {Case{"login phase", false}, Case{"reconnection while playing", true}}) {
        SCOPED_TRACE(c.name);
        notified = 0;
        resets.clear();
        if (c.playing) {
            // The first world connection had its id. The wait measured here is that of the second
            // one, opened by the failed write.
            playingWorldLosesAWrite("world.ping");
        } else {
            settings.notifyOnError = true;
            settings.tryReconnect = false;
            openAccount();
            app.sendRequest("login", "user=a&pass=b");
        }
        // One millisecond short of the limit nothing may have happened; the single millisecond
        // after it must bring the failure. Together they pin the limit exactly.
        advance(GameConnection::kSessionIdTimeoutMs - 1);
        EXPECT_EQ(notified, 0);
        EXPECT_TRUE(resets.empty());
        advance(1);
        // The same timeout ends differently by phase: while playing the player goes back to the
        // login with a message, and in the login phase the screen is told of the error.
        if (c.playing) {
            EXPECT_EQ(resets, Lines{GameConnection::kConnectionResetMessage});
        } else {
            EXPECT_EQ(notified, 1);
        }
        EXPECT_FALSE(app.connectedPrimary() || app.connectedSecondary());
        EXPECT_TRUE(app.queuedRequests().empty());
        // A session id that comes later finds nobody listening.
        auto late = tcp.last();
        late->pushData("SID@#@");
        pump();
        EXPECT_TRUE(app.sessionId().empty());
    }
}

TEST_F(VorhastConnection, BothServersProbeAnIdleConnection) {
    const auto account = openAccount();
    const auto world = openWorld();
    EXPECT_EQ(account->keepAlive(), GameConnection::kKeepAlive);
    EXPECT_EQ(world->keepAlive(), GameConnection::kKeepAlive);
    // Tens of seconds apart: a silent peer is noticed in minutes, not after
    // the quarter of an hour the system's retries take.
    const auto k = GameConnection::kKeepAlive;
    EXPECT_GE(k.intervalSeconds, 10);
    // The longest a silent peer can go unnoticed is the idle time plus all the probes. With 60
    // seconds idle and 4 probes 20 seconds apart that is 60 + 80 = 140, within the limit.
    EXPECT_LE(k.idleSeconds + k.intervalSeconds * k.probes, 180);
}

TEST_F(VorhastConnection, ALoginQueuedOnAFailedAccountConnectionIsNotSentBesideTheRetry) {
    settings.notifyOnError = true;
    struct Case {
        const char* name;
        std::function<void(const std::shared_ptr<HeadlessTcpConnection>&)> fail;
    };
    const Case cases[] = {
        {"refused", nullptr},
        {"closed before the session id", [](const auto& c) { c->peerClose(); }},
        {"broken before the session id", [](const auto& c) { c->breakConnection(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        notified = 0;
        // An empty std::function is false, so the case without a `fail` step is the one whose
        // connection is refused.
        tcp.setConnectMode(c.fail ? HeadlessTcpFactory::ConnectMode::Accept
                                  : HeadlessTcpFactory::ConnectMode::Refuse);
        app.connectPrimary();
        // Asked before the pump, while the outcome of the connection is still unknown, so the
        // login is waiting in the queue when the failure comes.
        app.sendRequest("login", "user=a&pass=old");
        pump();
        if (c.fail) {
            c.fail(tcp.last());
            pump();
        }
        EXPECT_EQ(notified, 1);
        tcp.setConnectMode(HeadlessTcpFactory::ConnectMode::Accept);
        auto retry = openAccount();
        app.sendRequest("login", "user=a&pass=new");
        serverSends(retry, "SID@#@");
        // Exactly one line, with the new password. Had the failure left the queue alone, the old
        // login would have gone out first under the retry's id.
        EXPECT_EQ(linesSent(retry), Lines{request("login", "SID", "user=a&pass=new")});
    }
}

TEST_F(VorhastConnection, ZeroBytesEndTransmissionsHandledAtOnceInOrder) {
    auto conn = openWorld();
    // The session id's transmission is never cut; the next one, in the same
    // arrival, already is.
    serverSends(conn, std::string("SID\0", 4) + answer("a") + "@#@" + answer("b") +
                          std::string("@#@\0", 4) + answer("c") + "@#@" + answer("d"));
    EXPECT_EQ(app.sessionId(), "SID");
    EXPECT_EQ(received, (Lines{"a", "b", "c"}));
    // A zero byte ends a transmission, not a message. The text of `d` came without a separator, so
    // it is carried until the next arrival brings one.
    EXPECT_EQ(app.lastTruncated(), answer("d"));
    // The length is given because a string built from the literal alone would end before its zero
    // byte.
    serverSends(conn, std::string("@#@\0", 4));
    EXPECT_EQ(received, (Lines{"a", "b", "c", "d"}));
}

TEST_F(VorhastConnection, MessagesWithoutAListenerAreDropped) {
    listening = false;
    auto conn = openWorld();
    serverSends(conn, "SID@#@" + answer("a") + "@#@");
    // The id is taken even though nobody listens, since it is the connection's own and isn't
    // handed to a listener.
    EXPECT_EQ(app.sessionId(), "SID");
    EXPECT_TRUE(received.empty());
    listening = true;
    serverSends(conn, answer("b") + "@#@");
    // Only `b`: the answer that came while nobody listened was not stored for later.
    EXPECT_EQ(received, Lines{"b"});
}

TEST_F(VorhastConnection, TenRequestsMayWaitTheEleventhFailsTheConnection) {
    // The same steps at the limit and one past it, so the test fails if the limit moves either
    // way.
    for (size_t count :
         {GameConnection::kMaxQueuedRequests, GameConnection::kMaxQueuedRequests + 1}) {
        SCOPED_TRACE(count);
        settings.notifyOnError = true;
        notified = 0;
        auto conn = openAccount();
        for (size_t i = 0; i < count; ++i) app.sendRequest(ruleNumber(i), "");
        const bool overflow = count > GameConnection::kMaxQueuedRequests;
        EXPECT_EQ(notified, overflow ? 1 : 0);
        // One request too many costs the whole queue, not just the request that didn't fit.
        EXPECT_EQ(app.queuedRequests().size(), overflow ? 0u : count);
        EXPECT_FALSE(overflow && app.connectedPrimary());
        serverSends(conn, "SID@#@");
        // The socket of the failed case can still deliver an id, but there is nothing left to
        // write under it.
        EXPECT_EQ(linesSent(conn).size(), overflow ? 0u : count);
    }
}

TEST_F(VorhastConnection, WorldRepliesStayWholeAfterAQueueOverflow) {
    // The overflow counts as a failure but leaves the socket open; the world
    // connection must go on joining replies split between reads.
    settings.notifyOnError = true;
    auto conn = openWorld();
    // The `<=` makes it one request more than may wait.
    for (size_t i = 0; i <= GameConnection::kMaxQueuedRequests; ++i) app.sendRequest("r", "");
    EXPECT_EQ(notified, 1);
    serverSends(conn, "SID@#@");
    // The first 9 characters are `rc,whole,`. If the connection no longer carried tails, the two
    // halves would come out as separate messages.
    serverSends(conn, answer("whole").substr(0, 9));
    serverSends(conn, answer("whole").substr(9) + "@#@");
    EXPECT_EQ(received, Lines{"whole"});
}

TEST_F(VorhastConnection, WriteFailureWhilePlayingReconnectsWithTheWorldLoginFirst) {
    auto old = openWorld();
    serverSends(old, "SID1@#@");
    enterPlayingPhase();
    old->breakConnection();
    app.sendRequest("shop.buy", "item=3&");

    // The replacement is already there before any pump: sendRequest closes the old connection and
    // opens the new one itself.
    ASSERT_EQ(tcp.connections().size(), 2u);
    auto fresh = tcp.last();
    EXPECT_TRUE(old->closedByClient());
    EXPECT_FALSE(old->hasHandlers());
    EXPECT_EQ(fresh->host(), "world.test");
    EXPECT_TRUE(settings.tryReconnectRetried);
    // The request that failed is not lost but queued again, and a world login is put before it,
    // because the new connection has to be logged in before it is asked for anything else.
    EXPECT_EQ(app.queuedRequests(),
              (std::deque<GameConnection::QueuedRequest>{{"rlogin", app.getSecondaryLoginRequest()},
                                                         {"shop.buy", "item=3&"}}));
    pump();  // the old connection's error reaches nobody
    EXPECT_TRUE(resets.empty());

    serverSends(fresh, "SID2@#@");
    // A session id is the sign that the reconnection worked, so a later failure starts afresh.
    EXPECT_FALSE(settings.tryReconnectRetried);
    EXPECT_EQ(linesSent(fresh), (Lines{request("rlogin", "SID2", app.getSecondaryLoginRequest()),
                                       request("shop.buy", "SID2", "item=3&")}));
}

TEST_F(VorhastConnection, WriteFailureWhileFlushingTheQueueKeepsEveryEntryInOrder) {
    auto old = openWorld();
    enterPlayingPhase();
    // A full queue: with the world login in front it holds one more than
    // new requests may fill, and none of it may be lost.
    Lines expected;
    for (size_t i = 0; i < GameConnection::kMaxQueuedRequests; ++i) {
        app.sendRequest(ruleNumber(i), "");
        // Expected under SID2 although SID1 arrives first: an entry gets its id when it is
        // written, and the writes under SID1 fail.
        expected.push_back(request(ruleNumber(i), "SID2", ""));
    }
    expected.insert(expected.begin(), request("rlogin", "SID2", app.getSecondaryLoginRequest()));
    old->pushData("SID1@#@" + answer("lost") + "@#@");
    old->breakConnection();  // every write from now on fails
    pump();

    EXPECT_TRUE(received.empty()) << "the rest of the arrival belongs to the old connection";
    // With the whole queue waiting, each entry would fail on the dead connection. The first
    // failure has to stop the flush, or each of them could open a connection of its own.
    ASSERT_EQ(tcp.connections().size(), 2u) << "one reconnection, no loop";
    auto fresh = tcp.last();
    pump();
    // The player acts while the new connection opens: the re-queued entries
    // leave new requests the room they have after any reconnection.
    app.sendRequest("late", "");
    expected.push_back(request("late", "SID2", ""));
    EXPECT_TRUE(resets.empty());
    serverSends(fresh, "SID2@#@");
    EXPECT_EQ(linesSent(fresh), expected);
    EXPECT_EQ(tcp.connections().size(), 2u);
    EXPECT_TRUE(resets.empty());
}

TEST_F(VorhastConnection, QueuedRequestsReachOnlyTheServerTheyWereAskedOf) {
    // Each case leaves requests waiting, then the next screen opens its
    // connection and asks; `sent` is what that connection's server gets.
    struct Case {
        const char* name;
        std::function<void()> leaveWaiting;
        bool thenWorld;
        Lines sent;
    };
    // The first case has to stay first: it needs an `app` that has not opened a connection yet, so
    // its request belongs to no server and goes to whichever is opened first.
    const Case cases[] = {
        // Nothing was opened yet: the request waits for the first connection.
        {"before any connection", [&] { app.sendRequest("news", ""); }, false, {"news", "login"}},
        {"a reconnection, then the login screen",
         [&] { playingWorldLosesAWrite("shop.buy"); },
         false,
         {"login"}},
        // The world screens still ask while the hub logs out.
        {"a request after logging out of the world",
         [&] {
             serverSends(openWorld(), "SID1@#@");
             app.disconnectAll();
             app.sendRequest("cityroom.leave", "");
         },
         false,
         {"login"}},
        {"the character list's request, then the world",
         [&] {
             openAccount();
             app.sendRequest("player.list", "");
         },
         true,
         {"rlogin"}},
        // The reconnection's own pattern: the queue outlives the close.
        {"a world request, then the world again",
         [&] {
             openWorld();
             app.sendRequest("cards.list", "");
             app.disconnectAll();
         },
         true,
         {"cards.list", "rlogin"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.leaveWaiting();
        // Set after the case has run, because a case may have switched to the playing phase, in
        // which the coming failures and closes would reconnect.
        settings.notifyOnError = true;
        settings.tryReconnect = false;
        // Closing keeps the waiting requests. They are sorted out when the next connection opens:
        // those asked of the same server go out, those of the other one don't.
        app.disconnectAll();
        auto next = c.thenWorld ? openWorld() : openAccount();
        app.sendRequest(c.thenWorld ? "rlogin" : "login", "");
        serverSends(next, "SID2@#@");
        Lines rules;
        // Only the rules are compared: which requests reached the server, and in what order.
        for (const auto& line : linesSent(next)) rules.push_back(ruleOf(line));
        EXPECT_EQ(rules, c.sent);
        app.disconnectAll();
        settings.tryReconnectRetried = false;
    }
}

TEST_F(VorhastConnection, ReconnectionsThatFailAtOnceKeepOneWorldLoginAndWaitLongerEachTime) {
    struct Case {
        const char* name;
        std::string rule;
        Lines queued;
    };
    const Case cases[] = {
        {"a request of the hub", "shop.buy", {"rlogin", "shop.buy"}},
        // The failed request is a world login itself: it is the one kept.
        {"a world login", "rlogin", {"rlogin"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto owner = std::make_shared<int>(1);
        const size_t before = tcp.connections().size();
        playingWorldLosesAWrite(c.rule, {owner, "mine"});
        // Two more: the world connection that broke and the one that replaced it without any
        // delay.
        ASSERT_EQ(tcp.connections().size(), before + 2) << "the first reconnection is at once";

        int64_t firstWait = 0;
        int64_t previousWait = 0;
        // Enough rounds for the delay to grow to its maximum and for later ones to stay there.
        for (int cycle = 0; cycle < 14; ++cycle) {
            SCOPED_TRACE(cycle);
            newestConnectionLosesItsFirstWrite();
            // A reconnection puts a world login in front, so without a check for one already
            // waiting there would be another after each round.
            EXPECT_EQ(queuedRules(), c.queued);
            const size_t waiting = tcp.connections().size();
            int64_t waited = 0;
            // Steps in 100 ms until a new connection appears, so `waited` is the delay rounded up
            // to the next 100: a delay of 250 would be seen as 300. The second condition ends the
            // loop if no connection ever comes.
            while (tcp.connections().size() == waiting &&
                   waited <= GameConnection::kMaxReconnectDelayMs) {
                advance(100);
                waited += 100;
            }
            ASSERT_EQ(tcp.connections().size(), waiting + 1);
            EXPECT_LE(waited, GameConnection::kMaxReconnectDelayMs);
            // Strictly longer than the round before, until the maximum is reached; from then on
            // equal to it.
            EXPECT_TRUE(waited > previousWait || waited == GameConnection::kMaxReconnectDelayMs)
                << waited << " after " << previousWait;
            if (cycle == 0) firstWait = waited;
            previousWait = waited;
        }
        EXPECT_TRUE(resets.empty());

        // The server works again: the queue goes out once, and the answer is
        // the asker's.
        bool mine = false;
        onPackage = [&](const APIPackage& p) {
            // The ledger can tell whose answer it is only while that answer is being delivered, so
            // the question is asked inside the handler. True here means the owner's tag stayed
            // with the request through all the failed connections.
            if (p.rule() == c.rule) mine = app.answers().isDeliveringAnswerFor(owner, "mine");
        };
        auto working = tcp.last();
        pump();
        serverSends(working, "SID2@#@");
        Lines rules;
        for (const auto& line : linesSent(working)) rules.push_back(ruleOf(line));
        EXPECT_EQ(rules, c.queued);
        serverSends(working, answer(c.rule) + "@#@");
        EXPECT_TRUE(mine);
        // The handler refers to `mine`, which ends with this round of the loop.
        onPackage = nullptr;

        // After a reconnection that worked, the next one is at once, and
        // one failing after it waits the shortest time again.
        const size_t opened = tcp.connections().size();
        working->breakConnection();
        app.sendRequest("world.ping", "");
        EXPECT_EQ(tcp.connections().size(), opened + 1);
        newestConnectionLosesItsFirstWrite();
        // 100 ms before the first round's delay nothing has opened, and at that delay the
        // connection is there: the wait did not go on from the long ones before.
        advance(firstWait - 100);
        EXPECT_EQ(tcp.connections().size(), opened + 1);
        advance(100);
        EXPECT_EQ(tcp.connections().size(), opened + 2);

        app.resetToInitalStatus();
        resets.clear();
        // Resetting forgot the player and the login data, which the next case's world login is
        // made from.
        settings.globalPlayer = "Hero";
        settings.globalUser = "hero@example.org";
        settings.globalPassword = "pw";
    }
}

TEST_F(VorhastConnection, RequestsMadeWhileReconnectionsFailStayWithinTheQueueLength) {
    auto old = openWorld();
    enterPlayingPhase();
    // Fills the queue to the limit for new requests before the first failure; the reconnection
    // then adds its login on top.
    for (size_t i = 0; i < GameConnection::kMaxQueuedRequests; ++i)
        app.sendRequest(ruleNumber(i), "");
    old->pushData("SID1@#@");
    old->breakConnection();
    pump();
    // The player keeps asking while each new connection fails at once.
    size_t longest = 0;
    for (int taps = 0; resets.empty() && taps < 100; ++taps) {
        app.sendRequest("tap", "");
        longest = std::max(longest, app.queuedRequests().size());
        // Three taps out of four only add a request. The fourth (taps 3, 7, 11 and so on) also
        // makes the newest connection fail, then waits the longest delay so that a new one is sure
        // to be open for the next round.
        if (taps % 4 != 3) continue;
        newestConnectionLosesItsFirstWrite();
        longest = std::max(longest, app.queuedRequests().size());
        advance(GameConnection::kMaxReconnectDelayMs);
    }
    // Equal, not just below: the queue does reach its full length, and the request after that is
    // refused rather than added.
    EXPECT_EQ(longest, GameConnection::kMaxQueueLength);
    // One request too many fails the connection, as before a session id.
    EXPECT_EQ(resets, Lines{"MSG_CONNECTRESETED"});
    EXPECT_TRUE(app.queuedRequests().empty());
}

TEST_F(VorhastConnection, WhileAReconnectionWaitsThePlayerStaysConnected) {
    playingWorldLosesAWrite("shop.buy");
    // The first reconnection was immediate. Its failure puts the next one behind a delay, which
    // gives the state under test: no socket open, but one on its way.
    newestConnectionLosesItsFirstWrite();
    ASSERT_TRUE(app.reconnectionPending());
    EXPECT_FALSE(app.isOpen());

    // The keep-alive still asks, for the world server.
    app.pingerActions();
    EXPECT_EQ(queuedRules(), (Lines{"rlogin", "shop.buy", "world.ping"}));
    // The ping is marked for the world server even with no socket open, so it goes out on the
    // awaited connection instead of being left behind as another server's.
    EXPECT_EQ(app.queuedRequests().back().server, GameConnection::Server::World);
    // A failed probe ends the session as with a connection open.
    settings.baseURLCheckInternet = "http://web.test/checkconn.txt";
    http.setFailure("http://web.test/checkconn.txt", HttpFailure::Refused);
    app.checkInternetConnection();
    pump();
    EXPECT_EQ(resets, Lines{"MSG_CONNECTRESETED"});
    // The reset also calls off the waiting reconnection; otherwise it would open a world
    // connection behind the login screen.
    EXPECT_FALSE(app.reconnectionPending());
}

TEST_F(VorhastConnection, CloseOfTheNewWorldConnectionResetsOnlyBeforeDataCame) {
    for (bool dataCame : {false, true}) {
        SCOPED_TRACE(dataCame);
        resets.clear();
        playingWorldLosesAWrite("x");
        auto fresh = tcp.last();
        pump();
        // The session id alone is enough to count as data.
        if (dataCame) serverSends(fresh, "SID2@#@");
        fresh->peerClose();
        pump();
        if (!dataCame) {
            EXPECT_EQ(resets, Lines{"MSG_CONNECTRESETED"});
            EXPECT_FALSE(app.isOpen());
            // The reset turns reconnecting off and forgets who was playing, so nothing logs this
            // player in again without being asked.
            EXPECT_FALSE(settings.tryReconnect);
            EXPECT_EQ(settings.globalPlayer, std::nullopt);
            EXPECT_EQ(settings.globalUser, std::nullopt);
            EXPECT_EQ(settings.globalPassword, std::nullopt);
            EXPECT_TRUE(app.queuedRequests().empty());
            continue;
        }
        EXPECT_TRUE(resets.empty());
        // After data has come, a close by the server is not acted on at once: the connection still
        // counts as open until a write on it fails.
        EXPECT_TRUE(app.isOpen());
        const size_t before = tcp.connections().size();
        app.sendRequest("y", "");
        EXPECT_EQ(tcp.connections().size(), before + 1) << "the next request reconnects again";
        settings.globalPlayer = "Hero";
    }
}

TEST_F(VorhastConnection, LoginPhaseFailuresAreReportedAndNothingReconnects) {
    settings.notifyOnError = true;
    auto conn = openAccount();
    serverSends(conn, "SID@#@");
    conn->breakConnection();
    app.sendRequest("login", "user=a&pass=b");
    // The write failed inside sendRequest, where the playing phase would already have opened a
    // second connection.
    EXPECT_EQ(tcp.connections().size(), 1u);
    pump();
    // The pump also delivers the broken socket's own error, which must not be reported a second
    // time.
    EXPECT_EQ(notified, 1);
    EXPECT_FALSE(app.connectedPrimary());
    EXPECT_TRUE(resets.empty());

    // A refused connection is reported the same way.
    tcp.setConnectMode(HeadlessTcpFactory::ConnectMode::Refuse);
    app.connectPrimary();
    pump();
    EXPECT_EQ(notified, 2);
}

TEST_F(VorhastConnection, HandlingThatReplacesTheConnectionDropsTheRestOfTheArrival) {
    struct Case {
        const char* name;
        std::function<void()> replace;
    };
    // Declared before the table, as the reconnection case captures it by reference and has to
    // break the connection its own round opened.
    std::shared_ptr<HeadlessTcpConnection> conn;
    const Case cases[] = {
        {"reset", [&] { app.resetToInitalStatus(); }},
        {"reconnection",
         [&] {
             enterPlayingPhase();
             conn->breakConnection();
             app.sendRequest("x", "");
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        received.clear();
        conn = openWorld();
        serverSends(conn, "SID1@#@");
        onPackage = [&](const APIPackage& p) {
            if (p.rule() == "trigger") c.replace();
        };
        serverSends(conn, answer("trigger") + "@#@" + answer("after") + "@#@");
        // Both answers came in one arrival. `after` belongs to a connection that was gone once
        // `trigger` had been handled, so it isn't delivered.
        EXPECT_EQ(received, Lines{"trigger"});
        EXPECT_EQ(app.sessionId(), "") << "nor is the rest taken as a session id";
        onPackage = nullptr;

        // Only the new connection's own first message is its session id.
        auto fresh = app.isOpen() ? tcp.last() : openWorld();
        pump();
        serverSends(fresh, "SID2@#@" + answer("next") + "@#@");
        EXPECT_EQ(app.sessionId(), "SID2");
        EXPECT_EQ(received, (Lines{"trigger", "next"}));
    }
}

TEST_F(VorhastConnection, OpeningAConnectionClosesTheOldOneForGood) {
    settings.notifyOnError = true;
    auto old = openAccount();
    serverSends(old, "SID1@#@");
    auto fresh = openWorld();
    EXPECT_TRUE(old->closedByClient());
    EXPECT_FALSE(old->hasHandlers());
    // A session id belongs to one connection, so opening another drops it before the new server
    // has sent its own.
    EXPECT_EQ(app.sessionId(), "");
    EXPECT_TRUE(app.connectedSecondary());
    EXPECT_FALSE(app.connectedPrimary());
    // The late close and the late answer come from the old socket. With its handlers removed they
    // cause neither a notice nor a package.
    old->peerClose();
    old->pushData(answer("stale") + "@#@");
    pump();
    EXPECT_EQ(notified, 0);
    EXPECT_TRUE(received.empty());
}

TEST_F(VorhastConnection, NewConnectionStartsWithEmptyBuffers) {
    auto old = openWorld();
    serverSends(old, "SID1@#@");
    // A carried tail and the first byte of a letter are left behind.
    serverSends(old, "half-message\xC3");
    // The \xC3 is missing from the tail: it is held back until the byte that completes the letter
    // comes.
    EXPECT_EQ(app.lastTruncated(), "half-message");
    auto fresh = openWorld();
    EXPECT_EQ(app.lastTruncated(), "");
    serverSends(fresh, "SID2@#@" + answer("clean") + "@#@");
    // Had the old tail or the held byte been kept, it would stand at the front of this first
    // message and become part of the id.
    EXPECT_EQ(app.sessionId(), "SID2");
    EXPECT_EQ(received, Lines{"clean"});
}

TEST_F(VorhastConnection, EndlessMessageFailsTheConnectionInsteadOfGrowing) {
    app.setMaxCarriedMessageBytes(64);
    auto conn = openWorld();
    serverSends(conn, "SID@#@");
    enterPlayingPhase();
    // Against the limit of 64 the tail grows to 30 and then 60; the third read would make it 90
    // and fails the connection.
    for (int i = 0; i < 3; ++i) serverSends(conn, std::string(30, 'x'));
    EXPECT_EQ(app.lastTruncated(), "");
    EXPECT_FALSE(app.connectedSecondary());
    EXPECT_TRUE(conn->closedByClient());
    serverSends(conn, answer("late") + "@#@");
    EXPECT_TRUE(received.empty());
    // No message box and no login screen: the failure stays quiet, and reconnecting is left to the
    // next request.
    EXPECT_TRUE(resets.empty());

    // As after a close by the server, the next request reconnects.
    app.sendRequest("world.ping", "");
    EXPECT_EQ(tcp.connections().size(), 2u);
}

TEST_F(VorhastConnection, PingerStartsOnceAndPingsOnlyWithAConnection) {
    auto conn = openWorld();
    serverSends(conn, "SID@#@");
    app.initPinger();
    app.initPinger();
    advance(GameConnection::kPingerDelayMs - 1);
    EXPECT_EQ(conn->sent(), "");
    advance(1);
    // One line, although the pinger was started twice: the second start adds no timer.
    EXPECT_EQ(linesSent(conn), Lines{request("world.ping", "SID", "")});
    EXPECT_EQ(timers.runningCount(), 1);

    app.disconnectAll();
    advance(GameConnection::kPingerDelayMs);
    EXPECT_EQ(conn->takeSent(), "");
    // With the connection closed the pinger's turn must do nothing at all. It neither opens a
    // connection nor leaves a ping in the queue, where it would wait for the next one.
    EXPECT_EQ(tcp.connections().size(), 1u);
    EXPECT_TRUE(app.queuedRequests().empty());
}

TEST_F(VorhastConnection, WorldLoginText) {
    struct Case {
        std::optional<std::string> player, user, password;
        std::string expected;
    };
    const Case cases[] = {
        {"Hero", "hero@example.org", "s3cret",
         "fetchmatch=1&isvhmode=1&islight=1&nick=Hero&user=hero@example.org&pass=s3cret"},
        {"Hero", "u", "", "fetchmatch=1&isvhmode=1&islight=1&nick=Hero&user=u&pass="},
        {std::nullopt, std::nullopt, std::nullopt,
         "fetchmatch=1&isvhmode=1&islight=1&nick=&user=&pass="},
        // A value with a request's own characters adds no pair and ends no line.
        {"He&ro", "u=admin", "p\"w\n&pass=x",
         "fetchmatch=1&isvhmode=1&islight=1&nick=Hero&user=uadmin&pass=pwpassx"},
    };
    for (const auto& c : cases) {
        // An absent value and an empty one give the same text, a key with nothing after its `=`.
        // All six pairs are there in each case, whatever the settings hold.
        settings.globalPlayer = c.player;
        settings.globalUser = c.user;
        settings.globalPassword = c.password;
        EXPECT_EQ(app.getSecondaryLoginRequest(), c.expected);
    }
}

TEST_F(VorhastConnection, ConnectivityCheckResetsOnlyAFailingProbeWhilePlaying) {
    settings.baseURLCheckInternet = "http://web.test/checkconn.txt";
    struct Case {
        const char* name;
        bool probeFails;
        bool loginPhase;
        bool connected;
        bool expectReset;
    };
    const Case cases[] = {
        {"failure while playing", true, false, true, true},
        {"success while playing", false, false, true, false},
        {"failure in the login phase", true, true, true, false},
        {"failure without a connection", true, false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        resets.clear();
        if (c.probeFails) {
            http.setFailure("http://web.test/checkconn.txt", HttpFailure::Refused);
        } else {
            http.setBody("http://web.test/checkconn.txt", "ok");
        }
        // The case without a connection relies on the disconnect at the end of the round before
        // it.
        if (c.connected) openWorld();
        if (c.loginPhase) {
            settings.notifyOnError = true;
        } else {
            enterPlayingPhase();
        }
        const size_t before = http.requests().size();
        app.checkInternetConnectionDelayed();
        advance(1500);
        app.checkInternetConnectionDelayed();  // restarts the delay
        // The first call alone would have sent its probe at 2000 ms. Restarted at 1500, the delay
        // ends at 3500: at 1500 + 1999 = 3499 there is still no request, and one millisecond later
        // there is.
        advance(1999);
        EXPECT_EQ(http.requests().size(), before);
        advance(1);
        ASSERT_EQ(http.requests().size(), before + 1);
        // The current time is added as a query, so probes made at different times ask for
        // different addresses and a stored reply can't answer for the network.
        EXPECT_EQ(http.requests().back(),
                  "http://web.test/checkconn.txt?" + std::to_string(clock.epochMs()));
        // The request went out during the last pump; its outcome is delivered by this one.
        pump();
        EXPECT_EQ(resets.size(), c.expectReset ? 1u : 0u);
        EXPECT_FALSE(app.internetCheckPending());
        app.disconnectAll();
    }
}

TEST_F(VorhastConnection, HandlerFailureDropsOnlyItsPackage) {
    auto conn = openWorld();
    serverSends(conn, "SID@#@");
    onPackage = [](const APIPackage& p) {
        // Thrown after `bad` was recorded. The connection has to stop it for each package
        // separately, or it would end the loop over the arrival before `good`.
        if (p.rule() == "bad") throw std::runtime_error("broken handler");
    };
    serverSends(conn, answer("bad") + "@#@" + answer("good") + "@#@");
    EXPECT_EQ(received, (Lines{"bad", "good"}));
}

}  // namespace
}  // namespace vh

namespace vh {
namespace {

// The ledger as a screen sees it from inside its reply handling.
TEST_F(VorhastConnection, EachAnswerIsPairedWithItsOwnRequestAcrossQueueAndConnections) {
    // Two objects standing for two screens: the ledger tells askers apart by which object the tag
    // holds.
    auto list = std::make_shared<int>(1);
    auto chat = std::make_shared<int>(2);
    std::vector<std::string> heard;
    hooks.hasListener = [this] { return listening; };
    // Replaces the fixture's recorder, so `received` stays empty in this test and `heard` takes
    // its place.
    hooks.handlePackage = [&](const APIPackage& p) {
        const AnswerLedger& a = app.answers();
        heard.push_back(p.rule().value_or("") + ":" +
                        (a.isDeliveringAnswerFor(list)   ? "list"
                         : a.isDeliveringAnswerFor(chat) ? "chat"
                         : a.delivering()                ? "other"
                                                         : "none"));
    };
    auto conn = openWorld();
    // Waiting for the session id: the tags go through the queue.
    app.sendRequest("duel.getduels", "", {list, "refresh"});
    app.sendRequest("duel.getduels", "", {chat, "challenge"});
    serverSends(conn, "SID@#@");
    // A refetch before the first answer makes it stale.
    app.markStale("duel.getduels", list);
    app.sendRequest("duel.getduels", "", {list, "refresh"});
    // Answers are matched with requests of the same rule in the order they were asked. The first
    // meets the list's stale request, so an answer is being delivered but for neither screen. The
    // `exec` line is no answer and uses up no request, which leaves the last one for the list's
    // second request.
    serverSends(conn, answer("duel.getduels") + "@#@" + answer("duel.getduels") + "@#@" +
                          "exec,duel.getduels,\"x=1&\"@#@" + answer("duel.getduels") + "@#@");
    EXPECT_EQ(heard, (Lines{"duel.getduels:other", "duel.getduels:chat", "duel.getduels:none",
                            "duel.getduels:list"}))
        << "stale answer, the other screen's, a pushed event, then the fresh one";

    // An answer nobody hears still takes its request off the ledger.
    heard.clear();
    app.sendRequest("shop.list", "", {chat});
    app.sendRequest("shop.list", "", {list});
    listening = false;
    serverSends(conn, answer("shop.list") + "@#@");
    listening = true;
    serverSends(conn, answer("shop.list") + "@#@");
    // The unheard answer used up the chat's request. Had it stayed on the ledger, this second
    // answer would have been taken for the chat's.
    EXPECT_EQ(heard, (Lines{"shop.list:list"}));

    // A new connection starts an empty ledger: the old requests' answers
    // can never come on it.
    heard.clear();
    app.sendRequest("shop.list", "", {list});
    auto fresh = openWorld();
    serverSends(fresh, "SID2@#@" + answer("shop.list") + "@#@");
    EXPECT_EQ(heard, (Lines{"shop.list:none"}));
}

}  // namespace
}  // namespace vh
