#include "platform/net/SocketTcp.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace vh {
namespace {

// A one-client server on 127.0.0.1 driven from the test thread with short
// waits, so client and server take turns without another thread.
class LoopbackServer {
  public:
    LoopbackServer() {
        listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        // sin_port stays zero, which lets the system pick a free port; getsockname() below reads
        // back which one it was.
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address);
        ::listen(listener_, 4);
        socklen_t length = sizeof address;
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
        port_ = ntohs(address.sin_port);
    }
    // client_ is negative when no client was accepted or close() already ran.
    ~LoopbackServer() {
        if (client_ >= 0) ::close(client_);
        ::close(listener_);
    }
    int port() const { return port_; }
    // Waits at most two seconds for a client, so a connect that never arrives gives false instead
    // of blocking the test.
    bool accept() {
        pollfd pfd{listener_, POLLIN, 0};
        if (::poll(&pfd, 1, 2000) != 1) return false;
        client_ = ::accept(listener_, nullptr, nullptr);
        return client_ >= 0;
    }
    void send(const std::string& bytes) { ::send(client_, bytes.data(), bytes.size(), 0); }
    // Reads until `count` bytes came or two seconds passed.
    std::string receive(size_t count) {
        // The two seconds apply to each wait, not to the whole call. The result can be shorter
        // than count after a timeout or the peer's end, and longer when more bytes were already
        // there.
        std::string out;
        char buffer[4096];
        while (out.size() < count) {
            pollfd pfd{client_, POLLIN, 0};
            if (::poll(&pfd, 1, 2000) != 1) break;
            const ssize_t n = ::recv(client_, buffer, sizeof buffer, 0);
            if (n <= 0) break;
            out.append(buffer, static_cast<size_t>(n));
        }
        return out;
    }
    void close() {
        ::close(client_);
        // Keeps the destructor from closing the same descriptor again.
        client_ = -1;
    }
    // Closes with a reset instead of an orderly end.
    void reset() {
        // Lingering switched on with a time of zero makes close() send a reset instead of the
        // normal end of stream.
        linger option{1, 0};
        ::setsockopt(client_, SOL_SOCKET, SO_LINGER, &option, sizeof option);
        close();
    }

  private:
    int listener_ = -1;
    int client_ = -1;
    int port_ = 0;
};

// Collects what the handlers report. Data is joined into one string because TCP does not keep the
// borders between sends.
struct Events {
    bool connected = false;
    bool closed = false;
    std::string data;
    std::vector<std::string> errors;
    TcpConnection::Handlers handlers() {
        return {[this] { connected = true; },
                [this](std::string_view bytes) { data.append(bytes); }, [this] { closed = true; },
                [this](const std::string& message) { errors.push_back(message); }};
    }
};

// Polls the factory as the frame loop would, until the condition holds.
bool pollUntil(SocketTcpFactory& factory, const std::function<bool()>& done) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (std::chrono::steady_clock::now() < end) {
        factory.poll();
        // The condition is checked after each poll, since only poll() lets the handlers change
        // what it looks at. After five seconds the answer is false.
        if (done()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
}

// A port on which nothing listens.
int closedPort() {
    // The probe's listener closes when this function returns, so a connect to its former port is
    // refused.
    LoopbackServer probe;
    return probe.port();
}

class SocketTcpTest : public ::testing::Test {
  protected:
    SocketTcpFactory factory;
    LoopbackServer server;
    Events events;
    // Declared last because its initial value comes from the factory. It is therefore also
    // destroyed first, while the events its handlers point to still exist.
    std::shared_ptr<TcpConnection> connection = factory.create();

    void connectTo(const std::string& host) {
        connection->setHandlers(events.handlers());
        connection->connect(host, server.port());
        // Waiting for an error as well ends the wait early when the connect fails; the next line
        // then tells the two outcomes apart.
        ASSERT_TRUE(pollUntil(factory, [&] { return events.connected || !events.errors.empty(); }));
        ASSERT_TRUE(events.connected);
        // The system completes the connect from the listen queue, so the client can be connected
        // before the server accepts it.
        ASSERT_TRUE(server.accept());
    }
};

TEST_F(SocketTcpTest, ExchangesBytesAndReportsTheServersClose) {
    connectTo("127.0.0.1");
    ASSERT_TRUE(connection->write("exec,a,NONE\n"));
    ASSERT_TRUE(connection->write(std::string("\xc3\xa9\0", 3)));
    ASSERT_TRUE(connection->flush());
    // The line has 12 bytes and the second write 3, a two-byte UTF-8 letter and a zero, which
    // makes 15.
    EXPECT_EQ(server.receive(15), std::string("exec,a,NONE\n\xc3\xa9\0", 15));

    // Two chunks may arrive as one read; what counts is every byte in order.
    server.send("first@#@");
    server.send(std::string("sec\0ond", 7));
    // 8 bytes from the first send and 7 from the second, zero byte included.
    ASSERT_TRUE(pollUntil(factory, [&] { return events.data.size() == 15; }));
    EXPECT_EQ(events.data, std::string("first@#@sec\0ond", 15));

    server.close();
    ASSERT_TRUE(pollUntil(factory, [&] { return events.closed; }));
    EXPECT_FALSE(connection->connected());
    EXPECT_FALSE(connection->write("late")) << "a write after the close fails at once";
    EXPECT_FALSE(connection->flush());
    // An orderly end by the peer counts as a close and must not be reported as an error too.
    EXPECT_TRUE(events.errors.empty());
}

TEST_F(SocketTcpTest, KeepAliveReachesTheSocketWhenAskedBeforeOrAfterConnecting) {
    const TcpConnection::KeepAlive first{30, 20, 3};
    // socketKeepAlive() is called on the concrete class, so the cast relies on SocketTcpFactory
    // creating SocketTcpConnection objects.
    auto* socket = static_cast<SocketTcpConnection*>(connection.get());
    EXPECT_EQ(socket->socketKeepAlive(), std::nullopt);
    // Set before there is a socket, the values must be remembered and applied on connecting. The
    // second set further down has to reach the socket already open.
    connection->setKeepAlive(first);
    connectTo("127.0.0.1");
    EXPECT_EQ(socket->socketKeepAlive(), first);
    const TcpConnection::KeepAlive second{40, 10, 5};
    connection->setKeepAlive(second);
    EXPECT_EQ(socket->socketKeepAlive(), second);
}

TEST_F(SocketTcpTest, ResolvesAHostNameWithoutBlocking) {
    // "localhost" goes through the lookup thread and may list ::1 first,
    // where nothing listens: the next address must be tried.
    connectTo("localhost");
    connection->write("x");
    connection->flush();
    EXPECT_EQ(server.receive(1), "x");
}

TEST_F(SocketTcpTest, FlushAfterAResetFailsAtOnceAndTheErrorFollowsOnPoll) {
    connectTo("127.0.0.1");
    server.reset();
    // Gives the reset time to arrive before the first write.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    // The first send after a reset may still be accepted by the kernel; the
    // one after it must fail.
    bool failed = false;
    for (int i = 0; i < 3 && !failed; ++i) {
        // The failure may show in either call. When write() already refuses, flush() is not tried.
        failed = !(connection->write("ping\n") && connection->flush());
    }
    EXPECT_TRUE(failed);
    EXPECT_FALSE(connection->write("again"));
    ASSERT_TRUE(pollUntil(factory, [&] { return !events.errors.empty(); }));
    // One more poll would bring out a second report of the same failure, if there were one.
    factory.poll();
    EXPECT_EQ(events.errors.size(), 1u) << "one failure is reported once";
}

TEST(SocketTcp, ConnectFailuresReachTheErrorHandler) {
    struct Case {
        const char* name;
        std::string host;
        int port;
    };
    // 70000 lies above 65535, the highest TCP port, and the empty host cannot be looked up as a
    // name.
    const std::vector<Case> cases = {
        {"refused", "127.0.0.1", closedPort()},
        {"port out of range", "127.0.0.1", 70000},
        {"empty host", "", 80},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        SocketTcpFactory factory;
        auto connection = factory.create();
        Events events;
        connection->setHandlers(events.handlers());
        connection->connect(test.host, test.port);
        // Even a failure that is plain from the arguments has to wait for poll(), so a caller
        // never gets its error handler called from inside connect().
        EXPECT_TRUE(events.errors.empty()) << "nothing is reported inside connect()";
        ASSERT_TRUE(pollUntil(factory, [&] { return !events.errors.empty(); }));
        EXPECT_FALSE(events.connected);
        EXPECT_FALSE(connection->write("x"));
    }
}

TEST_F(SocketTcpTest, ClearedHandlersAndCloseSilenceTheConnection) {
    connectTo("127.0.0.1");
    connection->clearHandlers();
    server.send("unseen");
    server.close();
    // There is no event to wait for when nothing should happen, so a fixed number of polls gives a
    // wrong report its chance to appear.
    for (int i = 0; i < 20; ++i) factory.poll();
    EXPECT_TRUE(events.data.empty());
    EXPECT_FALSE(events.closed);

    auto second = factory.create();
    Events later;
    second->setHandlers(later.handlers());
    second->connect("127.0.0.1", server.port());
    // The server's listener is still open, so this connect could succeed. Closing before the first
    // poll must suppress its result.
    second->close();
    for (int i = 0; i < 20; ++i) factory.poll();
    EXPECT_FALSE(later.connected);
    EXPECT_TRUE(later.errors.empty());
}

TEST_F(SocketTcpTest, ADataHandlerThatClosesStopsTheDelivery) {
    connection->setHandlers({[&] { events.connected = true; },
                             [&](std::string_view bytes) {
                                 events.data.append(bytes);
                                 // Closes the connection from inside its own data call. After that
                                 // neither the later "b" nor the server's side may reach a
                                 // handler.
                                 connection->close();
                             },
                             [&] { events.closed = true; }, nullptr});
    connection->connect("127.0.0.1", server.port());
    ASSERT_TRUE(pollUntil(factory, [&] { return events.connected; }));
    ASSERT_TRUE(server.accept());
    server.send("a");
    ASSERT_TRUE(pollUntil(factory, [&] { return !events.data.empty(); }));
    server.send("b");
    for (int i = 0; i < 20; ++i) factory.poll();
    EXPECT_EQ(events.data, "a");
    EXPECT_FALSE(events.closed);
}

TEST_F(SocketTcpTest, AThrowingHandlerDropsOnlyItsOwnCall) {
    // The flag is set before the throw, so the wait below can see that the handler ran. If poll()
    // let the exception out, it would end the test.
    connection->setHandlers({[&] {
                                 events.connected = true;
                                 throw std::runtime_error("connect handler");
                             },
                             [&](std::string_view bytes) {
                                 events.data.append(bytes);
                                 throw std::runtime_error("data handler");
                             },
                             [&] { events.closed = true; }, nullptr});
    connection->connect("127.0.0.1", server.port());
    ASSERT_TRUE(pollUntil(factory, [&] { return events.connected; }));
    ASSERT_TRUE(server.accept());
    server.send("a");
    ASSERT_TRUE(pollUntil(factory, [&] { return !events.data.empty(); }));
    server.send("b");
    server.close();
    // Waiting for the close first makes the data check final: "b" was sent before it, and must
    // arrive although the handler threw on "a".
    ASSERT_TRUE(pollUntil(factory, [&] { return events.closed; }));
    EXPECT_EQ(events.data, "ab");
}

TEST(SocketTcp, DroppedConnectionsAreForgottenByTheFactory) {
    SocketTcpFactory factory;
    std::weak_ptr<TcpConnection> weak;
    {
        // The connection goes out of scope with its connect just started and not yet polled, so
        // the test holds only a weak reference.
        auto connection = factory.create();
        connection->connect("127.0.0.1", closedPort());
        weak = connection;
    }
    factory.poll();
    // The weak reference expires only if nobody owns the connection any more, which shows that the
    // factory does not keep it alive past a poll.
    EXPECT_TRUE(weak.expired());
}

}  // namespace
}  // namespace vh
