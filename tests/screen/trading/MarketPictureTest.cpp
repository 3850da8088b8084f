#include <gtest/gtest.h>

#include "MarketPictureClient.h"

namespace vh {
namespace {

// The market with a page of cards and six offers of the third, at a
// phone's and a desktop's size in both languages; saved to be looked at.
TEST(MarketPicture, TheGridWithSixOffers) {
    test::forEachPicture([&](const auto& d, const char* language, const std::string& suffix) {
        test::MarketPictureClient m(d, language);
        ASSERT_TRUE(m.c.gl.ok()) << SDL_GetError();
        auto market = m.openMarket(4, 760);
        ASSERT_TRUE(market);
        const auto send = [&](const std::string& text) { m.send(text); };
        using test::rows;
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
        m.run(1000);
        m.c.draw("market_grid" + suffix);
        // The ember drake, selected already, grown by a second tap beside
        // its information.
        market->cardTouched(market->shownCard(2));
        market->cardTouched(market->shownCard(2));
        m.run(1000);
        ASSERT_TRUE(market->isInZoomMode);
        m.c.draw("market_zoom" + suffix);
        market.reset();
    });
}

}  // namespace
}  // namespace vh
