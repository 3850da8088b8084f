// The catalogue's main paths against the build's content tree: over real
// HTTP on the loopback, and from the headless table the screen tests use.
#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

#include "CardsFixture.h"
#include "platform/net/CurlHttpClient.h"
#include "support/ContentTree.h"

namespace vh {
namespace {

// Serves the content tree under /vh/ on 127.0.0.1 and notes every path asked.
class ContentHost {
  public:
    ContentHost() {
        server_.set_mount_point("/vh", test::contentTreeDir().string());
        // One request a connection, so stopping the host waits for no idle one.
        server_.set_keep_alive_max_count(1);
        server_.set_logger([this](const httplib::Request& req, const httplib::Response&) {
            std::lock_guard lock(mutex_);
            paths_.push_back(req.path);
        });
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~ContentHost() { stop(); }
    void stop() {
        server_.stop();
        if (thread_.joinable()) thread_.join();
    }
    std::string base() const { return "http://127.0.0.1:" + std::to_string(port_) + "/vh/"; }
    std::vector<std::string> paths() {
        std::lock_guard lock(mutex_);
        return paths_;
    }

  private:
    httplib::Server server_;
    std::thread thread_;
    int port_ = 0;
    std::mutex mutex_;
    std::vector<std::string> paths_;
};

// Polls until every download has answered, for at most ten seconds.
void settle(HttpClient& http) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (http.activeCount() > 0 && std::chrono::steady_clock::now() < end) {
        http.poll();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

constexpr const char* kOldVersion = "old\n";
constexpr const char* kOldCards = "OLD*=*TYPE=3\n";

TEST(CardsLoopback, ANewServerVersionIsDownloadedOnceThenServedFromTheDevice) {
    ContentHost host;
    SystemClock clock;
    CurlHttpClient http;
    test::RefusingFileStore files;
    files.inner.put(Folder::App, "config/cards_version3.txt", kOldVersion);
    files.inner.put(Folder::App, "config/cards3.txt", kOldCards);
    test::RecordingCardsListener listener;
    const CardsSettings settings{.baseURL = host.base(),
                                 .appVersion = "2.1.1",
                                 .operatingSystem = describeOperatingSystem()};
    {
        VHCards cards({clock, http, files}, settings, listener);
        cards.initCards();
        settle(http);
        EXPECT_EQ(cards.getCardDefinition("CRE-GREYWOLF")->get("NAME.es"), "Lobo Gris");
        EXPECT_EQ(cards.getCardDefinition("OLD")->get("DEFINITION_CODE"), "UNKNOWN");
    }
    ASSERT_FALSE(listener.progress.empty());
    EXPECT_EQ(listener.progress.back(), 100);
    EXPECT_EQ(host.paths(), (std::vector<std::string>{"/vh/cards_version3.txt", "/vh/cards3.txt"}));
    EXPECT_EQ(files.read(Folder::Storage, "cards3.txt"),
              files.inner.read(Folder::Storage, "cards3.txt"));
    ASSERT_TRUE(files.read(Folder::Storage, "cards_version3.txt"));

    // The next run asks only for the version; without a host, the device copy serves.
    {
        VHCards cards({clock, http, files}, settings, listener);
        cards.initCards();
        settle(http);
        EXPECT_TRUE(cards.getCardDefinition("CRE-GREYWOLF")->has("IMGNAME"));
    }
    EXPECT_EQ(host.paths().size(), 3u);
    host.stop();
    VHCards offline({clock, http, files}, settings, listener);
    offline.initCards();
    settle(http);
    EXPECT_TRUE(offline.getCardDefinition("CRE-GREYWOLF")->has("IMGNAME"));
}

TEST(CardsContentTree, TheHeadlessTableServesTheSameCatalogueAndPictures) {
    test::CardsRig rig;
    EXPECT_GT(test::serveContentTree(rig.http, test::kBase), 3);
    VHCards cards = rig.make();
    cards.initCards();  // no local version: the plain download
    rig.settle();
    const CardPtr wolf = cards.getCardDefinition("CRE-GREYWOLF");
    EXPECT_EQ(wolf->get("TYPE"), "3");
    // A picture the catalogue names is in the table under the base address.
    bool answered = false;
    HttpClient::Handlers h;
    h.onComplete = [&](const HttpResult& r) { answered = r.ok() && r.body.size() > 1000; };
    rig.http.get(std::string(test::kBase) + wolf->value("IMGNAME"), h);
    rig.settle();
    EXPECT_TRUE(answered);
}

}  // namespace
}  // namespace vh
