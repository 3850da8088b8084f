#include <gtest/gtest.h>

#include "client/ClientCards.h"
#include "platform/storage/MemoryFileStore.h"
#include "support/ContentTree.h"
#include "support/ScreenFixture.h"

namespace vh::test {
namespace {

// The client's catalogue started by its first server map: downloaded from
// the content host the map names, its progress reaching the client, which
// stops waiting once it ends.
class ClientCardsTest : public ScreenFixture {
  protected:
    void SetUp() override {
        addRecording("VHLogin");
        catalogue = std::make_shared<ClientCards>(clock, *http, *files);
        cards = catalogue;
    }
    void start() {
        startClient(1024, 768);
        catalogue->attach(app);
        reachFirstContext();
        loop.addPollable(files);
    }
    std::shared_ptr<MemoryFileStore> files = std::make_shared<MemoryFileStore>();
    std::shared_ptr<ClientCards> catalogue;
};

TEST_F(ClientCardsTest, TheFirstServerMapStartsTheCatalogueAndTheClientHearsItEnd) {
    ASSERT_GT(serveContentTree(*http, "http://content.test/vh/"), 0);
    start();
    app->baseURL = "http://content.test/vh/";
    app->initializeCards();
    ASSERT_TRUE(catalogue->cards());
    for (int i = 0; i < 60 && !catalogue->cards()->cardDefinitions(); ++i) runFrames(1);
    EXPECT_TRUE(app->isCardLoadCompleted());
    const CardTable* table = catalogue->cards()->cardDefinitions();
    ASSERT_TRUE(table) << "the catalogue was parsed; asked: "
                       << ::testing::PrintToString(http->requests());
    EXPECT_FALSE(table->empty());
}

// A host that announces no size gives no percentage, yet the download is
// under way from its start: the character list waits for its end.
TEST_F(ClientCardsTest, TheClientWaitsForACatalogueOfUnknownSize) {
    start();
    app->baseURL = "http://content.test/vh/";
    HeadlessHttpClient::Reply reply;
    reply.body = "A*=*TYPE=3\n";
    reply.total = -1;
    reply.delayMs = 2000;
    http->setReply("http://content.test/vh/cards3.txt", reply);
    app->initializeCards();
    runFrames(5);
    EXPECT_FALSE(app->isCardLoadCompleted());
    for (int i = 0; i < 120 && !app->isCardLoadCompleted(); ++i) runFrames(1);
    EXPECT_TRUE(app->isCardLoadCompleted());
    ASSERT_TRUE(catalogue->cards()->cardDefinitions());
    EXPECT_TRUE(catalogue->cards()->cardDefinitions()->contains("A"));
}

TEST_F(ClientCardsTest, ACatalogueThatCannotBeHadStillEndsTheWait) {
    start();
    app->baseURL = "http://content.test/vh/";
    app->initializeCards();
    runFrames(60);
    EXPECT_TRUE(app->isCardLoadCompleted()) << "a failed download must not keep the list waiting";
    EXPECT_EQ(app->lastCardProgess, 100);
}

TEST_F(ClientCardsTest, AClientGoneBeforeTheCatalogueAnswersHearsNothing) {
    ASSERT_GT(serveContentTree(*http, "http://content.test/vh/"), 0);
    start();
    app->baseURL = "http://content.test/vh/";
    app->initializeCards();
    stage->removeChildren();
    app.reset();
    runFrames(30);
    SUCCEED();
}

}  // namespace
}  // namespace vh::test
