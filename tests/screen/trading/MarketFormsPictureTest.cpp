#include <gtest/gtest.h>

#include "MarketPictureClient.h"
#include "platform/gpu/GpuImage.h"
#include "screens/common/GpuParts.h"
#include "screens/trading/VHMarketFilters.h"
#include "screens/trading/VHSellToMarket.h"
#include "support/TextsFit.h"

namespace vh {
namespace {

// The filters over the market with Wren's cards, only-for-me ticked, and
// the sell dialog over the dimmed market with the card's prices and a
// recipient typed, at a phone's and a desktop's size in both languages;
// saved to be looked at.
TEST(MarketFormsPicture, TheFiltersAndTheSellDialog) {
    test::forEachPicture([&](const auto& d, const char* language, const std::string& suffix) {
        test::MarketPictureClient m(d, language);
        auto& c = m.c;
        ASSERT_TRUE(c.gl.ok()) << SDL_GetError();
        auto market = m.openMarket(40, 760);
        ASSERT_TRUE(market);
        const float ratio = c.app->rescaleRatio;
        const auto run = [&](int ms) { m.run(ms); };
        const auto send = [&](const std::string& text) { m.send(text); };
        using test::rows;
        send(rows("market.getdefinitions", {{"CRE-WOLF"},
                                            {"POW-SPARKBOLT"},
                                            {"CRE-EMBERDRAKE"},
                                            {"OBJ-FROSTLANTERN"},
                                            {"CRE-GREYWOLF"}}));
        send(rows("market.getcardsbycost", {{"MO1", "Brannoc", "40"}, {"MO2", "Ysolde", "55"}}));

        market->btnFiltersClicked();
        auto filters = std::dynamic_pointer_cast<VHMarketFilters>(
            c.app->getPreviousVHScreen("VHMarketFilters"));
        ASSERT_TRUE(filters);
        filters->muteMusicButtonClicked();
        filters->arrowDownClickedDown2();
        filters->arrowDownClickedUp2();
        run(500);
        test::expectTextsFit(*filters, ratio);
        c.draw("market_filters" + suffix);
        filters->btnCancelClicked();
        run(100);

        // As the album lies under it: dimmed.
        if (auto cover = parts::gpuPackagedImage(*c.app, "backDisabled")) {
            cover->setName("backDisableSub");
            cover->setWidth(c.app->stageW);
            cover->setHeight(c.app->stageH);
            market->addChild(cover);
        }
        auto sell = std::dynamic_pointer_cast<VHSellToMarket>(
            openSellToMarket(*c.app, *market, {"W-101", "CRE-WOLF"}, {}));
        ASSERT_TRUE(sell);
        send("rc,market.getcardminmax,0,0,\"rc=true&min=8&max=2147483647&\"");
        sell->arrowUpClickedDown();
        run(1600);
        sell->arrowUpClickedUp();
        sell->typeRecipient("Tordek");
        run(300);
        test::expectTextsFit(*sell, ratio);
        c.draw("market_sell" + suffix);
        sell->btnCancelClicked();
        market.reset();
    });
}

}  // namespace
}  // namespace vh
