#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <httplib.h>

#include <chrono>
#include <string>

#include "e2e/support/E2eTest.h"

namespace vh::e2e {
namespace {

using namespace std::chrono_literals;

class StandinProcess : public E2eTest {};

// What a game server sends on a fresh connection after `request`, until
// `until` is in it or `wait` passes.
std::string talk(int port, const std::string& request, const std::string& until,
                 std::chrono::milliseconds wait = 3s) {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = htons(static_cast<uint16_t>(port));
    std::string got;
    if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0) {
        ::send(fd, request.data(), request.size(), MSG_NOSIGNAL);
        const auto deadline = std::chrono::steady_clock::now() + wait;
        while (got.find(until) == std::string::npos &&
               std::chrono::steady_clock::now() < deadline) {
            pollfd p{fd, POLLIN, 0};
            if (::poll(&p, 1, 50) <= 0) continue;
            char buffer[4096];
            const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
            if (n <= 0) break;
            got.append(buffer, static_cast<size_t>(n));
        }
    }
    ::close(fd);
    return got;
}

// The demo session as scripts/run starts it: the map names the stand-in's
// own servers, the demo account logs in, and the journal has it all.
TEST_F(StandinProcess, ServesTheMapOfItsOwnServersAndTheDemoAccount) {
    auto& standin = startStandin();
    ASSERT_TRUE(standin.ok());
    httplib::Client web(standin.mapUrl().substr(0, standin.mapUrl().rfind('/')));
    auto map = web.Get("/servermap2.txt?0.1&1700000000000");
    ASSERT_TRUE(map);
    const std::string account = std::to_string(standin.accountPort());
    // The content host is the map's own web server, port and all.
    const std::string url = standin.mapUrl();
    const std::string webHost = url.substr(7, url.find('/', 7) - 7);
    EXPECT_EQ(map->body, "@@" + webHost + ",127.0.0.1," + account + "," + account + ",127.0.0.1," +
                             std::to_string(standin.worldPort()) + "," + account + "@@\n");
    EXPECT_EQ(talk(standin.accountPort(),
                   "exec,login,DEMO1,NONE,\"user=demo@vorhast.test&pass=demo1234\"\n", "login"),
              "DEMO1@#@rc,login,0,0,\"rc=true&user=demo@vorhast.test&\"@#@");
    EXPECT_EQ(
        talk(standin.worldPort(),
             "exec,rlogin,DEMO1,NONE,\"fetchmatch=1&isvhmode=1&islight=1&nick=Wren&"
             "user=demo@vorhast.test&pass=demo1234\"\n",
             "quest.questdone"),
        "DEMO1@#@rc,rlogin,0,0,\"rc=true&profession=PRF-WIZARD&room_code=CRM-ZVK-VH-MAIN&\"@#@"
        "exec,quest.questdone,0,0,\"quest_code=Q-FIRST-WIN&\"@#@");
    EXPECT_TRUE(standin.waitForJournal("http GET /servermap2.txt?0.1&1700000000000"));
    EXPECT_TRUE(standin.waitForJournal("account 1 exec,login,DEMO1,NONE,"));
    EXPECT_TRUE(standin.waitForJournal("world 1 exec,rlogin,DEMO1,NONE,"));
}

// The failing maps the client's tests meet; a map that never answers keeps
// its request open, yet the stand-in still stops at once when asked.
TEST_F(StandinProcess, AFailingMapFailsAsItWasToldAndStillStops) {
    struct Case {
        const char* map;
        bool answers;
        int status;
        std::string body;
    };
    const Case cases[] = {
        {"invalid", true, 200, "no map here\n"},
        {"error", true, 500, ""},
        {"silent", false, 0, ""},
    };
    for (const auto& c : cases) {
        auto& standin = startStandin({.map = c.map});
        ASSERT_TRUE(standin.ok()) << c.map;
        httplib::Client web(standin.mapUrl().substr(0, standin.mapUrl().rfind('/')));
        web.set_read_timeout(1, 0);
        auto got = web.Get("/servermap2.txt?x");
        ASSERT_EQ(static_cast<bool>(got), c.answers) << c.map;
        if (got) {
            EXPECT_EQ(got->status, c.status) << c.map;
            EXPECT_EQ(got->body, c.body) << c.map;
        }
        EXPECT_TRUE(standin.waitForJournal("http GET /servermap2.txt?x")) << c.map;
        const auto asked = std::chrono::steady_clock::now();
        const auto exit = standin.process().stop();
        EXPECT_TRUE(exit.clean()) << c.map;
        EXPECT_LT(std::chrono::steady_clock::now() - asked, 3s) << c.map;
    }
}

}  // namespace
}  // namespace vh::e2e
