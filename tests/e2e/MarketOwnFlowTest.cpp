#include "e2e/support/AccountScreens.h"

namespace vh::e2e {
namespace {

// A 1000 x 750 window, whose stage is the whole design: the Album button
// the hub's Home building reveals; the album's page; the dialog of the
// market's gold and the tab that folds the chat panel away; the album's
// On Sale button; the own offers' background, its first card (the wolf
// Wren offers for 120) and Stop Selling under that card once zoomed.
constexpr DesignBox kAlbum{186, 205, 50, 50};
constexpr DesignBox kPage{0, 40, 500, 300};
constexpr DesignBox kDialog{150, 150, 200, 80};
constexpr DesignBox kChatFold{152, 14, 8, 14};
constexpr DesignBox kOnSale{103, 320, 35, 35};
constexpr DesignBox kOffers{75, 57.5, 350, 260};
constexpr DesignBox kFirstOffer{114.75, 82.5, 47.5, 61};
constexpr DesignBox kStopSell{150, 259, 40, 40};

class MarketOwnFlow : public AccountScreens {};

// From the hub, the album, its On Sale: Wren's three offers show, the
// wolf is zoomed and taken off the market: the stand-in receives the
// withdrawal of its id, and the wolf leaves the list.
TEST_F(MarketOwnFlow, SeeTheOwnOffersAndWithdrawOne) {
    auto& standin = startStandin({.scenario = scenario("demo.txt")});
    ASSERT_TRUE(standin.ok());
    auto& client = enterHubAsWren(standin);
    openFromHome(client, kAlbum, "Album");
    EXPECT_TRUE(waitForStill(client, kPage));
    // The gold of the market's sales is told first; any tap closes it.
    clickDesign(client, centreX(kDialog), centreY(kDialog));
    EXPECT_TRUE(waitForStill(client, kPage));
    clickDesign(client, centreX(kChatFold), centreY(kChatFold));
    EXPECT_TRUE(waitForStill(client, kPage));
    step("album");
    clickDesign(client, centreX(kOnSale), centreY(kOnSale));
    EXPECT_TRUE(standin.waitForJournal(
        "exec,market.getplayerrunes,DEMO1,NONE,\"market_code=MRK-ZVK-VH-MARKET\""));
    EXPECT_TRUE(waitForStill(client, kOffers));
    const Screenshot listed = shot();
    step("own offers");
    clickDesign(client, centreX(kFirstOffer), centreY(kFirstOffer));
    EXPECT_TRUE(waitForChange(client, listed, kStopSell, 0.05)) << "the wolf did not grow";
    EXPECT_TRUE(waitForStill(client, kStopSell));
    step("zoomed offer");
    clickDesign(client, centreX(kStopSell), centreY(kStopSell));
    EXPECT_TRUE(standin.waitForJournal("exec,market.unsellrune,DEMO1,NONE,\"id=SO-31&toalbum=1\""));
    EXPECT_TRUE(waitForStill(client, kOffers));
    step("withdrawn");
    EXPECT_TRUE(waitForChange(client, listed, kFirstOffer, 0.05)) << "the wolf is still listed";
}

}  // namespace
}  // namespace vh::e2e
