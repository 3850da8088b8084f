#include "screens/trading/TradingScreens.h"

#include "core/ScreenFactory.h"
#include "core/Vorhast.h"
#include "screens/trading/VHInMarketEx.h"
#include "screens/trading/VHMarketBuyEx.h"
#include "screens/trading/VHMarketFilters.h"
#include "screens/trading/VHSellToMarket.h"
#include "screens/trading/VHShopEx.h"
#include "screens/trading/VHShopPackBuyEx.h"

namespace vh {

namespace {

// The shop opens at once over what is shown (the hub leaves itself for it,
// which places it only with the next context).
void openShop(Vorhast& app, ScreenBase&, const std::string&) {
    app.transitionToEx(std::nullopt, "VHShopEx");
}

// The pack opening over a shop that has just bought a pack of two cards,
// as a purchase opens it; where the client builds no shop, alone, a pack
// of nothing.
void openBoughtPack(Vorhast& app, ScreenBase&, const std::string&) {
    auto shop = app.transitionToEx<VHShopEx>(std::nullopt, "VHShopEx");
    if (!shop) {
        if (auto alone = app.transitionToEx<VHShopPackBuyEx>(std::nullopt, "VHShopPackBuyEx")) {
            alone->showPack();
        }
        return;
    }
    shop->lastPackClickedString = "PCK-TEST,pack_item.png,pack_seal.png,100,,,";
    shop->lastPkgRcv = APIPackage(
        "col,shop.buypack,0,0,0,0,2@@@0,0,0,0,0,0,\"C1\",\"CRE-TEST\",\"B1\"@@@"
        "0,0,0,0,0,0,\"C2\",\"POW-TEST\",\"B1\"@@@");
    openPackOpening(app, shop);
}

// The market as the hub opens it.
void openMarket(Vorhast& app, ScreenBase&, const std::string&) {
    app.transitionToEx(std::nullopt, "VHMarketBuyEx");
}

// The filters over the market they filter.
void openMarketFilters(Vorhast& app, ScreenBase&, const std::string&) {
    auto market = app.transitionToEx<VHMarketBuyEx>(std::nullopt, "VHMarketBuyEx");
    if (market) {
        market->btnFiltersClicked();
    } else {
        app.transitionTo(std::nullopt, "VHMarketFilters");
    }
}

// The sell dialog as the album opens it for a zoomed card, over what
// stands.
void openSellDialog(Vorhast& app, ScreenBase& opener, const std::string&) {
    openSellToMarket(app, opener, {"W-101", "CRE-WOLF"}, {});
}

// The own offers over an album, as its On Sale button opens them; alone
// where the client builds no album.
void openOwnOffersList(Vorhast& app, ScreenBase&, const std::string&) {
    auto album = app.transitionToEx(std::nullopt, "VHAlbumEx");
    if (!album || !openOwnOffers(app, *album, {})) app.transitionToEx(std::nullopt, "VHInMarketEx");
}

}  // namespace

void addTradingScreens(ScreenFactory& factory) {
    factory.addGpu<VHShopEx>("VHShopEx", openShop);
    factory.addGpu<VHShopPackBuyEx>("VHShopPackBuyEx", openBoughtPack);
    factory.addGpu<VHMarketBuyEx>("VHMarketBuyEx", openMarket);
    factory.addClassic<VHMarketFilters>("VHMarketFilters", openMarketFilters);
    factory.addClassic<VHSellToMarket>("VHSellToMarket", openSellDialog);
    factory.addGpu<VHInMarketEx>("VHInMarketEx", openOwnOffersList);
}

}  // namespace vh
