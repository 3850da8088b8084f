#include "e2e/support/AccountScreens.h"

namespace vh::e2e {
namespace {

// A 1000 x 750 window, whose stage is the whole design: the hub's Market
// building and the market button it reveals; the market's filters button
// (right of the magnifier), its gold and its first offer place; the filters
// (450 x 230, centred under its title) with its only-for-me box and Submit;
// the Submit of a question of two lines (360 wide, centred).
constexpr DesignBox kMarketBuilding{373, 190, 120, 115};
constexpr DesignBox kMarketButton{430, 205, 50, 50};
constexpr DesignBox kFiltersButton{96, 1, 40, 40};
constexpr DesignBox kGold{226, 33, 64, 16};
constexpr DesignBox kGrid{0, 40, 500, 190};
constexpr DesignBox kFirstOffer{185, 250, 130, 21};
constexpr DesignBox kFilters{25, 82.5, 450, 230};
constexpr DesignBox kOnlyForMe{155, 212.5, 30, 30};
constexpr DesignBox kFiltersSubmit{267.5, 256.5, 45, 45};
constexpr DesignBox kQuestionSubmit{286.5, 195, 45, 40};
constexpr DesignBox kQuestion{150, 170, 200, 40};
// Sell in Market under the zoomed card of the album; the sell dialog
// (300 x 285, centred under its title) with its up arrow and Submit.
constexpr DesignBox kSellMarket{119.5, 319, 90, 28};
constexpr DesignBox kSellDialog{100, 55, 300, 285};
constexpr DesignBox kPriceUp{212.5, 80, 75, 35};
constexpr DesignBox kSellSubmit{267.5, 290, 45, 45};

class MarketFlow : public AccountScreens {};

// From the hub's market Wren lists only the cards offered to her, buys the
// first offer of the one chosen for her and her gold follows the record the
// server gives after the purchase.
TEST_F(MarketFlow, FiltersThenABuyChangeTheGold) {
    auto& standin = startStandin({.scenario = scenario("market-sell.txt")});
    ASSERT_TRUE(standin.ok());
    auto& client = enterHubAsWren(standin);
    EXPECT_TRUE(waitForStill(client, kMarketBuilding));
    const Screenshot hub = shot();
    clickDesign(client, centreX(kMarketBuilding), centreY(kMarketBuilding));
    EXPECT_TRUE(waitForChange(client, hub, kMarketButton, 0.3)) << "no market button";
    EXPECT_TRUE(waitForStill(client, kMarketButton));
    clickDesign(client, centreX(kMarketButton), centreY(kMarketButton));
    EXPECT_TRUE(standin.waitForJournal(
        "exec,market.getdefinitions,DEMO1,NONE,\"market_code=MRK-ZVK-VH-MARKET&min_level=1&"
        "max_level=4\""));
    EXPECT_TRUE(waitForStill(client, kGrid));
    step("market");
    EXPECT_TRUE(clickAndSettle(client, kFiltersButton, kFilters, 0.3)) << "no filters";
    step("filters");
    const Screenshot unticked = shot();
    clickDesign(client, centreX(kOnlyForMe), centreY(kOnlyForMe));
    EXPECT_TRUE(waitForChange(client, unticked, kOnlyForMe, 0.05)) << "the box stays";
    clickDesign(client, centreX(kFiltersSubmit), centreY(kFiltersSubmit));
    EXPECT_TRUE(standin.waitForJournal(
        "exec,market.getdefinitions,DEMO1,NONE,\"market_code=MRK-ZVK-VH-MARKET&min_level=1&"
        "max_level=200&only_forme=1\""));
    EXPECT_TRUE(standin.waitForJournal(
        "exec,market.getcardsbycost,DEMO1,NONE,\"market_code=MRK-ZVK-VH-MARKET&"
        "definition=CRE-GREYWOLF&only_forme=1\""));
    EXPECT_TRUE(waitForStill(client, kFirstOffer));
    step("only for me");
    const Screenshot before = shot();
    clickDesign(client, centreX(kFirstOffer), centreY(kFirstOffer));
    EXPECT_TRUE(waitForChange(client, before, kQuestion, 0.2)) << "no question";
    EXPECT_TRUE(waitForStill(client, kQuestion));
    step("question");
    clickDesign(client, centreX(kQuestionSubmit), centreY(kQuestionSubmit));
    EXPECT_TRUE(
        standin.waitForJournal("exec,market.buyrune,DEMO1,NONE,\"tobucket=1&toreserve=1&id=MF1\""));
    EXPECT_TRUE(standin.waitForJournal("exec,player.getplayerinfo,DEMO1,NONE,\"getreserveid=1\""));
    EXPECT_TRUE(waitForStill(client, kQuestion));
    step("bought");
    // Any tap closes the message.
    clickDesign(client, centreX(kQuestion), centreY(kQuestion));
    EXPECT_TRUE(waitForStill(client, kGold));
    EXPECT_GT(changedShare(client, before, shot(), kGold), 0.02) << "the gold stays";
    step("gold after the purchase");
}

// From the album Wren offers a copy of her spark bolt on the market one
// coin dearer than the last price: the stand-in hears the sale with that
// price and the dialog gives the album back.
TEST_F(MarketFlow, ASaleFromTheAlbumReachesTheServerWithItsPrice) {
    auto& standin = startStandin({.scenario = scenario("market-sell.txt")});
    ASSERT_TRUE(standin.ok());
    auto& client = enterHubAsWren(standin);
    openFromHome(client, kAlbum, "Album");
    EXPECT_TRUE(
        standin.waitForJournal("exec,album.getdefinitions,DEMO1,NONE,\"minlevel=1&maxlevel=10\""));
    EXPECT_TRUE(waitForStill(client, kAlbumPage));
    clickDesign(client, centreX(kChatFold), centreY(kChatFold));
    EXPECT_TRUE(waitForStill(client, kAlbumPage));
    clickDesign(client, centreX(kFirstGroup), centreY(kFirstGroup));
    EXPECT_TRUE(waitForStill(client, kAlbumPage));
    clickDesign(client, centreX(kFirstCard), centreY(kFirstCard));
    EXPECT_TRUE(standin.waitForJournal(
        "exec,album.getdefinitionids,DEMO1,NONE,\"definition=POW-SPARKBOLT\""));
    EXPECT_TRUE(waitForStill(client, kSellMarket));
    step("zoomed card");
    EXPECT_TRUE(clickAndSettle(client, kSellMarket, kSellDialog, 0.3)) << "no sell dialog";
    EXPECT_TRUE(
        standin.waitForJournal("exec,market.getcardminmax,DEMO1,NONE,\"definition=POW-SPARKBOLT&"
                               "market_code=MRK-ZVK-VH-MARKET\""));
    EXPECT_TRUE(waitForStill(client, kSellDialog));
    step("sell dialog");
    const Screenshot ten = shot();
    clickDesign(client, centreX(kPriceUp), centreY(kPriceUp));
    EXPECT_TRUE(waitForChange(client, ten, kSellDialog, 0.001)) << "the price stays";
    EXPECT_TRUE(waitForStill(client, kSellDialog));
    clickDesign(client, centreX(kSellSubmit), centreY(kSellSubmit));
    EXPECT_TRUE(standin.waitForJournal(
        "exec,market.sellrune,DEMO1,NONE,\"price=11&market_code=MRK-ZVK-VH-MARKET&id=S-201\""));
    EXPECT_TRUE(waitForChange(client, ten, kSellDialog, 0.2)) << "the dialog stays";
    EXPECT_TRUE(waitForStill(client, kAlbumPage));
    step("sold");
}

}  // namespace
}  // namespace vh::e2e
