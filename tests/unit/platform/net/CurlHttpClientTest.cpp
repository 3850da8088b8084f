/*
 * Runs the HTTP client against a real server on the loopback address, started and stopped for each
 * test of the fixture, and checks bodies, progress, failures and cancelling. The client moves
 * forward only as it is polled, either through the shared fetch helper or by loops in the tests.
 * For the last test the program replaces the system's name lookup, so that one host name blocks
 * until the test releases it. The lookup and the test meet in one shared state under a mutex.
 */
#include "platform/net/CurlHttpClient.h"

#include <arpa/inet.h>
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstring>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "FetchToEnd.h"

namespace {

// A name server that does not answer: lookups of this host wait until the
// test lets them go, or give up after five seconds.
constexpr const char* kStuckHost = "stuck.invalid";

// Shared between the thread that looks a name up and the test's thread. The fields below are read
// and written with the mutex held, and a notification follows when the count or the release
// changes.
struct StuckLookups {
    std::mutex mutex;
    std::condition_variable changed;
    // Stays true once set, so later lookups of the stuck host return without waiting.
    bool released = false;
    int waiting = 0;
    // Set when the five seconds ran out before the release, which is how the test learns that
    // cancelling blocked.
    bool gaveUp = false;
};

StuckLookups& stuckLookups() {
    // Created on first use, so it is ready however early in the program the first lookup comes.
    static StuckLookups lookups;
    return lookups;
}

}  // namespace

// Takes the place of the C library's lookup for the whole test program; every
// other host goes on to the real one.
extern "C" int getaddrinfo(const char* node, const char* service, const addrinfo* hints,
                           addrinfo** result) {
    // A lookup may pass no host name at all, and strcmp must not be given a null pointer.
    if (node != nullptr && std::strcmp(node, kStuckHost) == 0) {
        auto& stuck = stuckLookups();
        std::unique_lock lock(stuck.mutex);
        ++stuck.waiting;
        stuck.changed.notify_all();
        // Waiting gives the mutex up, so the test can see the count and set the release. The
        // result is false only if the time ran out and nothing was released.
        if (!stuck.changed.wait_for(lock, std::chrono::seconds(5),
                                    [&] { return stuck.released; })) {
            stuck.gaveUp = true;
        }
        --stuck.waiting;
        stuck.changed.notify_all();
        // The host ends up as an unknown name, whether it was released or gave up.
        return EAI_NONAME;
    }
    using Lookup = int (*)(const char*, const char*, const addrinfo*, addrinfo**);
    // RTLD_NEXT finds the definition after this one. Calling getaddrinfo by name here would call
    // this function again without end. The search is done once and its result kept.
    static const auto real = reinterpret_cast<Lookup>(dlsym(RTLD_NEXT, "getaddrinfo"));
    return real(node, service, hints, result);
}

namespace vh {
namespace {

// A port on 127.0.0.1 on which nothing listens.
int unusedPort() {
    // The port is left at zero in the address, so the system picks a free one at bind, and
    // getsockname then tells which. As the socket never listens and is closed again, connections
    // to that port are refused.
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    // Goes in as the size of the buffer and comes back as the size of the address written.
    socklen_t length = sizeof address;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    ::close(fd);
    return ntohs(address.sin_port);
}

// A real HTTP server on 127.0.0.1 in the test process (its own threads).
class HttpClientTest : public ::testing::Test {
  protected:
    void SetUp() override {
        server_.Get("/text", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("1.host=content.example\n", "text/plain");
        });
        server_.Get("/bytes", [this](const httplib::Request&, httplib::Response& res) {
            res.set_content(bytes_, "application/octet-stream");
        });
        server_.Get("/slow", [](const httplib::Request&, httplib::Response& res) {
            // Far longer than the stall limit of 300 ms that the failure test sets.
            std::this_thread::sleep_for(std::chrono::milliseconds(1500));
            res.set_content("late", "text/plain");
        });
        server_.Get("/trickle", [](const httplib::Request&, httplib::Response& res) {
            res.set_chunked_content_provider(
                "application/octet-stream", [](size_t offset, httplib::DataSink& sink) {
                    std::this_thread::sleep_for(std::chrono::milliseconds(100));
                    sink.write("x", 1);
                    // The offset counts the bytes sent before this call, so the eighth byte, at
                    // offset 7, ends the reply. The whole takes about 800 ms with pauses of about
                    // 100 ms.
                    if (offset + 1 >= 8) sink.done();
                    return true;
                });
        });
        server_.Get("/packed", [](const httplib::Request&, httplib::Response& res) {
            // 20000 times "a", compressed to 55 bytes on the wire.
            res.set_content(std::string("\x1f\x8b\x08\x00\x00\x00\x00\x00\x02\x03\xed\xc1\x31"
                                        "\x01\x00\x00\x00\xc2\xa0\xac\xeb\x5f\xc2\x1a\x1e\x40"
                                        "\x01\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00"
                                        "\x00\x00\x00\x00\x00\x00\xf0\x60\x31\x87\xbd\xca\x20"
                                        "\x4e\x00\x00",
                                        55),
                            "text/plain");
            // Without this header the client would have no sign that the body is compressed and
            // would hand over the 55 bytes as they are.
            res.set_header("Content-Encoding", "gzip");
        });
        server_.Get("/moved", [](const httplib::Request&, httplib::Response& res) {
            res.set_redirect("/text");
        });
        server_.Get("/loop", [](const httplib::Request&, httplib::Response& res) {
            res.set_redirect("/loop");
        });
        server_.Get("/elsewhere", [](const httplib::Request&, httplib::Response& res) {
            // The redirect leaves HTTP for another scheme, which the client must refuse to follow.
            res.set_redirect("file:///etc/hostname");
        });
        // The body is 3145728 bytes, filled before the server thread starts, since the handler
        // reads it from there. The pattern contains zero bytes, so a body handled as a C string
        // would be cut short.
        bytes_.resize(3 << 20);
        for (size_t i = 0; i < bytes_.size(); ++i) bytes_[i] = static_cast<char>(i * 7);
        // Binding happens here and not in the thread, so the port is known before any test builds
        // an address.
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    void TearDown() override {
        // The thread sits in the listen call until the server is stopped, so joining first would
        // wait forever.
        server_.stop();
        thread_.join();
    }

    std::string url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }

    HttpResult fetch(CurlHttpClient& client, const std::string& address,
                     std::vector<std::pair<int64_t, int64_t>>* progress = nullptr) {
        return test::fetchToEnd(client, address, progress);
    }

    httplib::Server server_;
    std::thread thread_;
    int port_ = 0;
    std::string bytes_;
};

TEST_F(HttpClientTest, FetchesTextAndFollowsARedirect) {
    CurlHttpClient client;
    for (const char* path : {"/text", "/moved"}) {
        SCOPED_TRACE(path);
        const HttpResult result = fetch(client, url(path));
        ASSERT_TRUE(result.ok()) << result.message;
        EXPECT_EQ(result.status, 200);
        EXPECT_EQ(result.body, "1.host=content.example\n");
    }
    EXPECT_EQ(client.activeCount(), 0u);
}

TEST_F(HttpClientTest, FetchesBytesWithRisingProgressUpToTheTotal) {
    CurlHttpClient client;
    std::vector<std::pair<int64_t, int64_t>> progress;
    const HttpResult result = fetch(client, url("/bytes"), &progress);
    ASSERT_TRUE(result.ok()) << result.message;
    EXPECT_EQ(result.body, bytes_);
    ASSERT_FALSE(progress.empty());
    for (size_t i = 1; i < progress.size(); ++i) {
        // Each report must bring new bytes: a repeated count fails as well as a falling one.
        EXPECT_GT(progress[i].first, progress[i - 1].first);
    }
    EXPECT_EQ(progress.back().first, static_cast<int64_t>(bytes_.size()));
    EXPECT_EQ(progress.back().second, static_cast<int64_t>(bytes_.size()));
}

TEST_F(HttpClientTest, ReportsEachKindOfFailure) {
    CurlHttpClient::Options options;
    // Short enough for the 1500 ms reply to count as stalled.
    options.stallTimeoutMs = 300;
    options.maxRedirects = 3;
    CurlHttpClient client(options);
    const int closedPort = unusedPort();
    struct Case {
        std::string address;
        HttpFailure failure;
        // The last status received, even when the fetch failed afterwards: both redirect failures
        // keep their 302, while a refused connection had no reply and gives 0.
        int status;
    };
    const std::vector<Case> cases = {
        {url("/missing"), HttpFailure::Status, 404},
        {"http://127.0.0.1:" + std::to_string(closedPort) + "/text", HttpFailure::Refused, 0},
        {url("/slow"), HttpFailure::Timeout, 0},
        {url("/loop"), HttpFailure::Network, 302},
        {url("/elsewhere"), HttpFailure::BadAddress, 302},
        {"file:///etc/hostname", HttpFailure::BadAddress, 0},
        {"", HttpFailure::BadAddress, 0},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.address);
        const HttpResult result = fetch(client, test.address);
        EXPECT_EQ(result.failure, test.failure) << result.message;
        EXPECT_EQ(result.status, test.status);
        EXPECT_TRUE(result.body.empty());
    }
}

TEST_F(HttpClientTest, ACompressedReplyReportsProgressWithinItsTotal) {
    // The announced total counts the bytes on the wire; the progress must
    // count the same bytes, or a loading bar runs past its end.
    CurlHttpClient client;
    std::vector<std::pair<int64_t, int64_t>> progress;
    const HttpResult result = fetch(client, url("/packed"), &progress);
    ASSERT_TRUE(result.ok()) << result.message;
    EXPECT_EQ(result.body, std::string(20000, 'a'));
    ASSERT_FALSE(progress.empty());
    for (const auto& [received, total] : progress) {
        SCOPED_TRACE(testing::PrintToString(progress));
        EXPECT_TRUE(total == -1 || received <= total);
    }
    EXPECT_EQ(progress.back().first, progress.back().second);
}

TEST_F(HttpClientTest, ASlowDownloadThatKeepsMovingIsNotCut) {
    CurlHttpClient::Options options;
    // The download lasts longer than this in all, but each pause is shorter. The limit must
    // therefore count from the last byte received and not from the start.
    options.stallTimeoutMs = 300;
    CurlHttpClient client(options);
    std::vector<std::pair<int64_t, int64_t>> progress;
    const HttpResult result = fetch(client, url("/trickle"), &progress);
    ASSERT_TRUE(result.ok()) << result.message;
    EXPECT_EQ(result.body, "xxxxxxxx");
    EXPECT_EQ(progress.back().second, -1) << "a chunked reply announces no total";
}

TEST_F(HttpClientTest, ABodyBeyondTheLimitFails) {
    CurlHttpClient::Options options;
    // The limit is 1048576 bytes, a third of what the server sends.
    options.maxBodyBytes = 1 << 20;
    CurlHttpClient client(options);
    EXPECT_EQ(fetch(client, url("/bytes")).failure, HttpFailure::Network);
}

TEST_F(HttpClientTest, ACancelledDownloadReportsNothing) {
    CurlHttpClient client;
    bool reported = false;
    const auto id = client.get(url("/slow"), {[&](int64_t, int64_t) { reported = true; },
                                              [&](const HttpResult&) { reported = true; }});
    // One poll gets the transfer going, so the cancel meets a download under way and not just a
    // queued one.
    client.poll();
    client.cancel(id);
    EXPECT_EQ(client.activeCount(), 0u);
    // A handler that starts a download from inside its own completion.
    std::optional<HttpResult> second;
    client.get(url("/text"),
               {nullptr, [&](const HttpResult&) {
                    // The client has to accept a new download while it is still reporting the end
                    // of another from within poll.
                    client.get(url("/text"), {nullptr, [&](const HttpResult& r) { second = r; }});
                }});
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!second && std::chrono::steady_clock::now() < end) {
        client.poll();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_TRUE(second.has_value());
    EXPECT_TRUE(second->ok());
    // Checked after the later polls, so a report that came late from the cancelled download would
    // be seen too.
    EXPECT_FALSE(reported);
}

TEST(CurlHttpClient, CancellingDuringANameLookupDoesNotWaitForIt) {
    CurlHttpClient client;
    bool reported = false;
    const auto id = client.get(
        std::string("http://") + kStuckHost + "/servermap.txt",
        {[&](int64_t, int64_t) { reported = true; }, [&](const HttpResult&) { reported = true; }});
    auto& stuck = stuckLookups();
    // Polls for about two seconds at most, until the lookup is seen waiting. Cancelling earlier
    // could miss the lookup altogether.
    for (int i = 0; i < 2000; ++i) {
        client.poll();
        std::lock_guard lock(stuck.mutex);
        if (stuck.waiting > 0) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    {
        std::lock_guard lock(stuck.mutex);
        ASSERT_EQ(stuck.waiting, 1) << "the lookup never started";
    }
    // The lookup is let go only once cancel() returned; a cancel that waits
    // for it holds the frame until the lookup gives up.
    client.cancel(id);
    std::unique_lock lock(stuck.mutex);
    stuck.released = true;
    stuck.changed.notify_all();
    // Had cancel() waited, the release below it could not have come in time, and the lookup would
    // have run out its five seconds and set this flag.
    EXPECT_FALSE(stuck.gaveUp) << "cancel() waited for the name lookup";
    // Lets the lookup leave before the test ends. Its last notification, sent after the count
    // drops, wakes this wait.
    stuck.changed.wait_for(lock, std::chrono::seconds(5), [&] { return stuck.waiting == 0; });
    EXPECT_FALSE(reported);
    EXPECT_EQ(client.activeCount(), 0u);
}

}  // namespace
}  // namespace vh
