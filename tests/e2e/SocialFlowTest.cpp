#include <filesystem>

#include "e2e/support/AccountScreens.h"

namespace vh::e2e {
namespace {

// The hub's bottom bar, and the manual over it: its right arrow, its
// caption and its close button (the manual's stage is centred on the
// window, 12.5 units below its top).
constexpr DesignBox kNews{270, 322, 40, 40};
constexpr DesignBox kGuide{380, 322, 40, 40};
constexpr DesignBox kManualRight{456, 331, 40, 40};
constexpr DesignBox kManualCaption{122, 24, 335, 22};
constexpr DesignBox kManualClose{461, 4, 35, 35};
constexpr DesignBox kNewsBox{50, 58, 400, 280};
constexpr DesignBox kNewsClose{424, 49, 35, 35};
constexpr DesignBox kNewsText{70, 98, 295, 40};

// The demo character Wren in the hub against the stand-in playing the demo
// session, whose content host serves the news and the manual's slides.
class SocialFlow : public AccountScreens {
  protected:
    ClientRun& enterHub(Standin& standin) {
        auto& client = enterHubAsWren(standin);
        EXPECT_TRUE(waitForStill(client, kGuide));
        return client;
    }
    // The hub's Guide, until the journal holds `loaded` and the caption
    // settles.
    void openManual(Standin& standin, ClientRun& client, const std::string& loaded) {
        clickDesign(client, centreX(kGuide), centreY(kGuide));
        EXPECT_TRUE(standin.waitForJournal(loaded));
        EXPECT_TRUE(waitForStill(client, kManualCaption));
    }
    // The manual's right arrow, once the journal holds `loaded`.
    void pageRight(Standin& standin, ClientRun& client, const std::string& loaded) {
        clickDesign(client, centreX(kManualRight), centreY(kManualRight));
        EXPECT_TRUE(standin.waitForJournal(loaded));
    }
    // Close on the manual, and the hub's News once the hub is back.
    void closeManualForNews(ClientRun& client) {
        const Screenshot manual = shot();
        clickDesign(client, centreX(kManualClose), centreY(kManualClose));
        EXPECT_TRUE(waitForChange(client, manual, kNewsBox, 0.3)) << "the manual stayed";
        EXPECT_TRUE(waitForStill(client, kNews));
        clickDesign(client, centreX(kNews), centreY(kNews));
    }
};

// Guide opens the manual at its first slide; the right arrow twice loads
// the third slide from the content host (its counter then reads
// "(3 of 28)"); Close returns to the hub, whose News downloads the news of
// the player's language.
TEST_F(SocialFlow, TheManualPagesThroughItsSlidesAndNewsDownloadsTheNews) {
    auto& standin = startStandin();
    ASSERT_TRUE(standin.ok());
    auto& client = enterHub(standin);

    openManual(standin, client, "http GET /vh/man_objetive.jpg?");
    step("manual at its first slide");
    pageRight(standin, client, "http GET /vh/man_city.jpg?");
    EXPECT_TRUE(waitForStill(client, kManualRight));
    const Screenshot second = shot();
    pageRight(standin, client, "http GET /vh/man_deck.jpg?");
    EXPECT_TRUE(waitForChange(client, second, kManualCaption, 0.05)) << "the caption stayed";
    EXPECT_TRUE(waitForStill(client, kManualCaption));
    step("manual at its third slide");
    std::filesystem::create_directories(VH_E2E_ARTIFACTS);
    shot().savePng(std::filesystem::path(VH_E2E_ARTIFACTS) / "manual_third_slide.png");

    closeManualForNews(client);
    EXPECT_TRUE(standin.waitForJournal("http GET /vh/news_en.txt?"));
    step("news");
}

// A content host that fails the manual's second slide and the news: the
// manual shows that slide's caption without its picture and pages on past
// it; the news pop-up replaces its loading text and closes.
TEST_F(SocialFlow, AMissingSlideAndFailingNewsLeaveTheClientGoing) {
    auto& standin = startStandin({.contentFirst = {"failing", "missing-slide"}});
    ASSERT_TRUE(standin.ok());
    auto& client = enterHub(standin);

    openManual(standin, client, "http answered 200 GET /vh/man_objetive.jpg?");
    const Screenshot first = shot();
    pageRight(standin, client, "http answered 404 GET /vh/man_city.jpg?");
    EXPECT_TRUE(waitForChange(client, first, kManualCaption, 0.05)) << "the caption stayed";
    EXPECT_TRUE(waitForStill(client, kManualRight));
    step("manual at its second slide, without its picture");
    // The right arrow came back without the picture.
    pageRight(standin, client, "http answered 200 GET /vh/man_deck.jpg?");
    EXPECT_TRUE(waitForStill(client, kManualCaption));
    step("manual at its third slide");

    closeManualForNews(client);
    EXPECT_TRUE(standin.waitForJournal("http answered 500 GET /vh/news_en.txt?"));
    EXPECT_TRUE(waitForStill(client, kNewsText));
    step("news that could not be downloaded");
    const Screenshot news = shot();
    clickDesign(client, centreX(kNewsClose), centreY(kNewsClose));
    EXPECT_TRUE(waitForChange(client, news, kNewsBox, 0.3)) << "the news stayed";
    EXPECT_TRUE(waitForStill(client, kNews));
    step("hub again");
}

}  // namespace
}  // namespace vh::e2e
