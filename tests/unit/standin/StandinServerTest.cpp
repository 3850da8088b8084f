/*
 * Runs StandinServer and ContentServer on loopback ports and checks what clients receive and what
 * the servers record. The game side is driven with raw sockets: a connection first gets its
 * session line, then requests ended by a newline are answered from the scenario's blocks and,
 * failing those, from shared accounts. The content side is driven over HTTP and covers the server
 * map, files looked up in several trees and files withheld by a list. Servers start on port 0, so
 * the system picks a free port and the tests must ask for it after the start. As servers work in
 * their own threads, tests wait for a known text, a close or a deadline before they compare.
 */
#include "standin/StandinServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <httplib.h>

#include "standin/ContentServer.h"

namespace vh::standin {
namespace {

// A plain blocking client, so the server is tested apart from the game
// client's own socket code.
class RawClient {
  public:
    // Failure to connect is only remembered, and connected() reports it. Address and port are
    // converted to network byte order, which the socket calls expect.
    explicit RawClient(int port) {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        addr.sin_port = htons(static_cast<uint16_t>(port));
        connected_ = ::connect(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
    }
    // The end of a client's scope is its disconnection. The journal test relies on this to make
    // the servers write their "closed" lines.
    ~RawClient() { ::close(fd_); }
    bool connected() const { return connected_; }
    // MSG_NOSIGNAL turns a write to a connection the peer has closed into an error return; without
    // it SIGPIPE could end the whole test program.
    void send(const std::string& bytes) { ::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL); }
    // Reads until `done` holds for what arrived, the peer closes or 3 s pass;
    // counts the reads.
    std::string readUntil(const std::function<bool(const std::string&)>& done) {
        // The deadline starts anew with each call, but the received text does not: `done` is given
        // everything since the connection was made, and the same whole text is returned. A wait
        // for text that has already arrived therefore returns at once.
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(3);
        while (!done(received_) && std::chrono::steady_clock::now() < deadline) {
            pollfd p{fd_, POLLIN, 0};
            // Waiting at most 50 ms at a time lets the loop look at the deadline again even when
            // nothing arrives, and recv is called only when it has something to report.
            if (::poll(&p, 1, 50) <= 0) continue;
            char buffer[4096];
            ssize_t n = ::recv(fd_, buffer, sizeof buffer, 0);
            // Zero means the peer closed in an orderly way and a negative value an error; both
            // count as closed. Neither adds to reads_, which counts only reads that brought bytes.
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
    // The needle is captured by copy, because the returned function outlives the parameter.
    return [needle](const std::string& got) { return got.find(needle) != std::string::npos; };
}

std::unique_ptr<StandinServer> serve(const std::string& text) {
    std::string error;
    auto scenario = Scenario::parse(text, &error);
    // GoogleTest's ASSERT macros return without a value and so do not compile in a function that
    // returns a pointer; hence EXPECT here.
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
    // The first connection gets number 1, which shows up both in its session id SID1 and in the
    // recorded requests.
    RawClient client(server->port());
    ASSERT_TRUE(client.connected());
    EXPECT_EQ(client.readUntil(contains("hello.evt")), "SID1@#@exec,hello.evt,0,0,\"x=1&\"@#@");
    // Two requests in one send: the server has to cut them apart at the newline. The first uses up
    // the block marked "times 1", so the identical second one falls through to the next shop.buy
    // block and gets NO_GOLD.
    client.send("exec,shop.buy,SID1,NONE,\"item=3&\"\nexec,shop.buy,SID1,NONE,\"item=3&\"\n");
    // No block fits unknown.rule. It gets no answer, so in the expected text world.ping follows
    // directly on the shop answers, yet it is recorded. Waiting for world.ping, the last request
    // sent, ensures that the others have been handled.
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
    // The recorded line is the request as it came, without its newline.
    EXPECT_EQ(requests[3].line, "exec,world.ping,SID1,NONE,\"\"");
}

// The world login names the character, and from then on its `as` section
// answers that connection; another connection keeps the common blocks.
TEST(StandinServer, AnswersACharactersSectionAfterItsWorldLogin) {
    auto server = serve(R"(
when rlogin
  answer rlogin rc=true&
as Pip
when player.getplayerinfo
  answer player.getplayerinfo level=1&
as *
when player.getplayerinfo
  answer player.getplayerinfo level=12&
)");
    RawClient pip(server->port());
    pip.readUntil(contains("@#@"));
    // The same request goes out before and after the login. Before it the connection has no
    // character, so Pip's section is passed over and the common block gives level 12; afterwards
    // the section gives level 1.
    pip.send("exec,player.getplayerinfo,SID1,NONE,\"\"\n");
    pip.send("exec,rlogin,SID1,NONE,\"nick=Pip&user=a@b.c&\"\n");
    pip.send("exec,player.getplayerinfo,SID1,NONE,\"\"\n");
    // Waiting for "level=1&" does not stop at the first answer, since in "level=12&" the 1 is
    // followed by a 2. The search then covers all three answers in one piece, which also proves
    // their order.
    EXPECT_NE(pip.readUntil(contains("level=1&"))
                  .find("\"level=12&\"@#@rc,rlogin,0,0,\"rc=true&\"@#@"
                        "rc,player.getplayerinfo,0,0,\"level=1&\""),
              std::string::npos);
    // Pip's connection is still open at this point, so the character is shown to belong to one
    // connection and not to the server.
    RawClient other(server->port());
    other.readUntil(contains("@#@"));
    other.send("exec,player.getplayerinfo,SID2,NONE,\"\"\n");
    EXPECT_NE(other.readUntil(contains("level=")).find("level=12&"), std::string::npos);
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
    // The session line has already cost at least one read, which must not count towards the split
    // message.
    const int readsBefore = client.reads();
    const auto sent = std::chrono::steady_clock::now();
    client.send("exec,go,SID1,NONE,\"\"\n");
    // A condition that never holds makes the client read until the server closes or 3 s pass;
    // closed() then tells which of the two it was.
    std::string got = client.readUntil([](const std::string&) { return false; });
    const auto took = std::chrono::steady_clock::now() - sent;
    // The zero byte is added as a char, because inside a literal it would end the text there.
    EXPECT_EQ(got, std::string("SID1@#@rc,a,0,0,\"123456789\"@#@") + '\0' + "late");
    EXPECT_TRUE(client.closed());
    // A lower bound and not an exact number, since TCP may deliver neighbouring pieces in one
    // read.
    EXPECT_GE(client.reads() - readsBefore, 3) << "the split message came in several reads";
    EXPECT_GE(took, std::chrono::milliseconds(150));
}

TEST(StandinServer, PushesAndClosesOnRequestOfTheTest) {
    auto server = serve("session W{n}\n");
    RawClient first(server->port());
    // Waiting for the first session line before opening the second connection fixes the numbering.
    // Without it the two could be taken in either order, and push and closeConnections address
    // them by number.
    first.readUntil(contains("@#@"));
    RawClient second(server->port());
    second.readUntil(contains("W2@#@"));
    server->push("exec,only.second,0,0,\"\"@#@", 2);
    // Without a number the message goes to both connections. The exact comparisons below show that
    // only the second got the one addressed to 2, and got it first.
    server->push("exec,to.all,0,0,\"\"@#@");
    EXPECT_EQ(second.readUntil(contains("to.all")),
              "W2@#@exec,only.second,0,0,\"\"@#@exec,to.all,0,0,\"\"@#@");
    EXPECT_EQ(first.readUntil(contains("to.all")), "W1@#@exec,to.all,0,0,\"\"@#@");
    server->closeConnections(1);
    first.readUntil([](const std::string&) { return false; });
    EXPECT_TRUE(first.closed());
    // One of the two connections is closed by now and the count is still 2, so it tells how many
    // were accepted, not how many are open.
    EXPECT_EQ(server->connectionCount(), 2);
}

// The scenario's blocks come first; what they leave is answered from the
// accounts both servers share, and the journal shows it all in order.
TEST(StandinServer, AnswersFromSharedAccountsWhatTheScenarioLeavesAndJournalsIt) {
    const auto journalPath = std::filesystem::path(testing::TempDir()) / "standin-journal.txt";
    // The journal is compared in full below, so nothing from an earlier run may be left in it.
    std::filesystem::remove(journalPath);
    auto journal = std::make_shared<Journal>(journalPath.string());
    std::string error;
    auto scenario = Scenario::parse(R"(
account demo@x.test pw1
when login user=banned@x.test
  answer login rc=false&error=BAN_ERROR_BAN_ACTIVE&
)",
                                    &error);
    ASSERT_TRUE(scenario) << error;
    // Both servers get the same Accounts object. That is what lets the world server know a
    // character that was created through the account server.
    auto accounts = std::make_shared<Accounts>(scenario->accounts);
    StandinServer account(*scenario, accounts);
    StandinServer world(*scenario, accounts);
    account.setJournal(journal, "account");
    world.setJournal(journal, "world");
    ASSERT_TRUE(account.start(0, &error)) << error;
    ASSERT_TRUE(world.start(0, &error)) << error;
    {
        RawClient a(account.port());
        a.readUntil(contains("@#@"));
        // The first login fits the scenario's block and is refused there. The second has another
        // user, so it passes the block by and is checked against the accounts.
        a.send("exec,login,SID1,NONE,\"user=banned@x.test&pass=x\"\n");
        a.send("exec,login,SID1,NONE,\"user=demo@x.test&pass=pw1\"\n");
        a.send("exec,player.rcreateplayer,SID1,NONE,\"nick=Ash&profession=PRF-WIZARD\"\n");
        EXPECT_EQ(a.readUntil(contains("rcreateplayer")),
                  "SID1@#@" + answerMessage("login", "rc=false&error=BAN_ERROR_BAN_ACTIVE&") +
                      answerMessage("login", "rc=true&user=demo@x.test&") +
                      answerMessage("player.rcreateplayer", "rc=true&"));
        RawClient w(world.port());
        // The request does not mention a profession. The PRF-WIZARD in the answer can only come
        // from the shared accounts, where rcreateplayer put it through the other server.
        w.send("exec,rlogin,SID1,NONE,\"nick=Ash&user=demo@x.test&pass=pw1\"\n");
        EXPECT_EQ(w.readUntil(contains("rlogin")),
                  "SID1@#@" + answerMessage("rlogin", "rc=true&profession=PRF-WIZARD&"));
    }
    // The two servers close in their own threads, in either order.
    const std::string closings[] = {"account 1 closed\n", "world 1 closed\n"};
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(3);
    std::string written;
    auto has = [&](const std::string& line) { return written.find(line) != std::string::npos; };
    // Closing is noticed some time after the clients are gone, so the file is read again every 20
    // ms, whole each time, until both lines are there or 3 s have passed.
    while (std::chrono::steady_clock::now() < deadline && !(has(closings[0]) && has(closings[1]))) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        std::ifstream in(journalPath);
        written.assign(std::istreambuf_iterator<char>(in), {});
    }
    for (const auto& line : closings) {
        ASSERT_TRUE(has(line)) << written;
        // With the two closing lines taken out, the order of the rest is fixed: the account client
        // has its last answer before the world client connects.
        written.erase(written.find(line), line.size());
    }
    EXPECT_EQ(written,
              "account 1 open\n"
              "account 1 exec,login,SID1,NONE,\"user=banned@x.test&pass=x\"\n"
              "account 1 exec,login,SID1,NONE,\"user=demo@x.test&pass=pw1\"\n"
              "account 1 exec,player.rcreateplayer,SID1,NONE,\"nick=Ash&profession=PRF-WIZARD\"\n"
              "world 1 open\n"
              "world 1 exec,rlogin,SID1,NONE,\"nick=Ash&user=demo@x.test&pass=pw1\"\n");
}

TEST(ContentServer, ServesTheMapItWasToldToAndTheContentTree) {
    const auto dir = std::filesystem::path(testing::TempDir()) / "standin-content";
    std::filesystem::create_directories(dir / "ext");
    // The stream is a temporary, so the file is written out and closed at the end of the
    // statement, before a server can read it.
    std::ofstream(dir / "ext" / "a.txt") << "content";
    // A second tree: its files are served where the first has none.
    const auto packaged = std::filesystem::path(testing::TempDir()) / "standin-packaged";
    std::filesystem::create_directories(packaged / "ext");
    std::ofstream(packaged / "ext" / "a.txt") << "packaged";
    // a.txt exists in both trees with different contents and b.txt only in the second, so the
    // bodies served below reveal the order of the search.
    std::ofstream(packaged / "ext" / "b.txt") << "packaged";
    std::ofstream(std::filesystem::path(testing::TempDir()) / "outside.txt") << "secret";
    const ContentServer::Map map{4001, 4002};
    EXPECT_EQ(ContentServer::mapText(map),
              "@@127.0.0.1,127.0.0.1,4001,4001,127.0.0.1,4002,4001@@\n");
    EXPECT_EQ(ContentServer::mapText({4001, 4002, 8123}),
              "@@127.0.0.1:8123,127.0.0.1,4001,4001,127.0.0.1,4002,4001@@\n");

    struct Case {
        ContentServer::MapMode mode;
        int status;
        std::string body;
    };
    const Case cases[] = {
        // The served map names the port the content host really got.
        {ContentServer::MapMode::Ok, 200, ""},
        {ContentServer::MapMode::Invalid, 200, "no map here\n"},
        {ContentServer::MapMode::Error, 500, ""},
    };
    for (const auto& c : cases) {
        auto journal = std::make_shared<Journal>("");
        ContentServer web(map, c.mode, {dir.string(), packaged.string()}, "vh", journal);
        std::string error;
        ASSERT_TRUE(web.start(0, &error)) << error;
        httplib::Client client("127.0.0.1", web.port());
        auto got = client.Get("/servermap2.txt?0.1&1700000000000");
        // The result is false only when no response came at all; an error status such as 500 still
        // counts as a response and is checked next.
        ASSERT_TRUE(got);
        EXPECT_EQ(got->status, c.status);
        // The content port is known only after the start, so the expected map is built here and
        // the table leaves the body of the Ok case empty.
        const std::string expected =
            c.mode == ContentServer::MapMode::Ok
                ? ContentServer::mapText({map.accountPort, map.worldPort, web.port()})
                : c.body;
        EXPECT_EQ(got->body, expected);
        auto file = client.Get("/vh/ext/a.txt");
        ASSERT_TRUE(file);
        EXPECT_EQ(file->body, "content");
        auto second = client.Get("/vh/ext/b.txt");
        ASSERT_TRUE(second);
        EXPECT_EQ(second->body, "packaged");
        // outside.txt does exist in the directory that holds both trees, so the 404 shows that a
        // path may not climb out of them, not that the file is absent.
        auto climb = client.Get("/vh/../outside.txt");
        ASSERT_TRUE(climb);
        EXPECT_EQ(climb->status, 404);
    }
}

// The journal tells a file the tree has from one it lacks: each request
// is written when it comes and again with its status once answered.
TEST(ContentServer, JournalsEachRequestAndTheStatusItWasAnsweredWith) {
    const auto dir = std::filesystem::path(testing::TempDir()) / "standin-answered";
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "card.jpg") << "picture";
    const auto journalPath = std::filesystem::path(testing::TempDir()) / "standin-answered.txt";
    std::filesystem::remove(journalPath);
    auto journal = std::make_shared<Journal>(journalPath.string());
    ContentServer web({4001, 4002}, ContentServer::MapMode::Ok, {dir.string()}, "vh", journal);
    ASSERT_TRUE(web.start());
    httplib::Client client("127.0.0.1", web.port());
    // The query is ignored when the file is looked up but kept in the journal, so the expected
    // lines carry "?2.1.1" in full.
    ASSERT_TRUE(client.Get("/vh/card.jpg?2.1.1"));
    ASSERT_TRUE(client.Get("/vh/missing.jpg"));
    // Stopped before the journal is read, so that no request is still being handled while the
    // lines are collected.
    web.stop();
    // The server's threads may write the second arrival before the first
    // answer.
    std::vector<std::string> lines;
    std::ifstream in(journalPath);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    // Sorting makes the comparison independent of the threads. Capitals sort before small letters,
    // so both GET lines come before the "answered" ones.
    std::sort(lines.begin(), lines.end());
    EXPECT_EQ(lines,
              (std::vector<std::string>{"http GET /vh/card.jpg?2.1.1", "http GET /vh/missing.jpg",
                                        "http answered 200 GET /vh/card.jpg?2.1.1",
                                        "http answered 404 GET /vh/missing.jpg"}));
}

// A tree's list of withheld files fails them with their status whichever
// tree holds them, queries and all; the rest of the trees is served.
TEST(ContentServer, WithheldFilesFailWithTheirStatusWhicheverTreeHoldsThem) {
    const auto first = std::filesystem::path(testing::TempDir()) / "standin-withheld";
    const auto second = std::filesystem::path(testing::TempDir()) / "standin-withheld-full";
    std::filesystem::create_directories(first);
    std::filesystem::create_directories(second);
    // The list lies in the first tree while the files it names exist only in the second. The
    // comment and the line without a status must do no harm, and an entry with 200 leaves its file
    // served.
    std::ofstream(first / "withheld.txt") << "# gaps of the tree\n404 slide.jpg\n500 news_en.txt\n"
                                             "200 fine.txt\nnot a line\n";
    // Each file is really present, so a failing status can come only from the list.
    for (const char* name : {"slide.jpg", "news_en.txt", "fine.txt", "other.jpg"})
        std::ofstream(second / name) << name;
    ContentServer web({4001, 4002}, ContentServer::MapMode::Ok, {first.string(), second.string()},
                      "vh", nullptr);
    ASSERT_TRUE(web.start());
    httplib::Client client("127.0.0.1", web.port());
    // Queries do not hide a file from the list: slide.jpg?2.1.1 is still withheld. The last target
    // lacks the /vh prefix and gets 404 because nothing is served there.
    const std::pair<const char*, int> cases[] = {{"/vh/slide.jpg?2.1.1", 404},
                                                 {"/vh/news_en.txt?2.1.1&17", 500},
                                                 {"/vh/fine.txt", 200},
                                                 {"/vh/other.jpg", 200},
                                                 {"/slide.jpg", 404}};
    for (const auto& [target, status] : cases) {
        auto got = client.Get(target);
        ASSERT_TRUE(got) << target;
        EXPECT_EQ(got->status, status) << target;
    }
    // Only the first line survives, without its carriage return. The second has no file name, and
    // 700 is not accepted as a status.
    EXPECT_EQ(ContentServer::readWithheld("404 a.jpg\r\n404\n700 b.jpg\n"),
              (std::map<std::string, int>{{"a.jpg", 404}}));
}

// A silent map keeps the request open until the server stops, and the
// journal has it from the moment it came.
TEST(ContentServer, ASilentMapNeverAnswersButIsJournalled) {
    const auto journalPath = std::filesystem::path(testing::TempDir()) / "standin-silent.txt";
    std::filesystem::remove(journalPath);
    auto journal = std::make_shared<Journal>(journalPath.string());
    ContentServer web({4001, 4002}, ContentServer::MapMode::Silent, {}, "vh", journal);
    ASSERT_TRUE(web.start());
    httplib::Client client("127.0.0.1", web.port());
    // The arguments are seconds and microseconds, so the client gives up after 0.3 s. This wait is
    // meant to run out, and a short one keeps the test quick.
    client.set_read_timeout(0, 300 * 1000);
    auto got = client.Get("/servermap2.txt?x");
    EXPECT_FALSE(got) << "an answer came";
    // Read while the server is still running: the line must be there although the request was
    // never answered, and no "answered" line may follow it.
    std::ifstream in(journalPath);
    std::string written(std::istreambuf_iterator<char>(in), {});
    EXPECT_EQ(written, "http GET /servermap2.txt?x\n");
    web.stop();
}

}  // namespace
}  // namespace vh::standin
