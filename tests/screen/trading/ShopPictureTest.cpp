/*
 * Drives the whole client through the shop with scripted server messages and draws three screens
 * for each device size and language. One helper builds a list message, another delivers it and
 * lets time pass, and the rig's clock and the loop move together. The order matters: the player's
 * information comes first, then each list after the button that opens its section. Few things are
 * asserted, since the result is the pictures.
 */
#include <gtest/gtest.h>

#include "core/Vorhast.h"
#include "platform/anim/AnimClock.h"
#include "platform/gpu/GpuItemList.h"
#include "screens/ScreenTable.h"
#include "screens/trading/VHShopEx.h"
#include "screens/trading/VHShopPackBuyEx.h"
#include "standin/Scenario.h"
#include "support/CardClientRig.h"
#include "support/DeviceSizes.h"

namespace vh {
namespace {

// A collection of rows, each a text of columns joined by commas, without
// its closing separator (send adds one).
std::string rows(const std::string& rule, const std::vector<std::string>& rs) {
    std::vector<std::vector<std::string>> table;
    for (const auto& r : rs) {
        std::vector<std::string> columns;
        size_t at = 0;
        // Each comma splits, so a comma inside a text has to be written "<coma>". A pack row
        // ending in "250,,," gets three empty columns after the price, nine in all.
        for (size_t comma; (comma = r.find(',', at)) != std::string::npos; at = comma + 1) {
            columns.push_back(r.substr(at, comma - at));
        }
        columns.push_back(r.substr(at));
        table.push_back(std::move(columns));
    }
    std::string text = standin::collectionMessage(rule, static_cast<int>(table.size()), table);
    // The three characters cut off are the "@#@" that send, or the direct pushData in the test,
    // appends again.
    return text.substr(0, text.size() - 3);
}

// The whole client with its media and card views, in the world as Wren
// with 760 gold, its animations on the GPU clock.
struct ShopClient : test::CardClientRig {
    ShopClient(const test::PictureDevice& d, const char* language) : CardClientRig(d.w, d.h) {
        VorhastScreenPlatform p;
        p.flags.isFash = !d.phone;
        p.flags.isAndroid = d.phone;
        p.deviceLanguage = language;
        loop.addClock(anim);
        p.gpuClock = anim;
        addAllScreens(p.screens);
        // p is moved away here, so its flags, clock and screens have to be set before.
        startCards(std::move(p));
        enterWorld();
        app->globalPlayer = "Wren";
        app->player().apply([&](PlayerRecord& r) { r.globalPlayerLevel = 4; });
        shop = app->transitionToEx<VHShopEx>("VHLogin", "VHShopEx");
        run(300);
        // This answer makes B12 an owned board, which the boards picture relies on.
        send(
            "rc,player.getplayerinfo,0,0,\"rc=true&nick=Wren&gold=760&boards=DEFAULT,B12&"
            "cardbacks=DEFAULT,moss&\"");
    }
    ~ShopClient() { shop.reset(); }
    void run(int ms) {
        // Rounds up to whole steps of 33 ms: run(300) makes 10 steps and passes 330 ms.
        for (int t = 0; t < ms; t += 33) {
            clock.advance(33);
            loop.step();
        }
    }
    void send(const std::string& message) {
        tcp->last()->pushData(message + "@#@");
        run(700);
    }
    std::shared_ptr<AnimClock> anim = std::make_shared<AnimClock>();
    std::shared_ptr<VHShopEx> shop;
};

// The boards with an owned one chosen, a pack mid-reveal (1.3 s) and a pack
// of five dealt (2.7 s), at a phone's and a desktop's size in both
// languages; saved to be looked at.
TEST(ShopPicture, TheBoardsTheRevealAndTheDeal) {
    test::forEachPicture([&](const auto& d, const char* language, const std::string& suffix) {
        ShopClient c(d, language);
        ASSERT_TRUE(c.gl.ok()) << SDL_GetError();
        ASSERT_TRUE(c.shop);
        c.send(rows("shop.getpacks",
                    {"P-FOREST,Forest<br>Pack,Five cards of the woods<coma> one of them rare.,"
                     "shop_pack_forest.png,shop_seal.png,250,,,"}));
        c.shop->btnBoardsClicked();
        c.send(rows(
            "shop.getboards",
            {"B1,Moss<br>Board,The green table of the moss woods.,x,shop_seal_gold.png,250,,,",
             "B12,Ember<br>Board,The red table of the ember peaks.,x,shop_seal_gold.png,300,,,",
             "B3,Plain<br>Board,The old stone table.,x,shop_seal_gold.png,400,,,"}));
        for (const auto& cell : c.shop->list->items()) {
            if (cell->name() == "B12") c.shop->onBoardTouch(cell);
        }
        c.run(300);
        c.draw("shop_boards" + suffix);

        c.shop->btnBuyPacksClicked();
        c.send(rows("shop.getpacks",
                    {"P-FOREST,Forest<br>Pack,Five cards of the woods<coma> one of them rare.,"
                     "shop_pack_forest.png,shop_seal.png,250,,,"}));
        // A list of one pack is chosen without a touch, so Buy has its item at once.
        c.shop->btnBuyPackClicked();
        // Pushed without send, whose 700 ms would upset the timing of the reveal counted below.
        c.tcp->last()->pushData(
            rows("shop.buypack",
                 {"W1,CRE-WOLF,RB7", "W2,POW-SPARKBOLT,RB7", "W3,OBJ-FROSTLANTERN,RB7",
                  "W4,CRE-GREYWOLF,RB7", "W5,CRE-EMBERDRAKE,RB7"}) +
            "@#@");
        c.run(33);
        ASSERT_TRUE(c.shop->packOpening());
        // With the single step before it this makes 41 steps, 1353 ms: the pack has reached the
        // middle and the cards, due at 2.0 s, are not out yet.
        c.run(1300);
        c.draw("shop_reveal" + suffix);
        // 43 more steps bring the total to 2772 ms, just past the 2.7 s at which the cards stand
        // in their places.
        c.run(1400);
        EXPECT_EQ(c.shop->packOpening()->activeCards.size(), 5u);
        c.run(400);
        c.draw("shop_dealt" + suffix);
    });
}

}  // namespace
}  // namespace vh
