#include "standin/StandinServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>

namespace vh::standin {
namespace {

// A plain blocking client, so the server is tested apart from the game
// client's own socket code.
class RawClient {
  public:
    explicit RawClient(int port) {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        addr.sin_port = htons(static_cast<uint16_t>(port));
        connected_ = ::connect(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
    }
    ~RawClient() { ::close(fd_); }
    bool connected() const { return connected_; }
    void send(const std::string& bytes) { ::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL); }
    // Reads until `done` holds for what arrived, the peer closes or 3 s pass;
    // counts the reads.
    std::string readUntil(const std::function<bool(const std::string&)>& done) {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(3);
        while (!done(received_) && std::chrono::steady_clock::now() < deadline) {
            pollfd p{fd_, POLLIN, 0};
            if (::poll(&p, 1, 50) <= 0) continue;
            char buffer[4096];
            ssize_t n = ::recv(fd_, buffer, sizeof buffer, 0);
            if (n <= 0) {
                closed_ = true;
                break;
            }
            received_.append(buffer, static_cast<size_t>(n));
            ++reads_;
        }
        return received_;
    }
    bool closed() const { return closed_; }
    int reads() const { return reads_; }

  private:
    int fd_ = -1;
    bool connected_ = false;
    bool closed_ = false;
    int reads_ = 0;
    std::string received_;
};

auto contains(const std::string& needle) {
    return [needle](const std::string& got) { return got.find(needle) != std::string::npos; };
}

std::unique_ptr<StandinServer> serve(const std::string& text) {
    std::string error;
    auto scenario = Scenario::parse(text, &error);
    EXPECT_TRUE(scenario) << error;
    auto server = std::make_unique<StandinServer>(*scenario);
    EXPECT_TRUE(server->start(0, &error)) << error;
    return server;
}

TEST(StandinServer, SendsTheSessionIdFirstThenAnswersAndRecords) {
    auto server = serve(R"(
connect
  event hello.evt x=1&
when world.ping
  answer world.ping rc=true&
when shop.buy item=3 times 1
  answer shop.buy rc=true&
when shop.buy
  answer shop.buy error=NO_GOLD&
)");
    RawClient client(server->port());
    ASSERT_TRUE(client.connected());
    EXPECT_EQ(client.readUntil(contains("hello.evt")), "SID1@#@exec,hello.evt,0,0,\"x=1&\"@#@");
    client.send("exec,shop.buy,SID1,NONE,\"item=3&\"\nexec,shop.buy,SID1,NONE,\"item=3&\"\n");
    client.send("exec,unknown.rule,SID1,NONE,\"\"\nexec,world.ping,SID1,NONE,\"\"\n");
    std::string got = client.readUntil(contains("world.ping"));
    EXPECT_NE(got.find("rc,shop.buy,0,0,\"rc=true&\"@#@rc,shop.buy,0,0,\"error=NO_GOLD&\"@#@"
                       "rc,world.ping,0,0,\"rc=true&\"@#@"),
              std::string::npos)
        << got;

    auto requests = server->requests();
    ASSERT_EQ(requests.size(), 4u);
    EXPECT_EQ(requests[0].rule, "shop.buy");
    EXPECT_EQ(requests[0].sessionId, "SID1");
    EXPECT_EQ(requests[0].params, "item=3&");
    EXPECT_EQ(requests[0].connection, 1);
    EXPECT_EQ(requests[2].rule, "unknown.rule");
    EXPECT_EQ(requests[3].line, "exec,world.ping,SID1,NONE,\"\"");
}

TEST(StandinServer, SplitsDelaysZeroBytesAndCloses) {
    auto server = serve(R"(
when go
  split 5
  answer a 123456789
  zero
  delay 150
  raw late
  close
)");
    RawClient client(server->port());
    client.readUntil(contains("SID1@#@"));
    const int readsBefore = client.reads();
    const auto sent = std::chrono::steady_clock::now();
    client.send("exec,go,SID1,NONE,\"\"\n");
    std::string got = client.readUntil([](const std::string&) { return false; });
    const auto took = std::chrono::steady_clock::now() - sent;
    EXPECT_EQ(got, std::string("SID1@#@rc,a,0,0,\"123456789\"@#@") + '\0' + "late");
    EXPECT_TRUE(client.closed());
    EXPECT_GE(client.reads() - readsBefore, 3) << "the split message came in several reads";
    EXPECT_GE(took, std::chrono::milliseconds(150));
}

TEST(StandinServer, PushesAndClosesOnRequestOfTheTest) {
    auto server = serve("session W{n}\n");
    RawClient first(server->port());
    first.readUntil(contains("@#@"));
    RawClient second(server->port());
    second.readUntil(contains("W2@#@"));
    server->push("exec,only.second,0,0,\"\"@#@", 2);
    server->push("exec,to.all,0,0,\"\"@#@");
    EXPECT_EQ(second.readUntil(contains("to.all")),
              "W2@#@exec,only.second,0,0,\"\"@#@exec,to.all,0,0,\"\"@#@");
    EXPECT_EQ(first.readUntil(contains("to.all")), "W1@#@exec,to.all,0,0,\"\"@#@");
    server->closeConnections(1);
    first.readUntil([](const std::string&) { return false; });
    EXPECT_TRUE(first.closed());
    EXPECT_EQ(server->connectionCount(), 2);
}

}  // namespace
}  // namespace vh::standin
