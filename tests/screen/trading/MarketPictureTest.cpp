#include <gtest/gtest.h>

#include "core/Vorhast.h"
#include "platform/anim/AnimClock.h"
#include "screens/ScreenTable.h"
#include "screens/trading/VHMarketBuyEx.h"
#include "standin/Scenario.h"
#include "support/CardClientRig.h"
#include "support/DeviceSizes.h"

namespace vh {
namespace {

std::string rows(const std::string& rule, const std::vector<std::vector<std::string>>& table) {
    std::string text = standin::collectionMessage(rule, static_cast<int>(table.size()), table);
    return text.substr(0, text.size() - 3);
}

// The market with a page of cards and six offers of the third, at a
// phone's and a desktop's size in both languages; saved to be looked at.
TEST(MarketPicture, TheGridWithSixOffers) {
    test::forEachPicture([&](const auto& d, const char* language, const std::string& suffix) {
        test::CardClientRig c(d.w, d.h);
        VorhastScreenPlatform p;
        p.flags.isFash = !d.phone;
        p.flags.isAndroid = d.phone;
        p.deviceLanguage = language;
        auto anim = std::make_shared<AnimClock>();
        c.loop.addClock(anim);
        p.gpuClock = anim;
        addAllScreens(p.screens);
        c.startCards(std::move(p));
        c.enterWorld();
        ASSERT_TRUE(c.gl.ok()) << SDL_GetError();
        c.app->globalPlayer = "Wren";
        c.app->player().apply([&](PlayerRecord& r) {
            r.globalPlayerLevel = 4;
            r.globalPlayerGold = 760;
        });
        VHMarketBuyEx::minLevelFilter = std::nullopt;
        auto market = c.app->transitionToEx<VHMarketBuyEx>("VHLogin", "VHMarketBuyEx");
        ASSERT_TRUE(market);
        const auto run = [&](int ms) {
            for (int t = 0; t < ms; t += 33) {
                c.clock.advance(33);
                c.loop.step();
            }
        };
        const auto send = [&](const std::string& m) {
            c.tcp->last()->pushData(m + "@#@");
            run(700);
        };
        run(300);
        send(rows("market.getdefinitions", {{"CRE-WOLF"},
                                            {"POW-SPARKBOLT"},
                                            {"CRE-EMBERDRAKE"},
                                            {"OBJ-FROSTLANTERN"},
                                            {"CRE-GREYWOLF"},
                                            {"POW-STONESKIN"},
                                            {"OBJ-IRONTOTEM"}}));
        send(rows("market.getcardsbycost", {{"MO1", "Brannoc", "40"},
                                            {"MO2", "Ysolde", "55"},
                                            {"MO3", "Pip", "90"},
                                            {"MO4", "Aldhelm of the Long Marches", "120"},
                                            {"MO5", "Cy", "2147483647"},
                                            {"MO6", "Dunmore", "7"}}));
        run(1000);
        c.draw("market_grid" + suffix);
        market.reset();
    });
}

}  // namespace
}  // namespace vh
