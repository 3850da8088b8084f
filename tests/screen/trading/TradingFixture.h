#pragma once

#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "../hub/HubFixture.h"
#include "core/player/PlayerRecord.h"
#include "locale/VHLocale.h"
#include "screens/ScreenTable.h"
#include "screens/trading/VHMarketBuyEx.h"
#include "support/ScreenFixture.h"
#include "unit/cardtypes/FakeCardServices.h"

namespace vh::test {

// The real trading screens over a recording login and hub, for Ann on a
// desktop stage, in English. A test fixture registers, adds its cards, then
// starts the client.
class TradingFixture : public ScreenFixture {
  protected:
    // Before anything else: every screen, the login and the hub recorded.
    void registerScreens() {
        VHLocale::currentLanguage = "en";
        addAllScreens(factory);
        addRecording("VHLogin");
        addRecording("VHRooms");
    }
    // Cards by code and TYPE, each with a picture.
    void addCards(std::initializer_list<std::pair<std::string, std::string>> codesAndTypes) {
        for (const auto& [code, type] : codesAndTypes) {
            cards->add(code, {{"TYPE", type}, {"IMGNAME", "c.jpg"}});
        }
    }
    // The client on the world for Ann; with a level, also the gold and the
    // level the market's prices and ranges read.
    struct Purse {
        int gold;
        int level;
    };
    void startForAnn(std::optional<Purse> purse = Purse{500, 20}) {
        cardViews = cards;
        startClient(1024, 768);
        reachFirstContext();
        app->globalPlayer = "Ann";
        if (purse) {
            app->player().apply([&](PlayerRecord& r) {
                r.globalPlayerGold = purse->gold;
                r.globalPlayerLevel = purse->level;
            });
        }
    }
    std::vector<std::string> sent() { return ruleAndParams(requests()); }
    std::shared_ptr<VHMarketBuyEx> openMarket() {
        market = app->transitionToEx<VHMarketBuyEx>(std::nullopt, "VHMarketBuyEx");
        runFrames(1);
        return market;
    }

    std::shared_ptr<FakeCardServices> cards = std::make_shared<FakeCardServices>();
    std::shared_ptr<VHMarketBuyEx> market;
};

}  // namespace vh::test
