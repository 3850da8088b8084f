#include "ShopFixture.h"
#include "core/ReplyWait.h"

namespace vh::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

constexpr const char* kInfo = "player.getplayerinfo getreserveid=1&getboards=1&getcardbacks=1";

// No section shows before the player's information: its first answer asks
// for the packs, a later one does not; Buy stays hidden until an item is
// chosen, and the counter shows the gold the answer brought.
TEST_F(Shop, PacksFollowTheFirstPlayerInformation) {
    ASSERT_TRUE(open());
    EXPECT_THAT(sent(), ElementsAre(kInfo));
    EXPECT_FALSE(buyShown());
    EXPECT_EQ(gpuText("goldLabel"), "500");
    shop->btnBuyPackClicked();
    EXPECT_THAT(sent(), IsEmpty()) << "nothing to buy yet";

    answer("player.getplayerinfo", "rc=true&nick=Ann&gold=340&boards=B2&cardbacks=&");
    EXPECT_THAT(sent(), ElementsAre("shop.getpacks "));
    EXPECT_EQ(gpuText("goldLabel"), "340");
    EXPECT_EQ(shop->currentBoards, "B2");
    deliver(
        collection("shop.getpacks", {"P1,One,d,p.png,s.png,10,,,", "P2,Two,d,p.png,s.png,20,,,"}));
    runFrames(1);
    EXPECT_EQ(shop->activeSection, "PACKS");
    EXPECT_FALSE(buyShown());
    EXPECT_EQ(gpuText("descLabel"), "Select an Item to get more information");

    shop->fetchPlayerInfo();
    answer("player.getplayerinfo", "rc=true&nick=Ann&gold=300&");
    EXPECT_THAT(sent(), ElementsAre(kInfo)) << "a section is shown: no new list";
    EXPECT_EQ(shop->currentBoards, "B2") << "an answer without boards keeps them";
}

// A list of one pack shows it chosen without a touch: its frame, Buy and
// its description with the first two "<coma>" as commas, cut at an "@";
// its name breaks at the first "<br>" only.
TEST_F(Shop, AOnePackListIsChosenAtOnce) {
    openWithPacks({"P1,Great<br>Pack<br>X,a<coma>b<coma>c<coma>d@tail,p.png,s.png,10,,,"});
    auto c = cell("P1");
    ASSERT_TRUE(c);
    EXPECT_TRUE(shown(c, "selected"));
    EXPECT_TRUE(buyShown());
    EXPECT_EQ(gpuText("descLabel"), "a,b,c<coma>d");
    EXPECT_EQ(shop->lastPackClickedString, "P1,p.png,s.png,10,,,");
    auto name = std::dynamic_pointer_cast<BitmapTextField>(c->childByName("name"));
    ASSERT_TRUE(name);
    EXPECT_EQ(name->text(), "Great\nPack<br>X");
    EXPECT_NEAR(shop->carouselPercent(), 0.5f, 0.01f);
}

// Boards: "B1" is not owned because "B12" is; an owned board has no seal
// and no price and hides Buy. A purchase keeps the scroll, marks the board
// owned, reloads the section, then asks for the gold, and says so once the
// list is back.
TEST_F(Shop, ABoardPurchaseReloadsTheSectionAtItsPlace) {
    openWithPacks({"P1,One,d,p.png,s.png,10,,,", "P2,Two,d,p.png,s.png,10,,,"},
                  "boards=DEFAULT,B12&");
    press("btnBoards");
    EXPECT_THAT(sent(), ElementsAre("shop.getboards "));
    const std::vector<std::string> boards = {"B1,Oak,Brown<coma> warm,x.jpg,s.png,200,,,",
                                             "B12,Ash,Grey,x.jpg,s.png,300,,,",
                                             "B3,Elm,Green,x.jpg,s.png,400,,,"};
    deliver(collection("shop.getboards", boards));
    runFrames(10);
    EXPECT_EQ(shop->activeSection, "BOARDS");
    EXPECT_TRUE(shown(cell("B1"), "seal"));
    EXPECT_TRUE(shown(cell("B1"), "price"));
    EXPECT_FALSE(shown(cell("B12"), "seal"));
    EXPECT_FALSE(shown(cell("B12"), "price"));

    tapCell("B12");
    EXPECT_FALSE(buyShown());
    EXPECT_EQ(gpuText("descLabel"), "Item already acquired");
    tapCell("B1");
    EXPECT_TRUE(buyShown());
    EXPECT_EQ(gpuText("descLabel"), "Brown, warm");
    EXPECT_FALSE(shown(cell("B12"), "selected"));
    shop->list->scroller()->setPercent(0.8f, false);

    audio->clearEffects();
    press("btnBuy");
    EXPECT_THAT(sent(), ElementsAre("shop.buyboard board_code=B1"));
    EXPECT_EQ(waitText(), "Buying Item");
    answer("shop.buyboard", "rc=true&");
    EXPECT_FALSE(waitText());
    EXPECT_THAT(sent(), ElementsAre("shop.getboards ", kInfo));
    EXPECT_EQ(shop->currentBoards, "DEFAULT,B12,B1");
    EXPECT_THAT(audio->effects(), ::testing::Contains("coins"));
    EXPECT_FALSE(infoText()) << "the message waits for the list";

    deliver(collection("shop.getboards", boards));
    runFrames(10);
    EXPECT_FALSE(shown(cell("B1"), "seal"));
    EXPECT_FALSE(buyShown());
    EXPECT_NEAR(shop->carouselPercent(), 0.8f, 0.01f);
    EXPECT_EQ(infoText(), inDialog("\nThe Item was bought succesfuly"));
    answer("player.getplayerinfo", "rc=true&nick=Ann&gold=300&boards=DEFAULT,B12,B1&");
    EXPECT_EQ(gpuText("goldLabel"), "300");
}

// A refused purchase says why in the shop's words and changes nothing;
// nothing is sent again.
TEST_F(Shop, RefusedPurchasesSayWhy) {
    struct Case {
        const char* section;
        const char* rule;
        const char* reply;
        const char* shown;
    };
    const Case cases[] = {
        {"PACKS", "shop.buypack", "rc=false&error=ERROR_NOT_ENOUGTH_GOLD&",
         "\nNot enough Gold Coins"},
        {"PACKS", "shop.buypack", "rc=true&", "VHBuyCards."},
        {"BACKCARDS", "shop.buycardback", "rc=false&error=ERROR_ODD&", "VHBuyCards.ERROR_ODD"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reply);
        openWithPacks({"P1,One,d,p.png,s.png,10,,,"});
        if (std::string_view(c.section) == "BACKCARDS") {
            press("btnBackCards");
            deliver(collection("shop.getcardbacks", {"K1,Night,d,x.png,s.png,50,,,"}));
            runFrames(5);
            tapCell("K1");
        }
        sent();
        press("btnBuy");
        ASSERT_EQ(sent().size(), 1u);
        answer(c.rule, c.reply);
        EXPECT_EQ(infoText(), inDialog(c.shown));
        EXPECT_FALSE(shop->packOpening());
        EXPECT_TRUE(buyShown()) << "the same item stays chosen";
        EXPECT_EQ(gpuText("goldLabel"), "500");
        EXPECT_THAT(sent(), IsEmpty());
        openHub(*app, "VHShopEx");
        runFrames(2);
    }
}

// The wait box covers Buy from the first tap: a second tap sends nothing.
TEST_F(Shop, ADoubleTapOnBuySendsOnePurchase) {
    openWithPacks({"P1,One,d,p.png,s.png,10,,,"});
    press("btnBuy");
    auto b = shop->childByName("btnBuy");
    Rect r = b->bounds();
    tapAt({r.x + r.width / 2 + app->displacementW, r.y + r.height / 2});
    runFrames(1);
    EXPECT_THAT(sent(), ElementsAre("shop.buypack pack_code=P1"));
}

// A purchase the server never answers gives up after the reply wait: the
// wait box goes, the player is told, and Buy tries again; the late answer
// opens nothing.
TEST_F(Shop, ASilentPurchaseGivesUpAfterTheReplyWait) {
    openWithPacks({"P1,One,d,p.png,s.png,10,,,"});
    press("btnBuy");
    EXPECT_THAT(sent(), ElementsAre("shop.buypack pack_code=P1"));
    advance(kReplyWaitMs + 100);
    EXPECT_FALSE(waitText());
    EXPECT_EQ(infoText(), inDialog(app->getNlsString("MSG_CONNECTION_ERROR_LONG")));
    deliver(collection("shop.buypack", {"C1,CRE,B"}));
    runFrames(2);
    EXPECT_FALSE(shop->packOpening());
    EXPECT_TRUE(buyShown());
}

// A server code that could change the request is never sent, and a picture
// name with a folder in it is never fetched.
TEST_F(Shop, CodesAndPictureNamesFromTheServerStayPlain) {
    openWithPacks({"P&x=1,One,d,../up.png,a/b.png,10,,,"});
    press("btnBuy");
    EXPECT_THAT(sent(), IsEmpty());
    EXPECT_FALSE(waitText());
}

// The welcome step: at level 2 on the first visit since the character list
// the overlay shows, Boards and Card Backs do nothing, Packs and Buy act;
// Buy ends the step and opens that pack without buttons. A second visit
// shows nothing; Skip lifts the restriction.
TEST_F(Shop, TheWelcomeStepShowsOncePerCharacterChoice) {
    app->player().apply([&](vh::PlayerRecord& r) { r.globalPlayerLevel = 2; });
    openWithPacks({"P1,One,d,p.png,s.png,10,,,"});
    EXPECT_TRUE(classic<VHTutorialMsg>("VHTutorialMsg"));
    EXPECT_FALSE(shop->allowClicks);
    shop->btnBoardsClicked();
    shop->btnBackCardClicked();
    EXPECT_THAT(sent(), IsEmpty());
    shop->btnBuyPacksClicked();
    EXPECT_THAT(sent(), ElementsAre("shop.getpacks "));
    deliver(collection("shop.getpacks", {"P1,One,d,p.png,s.png,10,,,"}));
    runFrames(2);
    auto opening = buyPack({"C1,CRE,B"});
    EXPECT_FALSE(classic<VHTutorialMsg>("VHTutorialMsg"));
    EXPECT_TRUE(shop->allowClicks);
    ASSERT_TRUE(opening);
    runFrames(90);
    EXPECT_FALSE(opening->childByName("btnToAlbum"));
    EXPECT_TRUE(opening->childByName("btnLupa"));
    opening->btnExitClicked();
    EXPECT_TRUE(VHShopPackBuyEx::showButtons);

    openHub(*app, "VHShopEx");
    runFrames(2);
    app->player().apply([&](vh::PlayerRecord& r) { r.globalPlayerLevel = 2; });
    openWithPacks({"P1,One,d,p.png,s.png,10,,,"}, "level=2&");
    EXPECT_FALSE(classic<VHTutorialMsg>("VHTutorialMsg")) << "shown once already";
    EXPECT_TRUE(shop->allowClicks);

    VHTutorialMsg::forgetStepsShown();
    openHub(*app, "VHShopEx");
    runFrames(2);
    openWithPacks({"P1,One,d,p.png,s.png,10,,,"}, "level=2&");
    ASSERT_TRUE(classic<VHTutorialMsg>("VHTutorialMsg"));
    shop->tutorialSkipped();
    EXPECT_TRUE(shop->allowClicks);
    EXPECT_FALSE(classic<VHTutorialMsg>("VHTutorialMsg"));
    shop->btnBoardsClicked();
    EXPECT_THAT(sent(), ElementsAre("shop.getboards "));
}

// Back returns to the hub, also during the welcome step.
TEST_F(Shop, BackReturnsToTheHub) {
    app->player().apply([&](vh::PlayerRecord& r) { r.globalPlayerLevel = 2; });
    openWithPacks({"P1,One,d,p.png,s.png,10,,,"});
    press("btnExit");
    runFrames(3);
    EXPECT_TRUE(shop->isUnloaded);
    EXPECT_FALSE(classic<VHTutorialMsg>("VHTutorialMsg"));
    EXPECT_TRUE(find("VHRooms"));
}

// Dragging the carousel scrolls it, and the touch that began on an item
// chooses that item when it ends.
TEST_F(Shop, ADragThatBeganOnAnItemChoosesIt) {
    std::vector<std::string> packs;
    for (int i = 1; i <= 8; ++i)
        packs.push_back("P" + std::to_string(i) + ",N,d" + std::to_string(i) + ",p.png,s.png,1,,,");
    openWithPacks(packs);
    const float before = shop->carouselPercent();
    auto c = cell("P5");
    ASSERT_TRUE(c);
    Rect r = c->childByName("back")->bounds();
    const Point from{r.x + r.width / 2 + app->displacementW, r.y + r.height / 2};
    dragFinger(from, {from.x - 150, from.y}, 6);
    runFrames(40);
    EXPECT_GT(shop->carouselPercent(), before);
    EXPECT_TRUE(shown(c, "selected"));
    EXPECT_EQ(gpuText("descLabel"), "d5");
}

// Many frames of a shown section hold nothing more.
TEST_F(Shop, ASectionHoldsNothingMoreOverManyFrames) {
    openWithPacks({"P1,One,d,p.png,s.png,10,,,", "P2,Two,d,p.png,s.png,10,,,"});
    expectFlatOverFrames();
}

}  // namespace
}  // namespace vh::test
