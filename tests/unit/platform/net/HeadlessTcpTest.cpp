/*
 * Checks the scripted TCP connection that takes the place of a socket in tests. The test plays the
 * peer through factory.last(), queuing data, closes and failures, and factory.poll() then hands
 * them to the connection's handlers. The client side goes through write() and flush(), whose bytes
 * the script can read back. Handler calls wait for a poll, while a broken or closed state shows in
 * write() and flush() at once.
 */
#include "platform/net/HeadlessTcp.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vh {
namespace {

// Records every handler call as one line, so a test compares the whole story.
struct Recorder {
    std::vector<std::string> log;
    // The handlers hold a pointer to this recorder, so it must stay in place for as long as the
    // connection may call them.
    TcpConnection::Handlers handlers() {
        return {
            [this] { log.push_back("connect"); },
            [this](std::string_view bytes) { log.push_back("data:" + std::string(bytes)); },
            [this] { log.push_back("close"); },
            [this](const std::string& message) { log.push_back("error:" + message); },
        };
    }
};

TEST(HeadlessTcp, DeliversScriptedEventsInOrderOnlyFromPoll) {
    HeadlessTcpFactory factory;
    auto connection = factory.create();
    Recorder recorder;
    connection->setHandlers(recorder.handlers());
    connection->connect("world.example", 4100);
    EXPECT_TRUE(recorder.log.empty());
    EXPECT_FALSE(connection->write("early")) << "nothing may be queued before the connect";

    factory.poll();
    ASSERT_TRUE(connection->connected());
    auto script = factory.last();
    EXPECT_EQ(script->host(), "world.example");
    EXPECT_EQ(script->port(), 4100);

    EXPECT_TRUE(connection->write("exec,a\n"));
    EXPECT_TRUE(connection->write("exec,b\n"));
    // write() only queues. flush() then passes on both lines, joined in the order they were
    // written.
    EXPECT_EQ(script->sent(), "");
    EXPECT_TRUE(connection->flush());
    EXPECT_EQ(script->takeSent(), "exec,a\nexec,b\n");

    // Each push arrives as a data event of its own, and the zero byte in the second must survive.
    script->pushData("ab");
    script->pushData(std::string("c\0d", 3));
    script->peerClose();
    // The peer's close ends the event stream, so these bytes must not show up in the log.
    script->pushData("after close");
    factory.poll();
    EXPECT_EQ(recorder.log, (std::vector<std::string>{"connect", "data:ab",
                                                      "data:" + std::string("c\0d", 3), "close"}));
    EXPECT_FALSE(connection->connected());
    EXPECT_FALSE(connection->write("x")) << "a write after the peer closed fails at once";
    EXPECT_FALSE(connection->flush());
    // This flag tells who ended the connection; here it was the peer, and the client never called
    // close().
    EXPECT_FALSE(script->closedByClient());
}

TEST(HeadlessTcp, QueuedBytesAreSentByPollEvenWithoutFlush) {
    HeadlessTcpFactory factory;
    auto connection = factory.create();
    connection->connect("h", 1);
    // The first poll completes the connect, without which the write would be refused. The second
    // one sends the queued bytes.
    factory.poll();
    connection->write("tail");
    factory.poll();
    EXPECT_EQ(factory.last()->sent(), "tail");
}

TEST(HeadlessTcp, FailuresAreReportedAndWritesFailAtOnce) {
    struct Case {
        const char* name;
        // A plain function pointer is enough because the lambdas below capture nothing.
        void (*script)(HeadlessTcpConnection&);
        std::vector<std::string> expected;
    };
    const std::vector<Case> cases = {
        {"refused",
         [](HeadlessTcpConnection& c) { c.refuseConnect("refused"); },
         {"error:refused"}},
        {"broken after connect",
         [](HeadlessTcpConnection& c) {
             // Both steps happen before the single poll, so the connect and the error wait
             // together and must come out in this order.
             c.acceptConnect();
             c.breakConnection("reset");
         },
         {"connect", "error:reset"}},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        HeadlessTcpFactory factory;
        // In Manual mode the script decides how the connect ends; in the tests above, poll()
        // accepts it without help.
        factory.setConnectMode(HeadlessTcpFactory::ConnectMode::Manual);
        auto connection = factory.create();
        Recorder recorder;
        connection->setHandlers(recorder.handlers());
        connection->connect("h", 1);
        test.script(*factory.last());
        factory.poll();
        EXPECT_EQ(recorder.log, test.expected);
        EXPECT_FALSE(connection->connected());
        EXPECT_FALSE(connection->write("x"));
    }
}

TEST(HeadlessTcp, BrokenConnectionFailsWritesBeforeTheErrorIsPolled) {
    HeadlessTcpFactory factory;
    auto connection = factory.create();
    connection->connect("h", 1);
    factory.poll();
    factory.last()->breakConnection();
    // No poll has run since the break, so the error handler has not been called yet. Writing must
    // fail all the same.
    EXPECT_FALSE(connection->write("x"));
    EXPECT_FALSE(connection->flush());
}

TEST(HeadlessTcp, NothingIsReportedAfterClearHandlersOrClose) {
    HeadlessTcpFactory factory;
    auto connection = factory.create();
    Recorder recorder;
    connection->setHandlers(recorder.handlers());
    connection->connect("h", 1);
    factory.poll();
    // These bytes are still waiting when the handlers are cleared, so the next poll has nobody to
    // give them to.
    factory.last()->pushData("x");
    connection->clearHandlers();
    factory.poll();
    EXPECT_EQ(recorder.log, std::vector<std::string>{"connect"});

    // With handlers in place again, the silence that follows can only come from close(). It must
    // cover both the waiting data and the peer's close.
    connection->setHandlers(recorder.handlers());
    factory.last()->pushData("y");
    factory.last()->peerClose();
    connection->close();
    factory.poll();
    EXPECT_EQ(recorder.log, std::vector<std::string>{"connect"});
    EXPECT_TRUE(factory.last()->closedByClient());
}

TEST(HeadlessTcp, ReconnectFromInsideAHandlerDropsTheOldAttemptsEvents) {
    HeadlessTcpFactory factory;
    auto connection = factory.create();
    std::vector<std::string> log;
    connection->setHandlers({
        [&] { log.push_back("connect"); },
        [&](std::string_view bytes) {
            log.push_back(std::string(bytes));
            // "stale" is already queued for the first attempt at this moment. Reconnecting must
            // discard it, or it would look like data from the new host.
            connection->close();
            connection->connect("other", 2);
        },
        nullptr,
        nullptr,
    });
    connection->connect("h", 1);
    factory.poll();
    factory.last()->pushData("first");
    factory.last()->pushData("stale");
    factory.poll();
    // A second poll gives the connect that was started inside the handler a turn to complete.
    factory.poll();
    EXPECT_EQ(log, (std::vector<std::string>{"connect", "first", "connect"}));
    // The same connection object is reused, so its count covers both attempts and host() gives the
    // newer one.
    EXPECT_EQ(factory.last()->connectCount(), 2);
    EXPECT_EQ(factory.last()->host(), "other");
}

TEST(HeadlessTcp, DroppingTheConnectionInsideAHandlerIsSafe) {
    HeadlessTcpFactory factory;
    auto connection = factory.create();
    connection->setHandlers(
        {nullptr, [&](std::string_view) { connection.reset(); }, nullptr, nullptr});
    // The data handler releases the test's reference while poll() is still delivering "a", with
    // "b" queued behind it. poll() must get through this without touching a destroyed connection.
    connection->connect("h", 1);
    factory.poll();
    factory.last()->pushData("a");
    factory.last()->pushData("b");
    factory.poll();
    EXPECT_EQ(connection, nullptr);
}

}  // namespace
}  // namespace vh
