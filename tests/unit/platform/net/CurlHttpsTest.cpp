#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "FetchToEnd.h"
#include "platform/net/CurlHttpClient.h"

namespace vh {
namespace {

namespace fs = std::filesystem;

// Certificates made for this run by the openssl tool: an authority the
// client trusts, one it does not, and host certificates signed by them.
class TestCertificates {
  public:
    explicit TestCertificates(fs::path dir) : dir_(std::move(dir)) {
        fs::create_directories(dir_);
        // Authorities come first because host() signs with their .pem and .key files. The chain
        // stops at the first command that fails, which leaves ok_ false.
        ok_ = authority("trusted") && authority("stranger") &&
              host("good", "trusted", "IP:127.0.0.1") &&
              host("wrongname", "trusted", "DNS:elsewhere.invalid") &&
              host("unknownca", "stranger", "IP:127.0.0.1");
    }
    bool ok() const { return ok_; }
    std::string cert(const std::string& name) const { return (dir_ / (name + ".pem")).string(); }
    std::string key(const std::string& name) const { return (dir_ / (name + ".key")).string(); }

  private:
    bool run(const std::string& args) const {
        // Changing into dir_ first lets the arguments use bare file names. stderr is dropped, so
        // the exit status is the only sign of failure.
        const std::string command =
            "cd '" + dir_.string() + "' && openssl " + args + " 2>/dev/null";
        return std::system(command.c_str()) == 0;
    }
    static std::string newKey(const std::string& name) {
        // -nodes writes the key without a passphrase, so nothing stops to ask for one when the key
        // is used.
        return "-newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -keyout " + name + ".key";
    }
    bool authority(const std::string& name) const {
        return run("req -x509 " + newKey(name) + " -out " + name +
                   ".pem -days 2 -subj '/CN=" + name + " test authority'");
    }
    bool host(const std::string& name, const std::string& ca, const std::string& altName) const {
        // The temporary stream closes at the end of this statement, so the extension file is
        // complete before openssl reads it.
        std::ofstream(dir_ / (name + ".ext")) << "subjectAltName=" << altName << "\n";
        // The first command makes a key and a signing request, the second has the authority sign
        // it. The alternative name enters only in the second, through -extfile.
        return run("req " + newKey(name) + " -out " + name + ".csr -subj '/CN=" + name + "'") &&
               run("x509 -req -in " + name + ".csr -CA " + ca + ".pem -CAkey " + ca +
                   ".key -CAcreateserial -days 2 -out " + name + ".pem -extfile " + name + ".ext");
    }

    fs::path dir_;
    bool ok_ = false;
};

// A server of its own thread on 127.0.0.1.
template <class Server>
struct Running {
    template <class... Args>
    explicit Running(Args&&... args) : server(std::forward<Args>(args)...) {}
    // stop() makes listen_after_bind() return so that join() can finish. The thread is not
    // joinable when start() never ran, as when SetUp() gives up on an invalid server.
    ~Running() {
        server.stop();
        if (thread.joinable()) thread.join();
    }
    void start() {
        // Binding happens on the caller's thread, so the port is known before the server thread
        // starts. start() returns only once the server reports that it is running.
        port = server.bind_to_any_port("127.0.0.1");
        thread = std::thread([this] { server.listen_after_bind(); });
        while (!server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    Server server;
    std::thread thread;
    int port = 0;
};

class HttpsTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        certs_ =
            std::make_unique<TestCertificates>(fs::path(testing::TempDir()) / "vorhast-https-test");
    }
    static void TearDownTestSuite() { certs_.reset(); }

    void SetUp() override {
        // Without a working openssl the test is skipped, not failed. GTEST_SKIP returns from
        // SetUp(), so no server is started.
        if (!certs_->ok()) GTEST_SKIP() << "the openssl tool could not make the certificates";
        plain_.server.Get("/text", [this](const httplib::Request&, httplib::Response& res) {
            ++plainRequests_;
            res.set_content("in the clear", "text/plain");
        });
        plain_.start();
        for (const char* name : {"good", "wrongname", "unknownca"}) {
            auto s = std::make_unique<Running<httplib::SSLServer>>(certs_->cert(name).c_str(),
                                                                   certs_->key(name).c_str());
            ASSERT_TRUE(s->server.is_valid()) << name;
            s->server.Get("/text", [](const httplib::Request&, httplib::Response& res) {
                res.set_content("secret", "text/plain");
            });
            s->server.Get("/down", [this](const httplib::Request&, httplib::Response& res) {
                res.set_redirect("http://127.0.0.1:" + std::to_string(plain_.port) + "/text");
            });
            // The target has no scheme or host, so it resolves against the HTTPS address that was
            // asked for.
            s->server.Get("/across", [](const httplib::Request&, httplib::Response& res) {
                res.set_redirect("/text");
            });
            s->start();
            // Only the pointer moves into the map. The server thread captured the address of the
            // Running object, which must stay where it is.
            servers_[name] = std::move(s);
        }
    }

    std::string url(const std::string& server, const std::string& path) const {
        return "https://127.0.0.1:" + std::to_string(servers_.at(server)->port) + path;
    }

    // Each fetch builds a new client, so no connection or redirect state carries over from one
    // case to the next.
    HttpResult fetch(const std::string& address) {
        CurlHttpClient::Options options;
        options.caFile = certs_->cert("trusted");
        CurlHttpClient client(options);
        return test::fetchToEnd(client, address);
    }

    static std::unique_ptr<TestCertificates> certs_;
    // Declared before servers_ and so destroyed after them, since their /down handler reads this
    // port.
    Running<httplib::Server> plain_;
    // Atomic because the plain server's handler raises it on another thread than the one that
    // checks it.
    std::atomic<int> plainRequests_{0};
    std::map<std::string, std::unique_ptr<Running<httplib::SSLServer>>> servers_;
};

std::unique_ptr<TestCertificates> HttpsTest::certs_;

TEST_F(HttpsTest, OnlyAVerifiedPeerAnswersAndNothingIsFollowedIntoTheClear) {
    struct Case {
        const char* what;
        const char* server;
        const char* path;
        bool ok;
    };
    // Each refused case differs from the first in one respect: the redirect target, the name in
    // the certificate, or the authority that signed it.
    const Case cases[] = {
        {"a host the trusted authority vouches for", "good", "/text", true},
        {"a redirect that stays on HTTPS", "good", "/across", true},
        {"a redirect from HTTPS to HTTP", "good", "/down", false},
        {"a certificate for another host name", "wrongname", "/text", false},
        {"a certificate of an unknown authority", "unknownca", "/text", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const HttpResult result = fetch(url(c.server, c.path));
        EXPECT_EQ(result.ok(), c.ok) << result.message;
        if (c.ok) {
            EXPECT_EQ(result.body, "secret");
        }
    }
    // A failed result for /down does not show whether the plain server was contacted first. Had
    // the redirect been followed, this count would be 1.
    EXPECT_EQ(plainRequests_.load(), 0) << "nothing went out in the clear";
}

}  // namespace
}  // namespace vh
