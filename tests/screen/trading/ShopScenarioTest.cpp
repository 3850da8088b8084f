#include "../hub/ScenarioReplies.h"
#include "ShopFixture.h"

namespace vh::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The shop's scenarios and the demo session as the stand-in plays them:
// every request the client writes is answered by their blocks.
class ShopScenario : public Shop {
  protected:
    std::vector<std::string> serve() {
        std::vector<std::string> all;
        for (int round = 0; round < 6; ++round) {
            const auto lines = sentRequests();
            if (lines.empty()) break;
            for (const auto& line : lines) {
                all.push_back(line);
                replies.answer(
                    line, [&](const std::string& bytes) { serverSends(bytes); },
                    [&](int64_t ms) { advance(ms); });
            }
            runFrames(3);
        }
        return all;
    }
    void enter(const char* file, const char* nick) {
        replies.load(file);
        replies.answer(std::string("rlogin nick=") + nick, [](const std::string&) {});
        app->globalPlayer = nick;
        ASSERT_TRUE(open());
        serve();
    }
    void choose(const std::string& code) {
        auto c = cell(code);
        ASSERT_TRUE(c) << code;
        if (shop->activeSection == "PACKS") {
            shop->onListItemTouch(c);
        } else {
            shop->onBoardTouch(c);
        }
    }
    // Buys the chosen item; the pack opening it opens, if any, run to its
    // deal.
    std::shared_ptr<VHShopPackBuyEx> buy() {
        press("btnBuy");
        serve();
        auto opening = shop->packOpening();
        if (opening) advance(2800);
        return opening;
    }
    ScenarioReplies replies;
};

// Six packs: the refusals for gold and for a full reserve, a pack of no
// cards, and the forest pack of five whose N3 the album refuses.
TEST_F(ShopScenario, SixPacksTheirRefusalsAndAFivePackOpened) {
    enter("shop-six-packs.txt", "Tamsin");
    EXPECT_EQ(shop->packTypes.size(), 6u);
    EXPECT_EQ(gpuText("goldLabel"), "900");
    EXPECT_FALSE(buyShown());

    const std::pair<const char*, const char*> refused[] = {
        {"P-GOLD", "VHBuyCards.ERROR_NOT_ENOUGTH_GOLD"},
        {"P-FULL", "VHBuyCards.BAG_ERROR_MAXRUNES_EXCEEDED"}};
    for (const auto& [code, key] : refused) {
        choose(code);
        EXPECT_FALSE(buy());
        EXPECT_EQ(infoText(), inDialog(app->getNlsString(key)));
        press("VHDialogInfo");
    }

    // Its pictures name folders: the placeholders stand in their place.
    choose("P-ODD");
    EXPECT_TRUE(buyShown());

    choose("P-EMPTY");
    auto empty = buy();
    ASSERT_TRUE(empty);
    EXPECT_THAT(empty->activeCards, IsEmpty());
    empty->btnExitClicked();
    serve();

    choose("P-FOREST");
    auto opening = buy();
    ASSERT_TRUE(opening);
    ASSERT_EQ(opening->activeCards.size(), 5u);
    press("btnMark");
    press("btnToAlbum");
    advance(800);
    serve();
    EXPECT_EQ(infoText(), inDialog(app->getNlsString("VHDeck.ERROR_UNIT_IS_IN_USEIN_DUELDECK")));
    EXPECT_FALSE(opening->isUnloaded) << "N3 stays";
    EXPECT_TRUE(opening->isOnScreen(*opening->activeCards[2]));
    press("VHDialogInfo");
    press("btnToReserve");
    opening->cardInstanceClicked(opening->activeCards[2]);
    press("btnToReserve");
    advance(800);
    EXPECT_TRUE(opening->isUnloaded);
    serve();
    EXPECT_EQ(gpuText("goldLabel"), "650");
}

// Boards: B12 is owned and B1 is not; B1 sells, B3 is refused for gold.
TEST_F(ShopScenario, BoardsOwnedBoughtAndRefused) {
    enter("shop-six-packs.txt", "Tamsin");
    press("btnBoards");
    serve();
    EXPECT_EQ(shop->activeSection, "BOARDS");
    EXPECT_FALSE(shown(cell("B12"), "price"));
    EXPECT_TRUE(shown(cell("B1"), "price"));
    choose("B3");
    EXPECT_FALSE(buy());
    EXPECT_EQ(infoText(), inDialog(app->getNlsString("VHBuyCards.ERROR_NOT_ENOUGTH_GOLD")));
    press("VHDialogInfo");
    choose("B1");
    EXPECT_FALSE(buy());
    EXPECT_EQ(infoText(), inDialog(app->getNlsString("ITEM_BUYED_SUCCESS")));
    EXPECT_FALSE(shown(cell("B1"), "price"));
    EXPECT_EQ(gpuText("goldLabel"), "650");
    press("VHDialogInfo");
    press("btnBackCards");
    serve();
    EXPECT_FALSE(shown(cell("moss"), "price"));
    choose("night");
    EXPECT_FALSE(buy());
    EXPECT_EQ(infoText(), inDialog(app->getNlsString("ITEM_BUYED_SUCCESS")));
}

// At level 2 the welcome step shows over the one pack, already chosen; its
// purchase opens the pack without the action buttons.
TEST_F(ShopScenario, TheWelcomeStepBuysTheOnePack) {
    app->player().apply([&](vh::PlayerRecord& r) { r.globalPlayerLevel = 2; });
    enter("shop-one-pack.txt", "Tamsin");
    EXPECT_TRUE(classic<VHTutorialMsg>("VHTutorialMsg"));
    EXPECT_TRUE(buyShown());
    auto opening = buy();
    ASSERT_TRUE(opening);
    EXPECT_EQ(opening->activeCards.size(), 2u);
    EXPECT_FALSE(opening->childByName("btnToAlbum"));
    EXPECT_FALSE(classic<VHTutorialMsg>("VHTutorialMsg"));
}

// The demo session: Wren buys the forest pack, sends its cards to the
// album, and the shop shows the gold after the purchase.
TEST_F(ShopScenario, TheDemoSessionBuysAndSendsToTheAlbum) {
    enter("demo.txt", "Wren");
    EXPECT_EQ(shop->packTypes.size(), 3u);
    EXPECT_EQ(gpuText("goldLabel"), "760");
    choose("P-FOREST");
    auto opening = buy();
    ASSERT_TRUE(opening);
    ASSERT_EQ(opening->activeCards.size(), 5u);
    press("btnMark");
    press("btnToAlbum");
    advance(800);
    const auto sent = serve();
    EXPECT_EQ(
        std::count_if(sent.begin(), sent.end(),
                      [](const std::string& l) { return l.starts_with("album.movetoalbum"); }),
        5);
    EXPECT_TRUE(opening->isUnloaded);
    EXPECT_EQ(gpuText("goldLabel"), "510");
}

}  // namespace
}  // namespace vh::test
