/*
 * Drives the reading of the server map from the web host's answer through checking, storing and
 * the fallback to a stored copy, and then the work that may start only once per run: the card
 * catalogue and the news check. A test sets a reply on the headless HTTP service, asks for the map
 * on behalf of the login screen and runs frames until the answer is handled. It then reads the
 * app's fields, the stored preference and the call log. Table tests restart the app, fetch the new
 * login screen, clear what the device kept and count requests as a difference.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>

#include "CoreScreenFixture.h"

namespace vh::test {
namespace {

using ::testing::ElementsAre;

constexpr const char* kMapURL = "http://web.test/servermap2.txt";
constexpr const char* kNewsURL = "http://content.host/vh/news_version.txt";
// Counted from 0, the fields are content host, first server with its port in 1 and 2, second
// server with its port in 4 and 5, and the policy port in 6. Field 3 differs from field 6 on
// purpose, so a test can tell which one was taken.
constexpr const char* kValid = "@@content.host,acct.host,7001,843,world.host,7002,844@@\n";
// Shares no host or port with the valid map, so any single field shows whether it came from the
// download or from the stored copy.
constexpr const char* kOldMap =
    "@@old-content.host,old-acct.host,6001,743,old-world.host,6002,744@@\n";
// A copy read earlier from the same address.
const std::string kStored = std::string("2.") + kOldMap + kMapURL;

// The card catalogue as a log of how the core started it.
class RecordingCards : public CardCatalogue {
  public:
    explicit RecordingCards(std::shared_ptr<CallLog> log) : log_(std::move(log)) {}
    void initCards() override { log_->push_back("cards.initCards"); }
    // Logs "none" when there is no text, which is how a test sees that the catalogue was started
    // without a stored copy.
    void initializerResponse(const std::optional<std::string>& text) override {
        log_->push_back("cards.initializerResponse(" + text.value_or("none") + ")");
    }

  private:
    std::shared_ptr<CallLog> log_;
};

// The login screen asks for the map; the web host answers from the
// headless HTTP service.
class ServerMapRead : public CoreScreens {
  protected:
    void SetUp() override {
        cards = std::make_shared<RecordingCards>(log);
        CoreScreens::SetUp();
        takeLogin();
    }
    // The login screen the first context opened.
    void takeLogin() {
        // Must be repeated after each startAt: the new app has its own login screen, and the old
        // pointer would wait for an answer in the wrong one.
        login = std::dynamic_pointer_cast<RecordingScreen>(app->getPreviousVHScreen("VHLogin"));
        ASSERT_TRUE(login);
    }
    // The log is cleared first, so counts after a fetch concern that fetch alone. Ten frames are
    // enough for one request and its three retries.
    void fetch() {
        log->clear();
        app->getServerMap(login);
        runFrames(10);
    }
    size_t requestsOf(std::string_view url) const {
        const auto& all = http->requests();
        return static_cast<size_t>(std::count_if(all.begin(), all.end(), [&](const auto& r) {
            // The "?" is part of the comparison, so an address that merely begins with the wanted
            // one is not counted.
            return r.starts_with(std::string(url) + "?");
        }));
    }
    // Every case of a table starts on a device that kept nothing.
    void forgetPreferences() {
        // The store uses the bare names, while the app's preference calls use the same names with
        // "so.data." in front.
        prefStore->remove("servermap");
        prefStore->remove("nversion");
    }
    std::shared_ptr<RecordingScreen> login;
};

TEST_F(ServerMapRead, ValidMapNamesTheServersAndIsStored) {
    http->setBody(kMapURL, kValid);
    fetch();
    // The catalogue is started before the login screen is told, so both have happened by the time
    // the login goes on.
    EXPECT_THAT(*log, ElementsAre("cards.initCards", "VHLogin.serverMapFetched(true)"));
    EXPECT_EQ(app->baseURL, "http://content.host/vh/");
    EXPECT_EQ(app->serverIP, "acct.host");
    EXPECT_EQ(app->serverPort, 7001);
    EXPECT_EQ(app->serverIPSecondary, "world.host");
    EXPECT_EQ(app->serverPortSecondary, 7002);
    EXPECT_EQ(app->policyPort, 844) << "field 6 is the policy port of both servers";
    EXPECT_TRUE(app->isServerMapInitialized());
    // The stored value is the form mark "2.", the map with its line feed, and the address it was
    // read from. The address lets a later run refuse a copy that belongs to another one.
    EXPECT_EQ(app->getPreference("so.data.servermap"), std::string("2.") + kValid + kMapURL);
    // The address carries the version and a time stamp.
    const std::string first = http->requests().front();
    EXPECT_TRUE(first.starts_with(std::string(kMapURL) + "?" + Vorhast::appVersion + "&")) << first;
    // A map once read is not fetched again.
    fetch();
    EXPECT_EQ(requestsOf(kMapURL), 1u);
    // Not even the login screen is told again on the second call.
    EXPECT_TRUE(log->empty());
}

// The byte after the closing marker is taken as the line's end, whatever it
// is, and never becomes part of the last field: a "#" or "@" there would
// otherwise land in the content address or the policy port unchecked.
TEST_F(ServerMapRead, TheByteAfterTheClosingMarkerBelongsToNoField) {
    for (const char* ending : {"#", "@", "?", " "}) {
        SCOPED_TRACE(ending);
        startAt(1024, 768);
        takeLogin();
        http->clearReplies();
        forgetPreferences();
        // A map of one field comes first because there the content host is the last field, the one
        // a stray byte would join. In the full map below that place belongs to the policy port.
        http->setBody(kMapURL, std::string("@@content.host@@") + ending);
        fetch();
        EXPECT_EQ(app->baseURL, "http://content.host/vh/");
        http->setBody(
            kMapURL,
            std::string("@@content.host,acct.host,7001,843,world.host,7002,844@@") + ending);
        // This second fetch reaches the web host only because the one-field map was not counted as
        // read.
        fetch();
        EXPECT_EQ(app->serverIPSecondary, "world.host");
        EXPECT_EQ(app->policyPort, 844);
    }
}

// What is kept is the fields read, each as it came: a tail past them,
// however long, is neither checked nor stored.
TEST_F(ServerMapRead, OnlyTheFieldsReadAreStored) {
    const std::string fields = "@@content.host,acct.host,7001,843,world.host,7002,844";
    // Adds an eighth field and a ninth of 1,048,576 characters.
    http->setBody(kMapURL, fields + ",extra," + std::string(1 << 20, 'x') + "@@\n");
    fetch();
    EXPECT_EQ(app->serverIPSecondary, "world.host");
    // The stored text is put together again from the seven fields with a closing marker and line
    // feed, so the long tail does not reach the preferences.
    EXPECT_EQ(app->getPreference("so.data.servermap"), "2." + fields + "@@\n" + kMapURL);
}

// The port remains part of the content address. Only this host may have one: the table below
// refuses a port written after a server's host.
TEST_F(ServerMapRead, TheContentHostMayNameItsPort) {
    http->setBody(kMapURL, "@@127.0.0.1:8123,127.0.0.1,7001,843,127.0.0.1,7002,844@@\n");
    fetch();
    EXPECT_EQ(app->baseURL, "http://127.0.0.1:8123/vh/");
    EXPECT_EQ(app->serverIP, "127.0.0.1");
}

TEST_F(ServerMapRead, InvalidAnswersAreRetriedThreeTimesThenTheStoredCopyDecides) {
    struct Case {
        const char* what;
        const char* body;
    };
    // Exactly one byte may follow the closing marker. The second case has none, and the carriage
    // return of the third makes two. The other cases each spoil one field of an otherwise valid
    // map.
    const Case cases[] = {
        {"empty", ""},
        {"no line feed after the marker",
         "@@content.host,acct.host,7001,843,world.host,7002,844@@"},
        {"carriage return and line feed",
         "@@content.host,acct.host,7001,843,world.host,7002,844@@\r\n"},
        {"no opening marker", "content.host,acct.host,7001,843,world.host,7002,844@@\n"},
        {"a port that is no number", "@@content.host,acct.host,70x1,843,world.host,7002,844@@\n"},
        {"a port out of range", "@@content.host,acct.host,7001,843,world.host,70002,844@@\n"},
        {"port zero", "@@content.host,acct.host,7001,843,world.host,7002,0@@\n"},
        {"a host with a path", "@@content.host/x?,acct.host,7001,843,world.host,7002,844@@\n"},
        {"a host with a port", "@@content.host,acct.host:80,7001,843,world.host,7002,844@@\n"},
        {"a content host with a port out of range",
         "@@content.host:70000,acct.host,7001,843,world.host,7002,844@@\n"},
        {"a content host with an empty port",
         "@@content.host:,acct.host,7001,843,world.host,7002,844@@\n"},
        {"an empty host", "@@content.host,acct.host,7001,843,,7002,844@@\n"},
    };
    for (const Case& c : cases) {
        for (bool stored : {false, true}) {
            SCOPED_TRACE(std::string(c.what) + (stored ? ", with a stored copy" : ""));
            startAt(1024, 768);
            takeLogin();
            http->clearReplies();
            const size_t before = requestsOf(kMapURL);
            if (stored) app->setPreference("so.data.servermap", kStored);
            http->setBody(kMapURL, c.body);
            fetch();
            EXPECT_EQ(requestsOf(kMapURL) - before, 4u) << "one request and three retries";
            // The counter rises with each invalid answer, the first included, so it ends at 4
            // after three retries.
            EXPECT_EQ(app->serverMapRetries, 4);
            // The login screen is told once, when the stored copy has decided, and not after each
            // attempt.
            EXPECT_EQ(
                count(std::string("VHLogin.serverMapFetched(") + (stored ? "true" : "false") + ")"),
                1u);
            EXPECT_EQ(app->serverIP, stored ? "old-acct.host" : "");
            EXPECT_EQ(app->getPreference("so.data.servermap"),
                      stored ? std::optional<std::string>(kStored) : std::nullopt)
                << "an invalid answer is never stored";
            // Without this the stored copy of one round would decide the next, which expects to
            // find none.
            forgetPreferences();
        }
    }
}

TEST_F(ServerMapRead, LaterAttemptAfterTheRetriesGoesStraightToTheStoredCopy) {
    http->setBody(kMapURL, "garbage");
    fetch();
    ASSERT_EQ(requestsOf(kMapURL), 4u);
    app->setPreference("so.data.servermap", kStored);
    fetch();
    // The retries were used up by the first fetch, so the second makes a single request and turns
    // to the stored copy after it.
    EXPECT_EQ(requestsOf(kMapURL), 5u);
    // The catalogue starts only now, since the first fetch ended without any usable map.
    EXPECT_THAT(*log, ElementsAre("cards.initCards", "VHLogin.serverMapFetched(true)"));
    EXPECT_EQ(app->serverIPSecondary, "old-world.host");
}

TEST_F(ServerMapRead, FailedDownloadFallsBackAtOnce) {
    struct Case {
        const char* what;
        std::optional<std::string> stored;
        bool known;
    };
    // A stored copy counts only if its form mark is "2.", its map is valid and its address is this
    // one in full. A shorter address that this one begins with is refused too, so the comparison
    // cannot be by prefix.
    const Case cases[] = {
        {"no stored copy", std::nullopt, false},
        {"a stored copy", kStored, true},
        {"a stored value without its prefix", kStored.substr(2), false},
        {"a stored copy that is no map", std::string("2.@@content.host,acct host@@\n") + kMapURL,
         false},
        // The servers another address names are not this one's.
        {"a copy read from another address",
         std::string("2.") + kOldMap + "http://other.test/servermap2.txt", false},
        {"a copy read from an address this one begins with",
         std::string("2.") + kOldMap + "http://web.test/servermap2", false},
        {"a copy of the older form, which says no address", std::string("1.") + kOldMap, false},
        {"an older copy with this address after it", std::string("1.") + kOldMap + kMapURL, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        startAt(1024, 768);
        takeLogin();
        forgetPreferences();
        if (c.stored) app->setPreference("so.data.servermap", *c.stored);
        const size_t before = requestsOf(kMapURL);
        // A refused connection is handled differently from an invalid answer: one request, no
        // retry, and the counter stays at 0.
        http->setFailure(kMapURL, HttpFailure::Refused);
        fetch();
        EXPECT_EQ(requestsOf(kMapURL) - before, 1u);
        EXPECT_EQ(app->serverMapRetries, 0);
        EXPECT_EQ(
            count(std::string("VHLogin.serverMapFetched(") + (c.known ? "true" : "false") + ")"),
            1u);
        EXPECT_EQ(app->isServerMapInitialized(), c.known);
        EXPECT_EQ(app->serverPort, c.known ? 6001 : 0);
    }
}

TEST_F(ServerMapRead, ShortMapIsUsedButNotCountedAsRead) {
    http->setBody(kMapURL, "@@content.host,acct.host,7001,843@@\n");
    fetch();
    EXPECT_EQ(count("VHLogin.serverMapFetched(true)"), 1u);
    EXPECT_EQ(app->serverIP, "acct.host");
    EXPECT_EQ(app->serverPort, 7001);
    EXPECT_EQ(app->serverIPSecondary, "");
    // With four fields the first server is usable, but the policy port in field 6 never came, so
    // the map stays open for another attempt.
    EXPECT_FALSE(app->isServerMapInitialized());
    // The next attempt fetches again, but starts the catalogue and the news
    // check no second time.
    http->setBody(kMapURL, kValid);
    fetch();
    EXPECT_EQ(requestsOf(kMapURL), 2u);
    EXPECT_TRUE(app->isServerMapInitialized());
    // The log was cleared at the start of the second fetch, so 0 means that this fetch did not
    // start the catalogue again. The news requests below are counted over the whole test, hence 1.
    EXPECT_EQ(count("cards.initCards"), 0u);
    EXPECT_EQ(requestsOf(kNewsURL), 1u);
}

TEST_F(ServerMapRead, CatalogueAndNewsStartOncePerRunFromTheNamedHost) {
    http->setBody(kMapURL, kValid);
    fetch();
    // Three more triggers after the complete fetch: the same map again and each of the two starts
    // directly. None of them may add a start or a request.
    app->processServerMap(kValid);
    app->initializeCards();
    app->checkNews();
    runFrames(5);
    EXPECT_EQ(count("cards.initCards"), 1u);
    EXPECT_EQ(requestsOf(kNewsURL), 1u);
    EXPECT_TRUE(http->requests().back().starts_with(std::string(kNewsURL) + "?" +
                                                    Vorhast::appVersion + "&"));
}

TEST_F(ServerMapRead, WithoutFileStorageTheCatalogueIsDownloadedWithoutACopy) {
    app->isFileCompatible = false;
    app->processServerMap(kValid);
    // With no file storage there is no copy to look for, so initCards is skipped and the catalogue
    // goes straight to its response step with no text.
    EXPECT_THAT(*log, ElementsAre("cards.initializerResponse(none)"));
    EXPECT_TRUE(app->cardsInitiliazed);
}

TEST_F(ServerMapRead, GetServerMapAfterAMapWasReadOnlyStartsWhatHasNotStarted) {
    // A policy port other than 0 is what marks the map as read. Setting it alone is enough for
    // getServerMap to make no map request.
    app->policyPort = 843;
    fetch();
    // The login screen is not told in this case; only the catalogue and the news check start.
    EXPECT_THAT(*log, ElementsAre("cards.initCards"));
    EXPECT_EQ(requestsOf(kMapURL), 0u);
    EXPECT_EQ(http->requests().size(), 1u) << "the news check";
}

TEST_F(ServerMapRead, NewsVersionThatDiffersFromTheSeenOneIsPending) {
    struct Case {
        const char* what;
        std::optional<std::string> seen;
        std::optional<std::string> body;
        bool pending;
        std::optional<std::string> version;
    };
    // The file's line feed does not count, so "5" equals "5\n". With nothing seen the comparison
    // is against "0", which makes a file with 0 no news and an empty file news. A failed request
    // leaves nothing pending.
    const Case cases[] = {
        {"same version", "5", "5\n", false, std::nullopt},
        {"0 with nothing seen", std::nullopt, "0\n", false, std::nullopt},
        {"empty file differs from 0", std::nullopt, "", true, ""},
        {"newer version", "5", "6\n", true, "6"},
        {"failed request", "5", std::nullopt, false, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        startAt(1024, 768);
        forgetPreferences();
        http->clearReplies();
        if (c.seen) app->setPreference("so.data.nversion", *c.seen);
        if (c.body) {
            http->setBody(kNewsURL, *c.body);
        } else {
            http->setFailure(kNewsURL, HttpFailure::Timeout);
        }
        const size_t before = requestsOf(kNewsURL);
        app->processServerMap(kValid);
        runFrames(3);
        app->checkNews();
        runFrames(3);
        // Both processServerMap and the explicit checkNews ask for the check, and only the first
        // of them sends a request.
        EXPECT_EQ(requestsOf(kNewsURL) - before, 1u) << "checked once per run";
        EXPECT_EQ(app->newsPending, c.pending);
        EXPECT_EQ(app->newsVersion, c.version);
    }
}

TEST_F(ServerMapRead, CatalogueProgressInWholePercent) {
    struct Case {
        int64_t received;
        int64_t total;
        int percent;
    };
    // Percentages are rounded to the nearest whole: 1 of 3 is 33, 2 of 3 is 67, and 1 of 200,
    // exactly a half, goes up to 1. More bytes than announced are held at 100.
    const Case cases[] = {{50, 200, 25},   {1, 3, 33},  {2, 3, 67},     {1, 200, 1},
                          {200, 200, 100}, {0, 200, 0}, {300, 200, 100}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.received) + " of " + std::to_string(c.total));
        app->handleCardProgress(c.received, c.total);
        EXPECT_EQ(app->lastCardProgess, c.percent);
        // Completion follows the percentage, so 0 of 200 makes the load incomplete again after the
        // 100 of the case before it.
        EXPECT_EQ(app->isCardLoadCompleted(), c.percent == 100);
    }
}

TEST_F(ServerMapRead, DownloadOfUnknownSizeWaitsForItsEnd) {
    EXPECT_TRUE(app->isCardLoadCompleted()) << "no download reported";
    // A total of -1 and a total of 0 both mean that the size is unknown. No percentage can be
    // worked out, so the progress stays at 0 however much arrives.
    for (int64_t total : {-1, 0}) {
        SCOPED_TRACE(total);
        startAt(1024, 768);
        app->handleCardProgress(4096, total);
        EXPECT_EQ(app->lastCardProgess, 0);
        EXPECT_FALSE(app->isCardLoadCompleted());
        app->handleCardProgress(8192, total);
        EXPECT_EQ(app->lastCardProgess, 0);
        // Ended, failed or not: the character list goes on.
        app->handleCardDownloadEnded();
        // The end of the download is the one event that completes a load of unknown size. Without
        // it a screen waiting for the catalogue would never go on.
        EXPECT_EQ(app->lastCardProgess, 100);
        EXPECT_TRUE(app->isCardLoadCompleted());
    }
}

TEST_F(ServerMapRead, AnswerForAScreenThatWasUnloadedReachesNoOne) {
    http->setBody(kMapURL, kValid);
    app->getServerMap(login);
    // Unloaded between the request and its answer, as no frames have run yet to deliver the reply.
    login->unLoad();
    log->clear();
    runFrames(10);
    // The count covers only what happened after unloading, because the log was cleared just before
    // the frames ran.
    EXPECT_EQ(count("VHLogin.serverMapFetched(true)"), 0u);
    EXPECT_TRUE(app->isServerMapInitialized()) << "the map itself is still read";
}

}  // namespace
}  // namespace vh::test
