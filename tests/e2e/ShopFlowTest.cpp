#include "e2e/support/AccountScreens.h"

namespace vh::e2e {
namespace {

// A 1000 x 750 window, whose stage is the whole design: the hub's Market
// building and the Shop button it reveals; the shop's first pack (of three
// at the middle of their carousel), Buy, and its gold counter; the pack
// opening's Mark All and To Album.
constexpr DesignBox kMarket{373, 190, 120, 115};
constexpr DesignBox kShop{370, 205, 50, 50};
constexpr DesignBox kFirstPack{79, 68, 95, 122};
constexpr DesignBox kBuy{210, 238, 80, 25};
constexpr DesignBox kGold{370, 10, 80, 18};
constexpr DesignBox kCarousel{0, 38, 500, 152};
constexpr DesignBox kMarkAll{356, 330, 100, 35};
constexpr DesignBox kToAlbum{147, 330, 100, 35};

class ShopFlow : public AccountScreens {};

// From the hub's Shop Wren buys the forest pack and sends its five cards
// to the album: one move a card reaches the stand-in, the opening closes
// and the shop's counter shows the gold the server gives after the
// purchase.
TEST_F(ShopFlow, BuyAPackAndSendEveryCardToTheAlbum) {
    auto& standin = startStandin({.scenario = scenario("demo.txt")});
    ASSERT_TRUE(standin.ok());
    auto& client = enterHubAsWren(standin);
    EXPECT_TRUE(waitForStill(client, kMarket));
    const Screenshot hub = shot();
    clickDesign(client, centreX(kMarket), centreY(kMarket));
    EXPECT_TRUE(waitForChange(client, hub, kShop, 0.3)) << "no Shop";
    EXPECT_TRUE(waitForStill(client, kShop));
    clickDesign(client, centreX(kShop), centreY(kShop));
    EXPECT_TRUE(standin.waitForJournal(
        "exec,player.getplayerinfo,DEMO1,NONE,\"getreserveid=1&getboards=1&getcardbacks=1\""));
    EXPECT_TRUE(standin.waitForJournal("exec,shop.getpacks,"));
    EXPECT_TRUE(waitForStill(client, kCarousel));
    step("shop");
    const Screenshot before = shot();
    clickDesign(client, centreX(kFirstPack), centreY(kFirstPack));
    EXPECT_TRUE(waitForChange(client, before, kBuy, 0.3)) << "no Buy";
    EXPECT_TRUE(waitForStill(client, kBuy));
    const Screenshot chosen = shot();
    clickDesign(client, centreX(kBuy), centreY(kBuy));
    EXPECT_TRUE(standin.waitForJournal("exec,shop.buypack,DEMO1,NONE,\"pack_code=P-FOREST\""));
    // The buttons come with the cards, at the reveal's end.
    EXPECT_TRUE(waitForChange(client, chosen, kMarkAll, 0.3)) << "no Mark All";
    EXPECT_TRUE(waitForStill(client, kCarousel));
    step("pack dealt");
    const Screenshot dealt = shot();
    clickDesign(client, centreX(kMarkAll), centreY(kMarkAll));
    EXPECT_TRUE(waitForChange(client, dealt, kMarkAll, 0.05)) << "no Unmark All";
    EXPECT_TRUE(waitForStill(client, kMarkAll));
    clickDesign(client, centreX(kToAlbum), centreY(kToAlbum));
    for (const char* id : {"W1", "W2", "W3", "W4", "W5"}) {
        EXPECT_TRUE(standin.waitForJournal(
            std::string("exec,album.movetoalbum,DEMO1,NONE,\"cardid=") + id + "\""));
    }
    EXPECT_TRUE(waitForChange(client, before, kGold, 0.02)) << "the gold stays";
    EXPECT_TRUE(waitForStill(client, kCarousel));
    step("gold after the purchase");
}

}  // namespace
}  // namespace vh::e2e
