#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/Vorhast.h"
#include "platform/anim/AnimClock.h"
#include "screens/ScreenTable.h"
#include "screens/trading/VHMarketBuyEx.h"
#include "standin/Scenario.h"
#include "support/CardClientRig.h"
#include "support/DeviceSizes.h"

namespace vh::test {

// A collection reply of those rows, as the socket brings it (no "@#@").
inline std::string rows(const std::string& rule,
                        const std::vector<std::vector<std::string>>& table) {
    std::string text = standin::collectionMessage(rule, static_cast<int>(table.size()), table);
    return text.substr(0, text.size() - 3);
}

// The whole client on the GL device with the screens and cards of the
// build, in the world as Wren, for the market's pictures.
struct MarketPictureClient {
    MarketPictureClient(const PictureDevice& d, const char* language) : c(d.w, d.h) {
        VorhastScreenPlatform p;
        p.flags.isFash = !d.phone;
        p.flags.isAndroid = d.phone;
        p.deviceLanguage = language;
        c.loop.addClock(anim);
        p.gpuClock = anim;
        addAllScreens(p.screens);
        c.startCards(std::move(p));
        c.enterWorld();
        c.app->globalPlayer = "Wren";
    }
    // The market as the hub opens it, for a player of that level and gold.
    std::shared_ptr<VHMarketBuyEx> openMarket(int level, int gold) {
        c.app->player().apply([&](PlayerRecord& r) {
            r.globalPlayerLevel = level;
            r.globalPlayerGold = gold;
        });
        VHMarketBuyEx::minLevelFilter = std::nullopt;
        auto market = c.app->transitionToEx<VHMarketBuyEx>("VHLogin", "VHMarketBuyEx");
        run(300);
        return market;
    }
    void run(int ms) {
        for (int t = 0; t < ms; t += 33) {
            c.clock.advance(33);
            c.loop.step();
        }
    }
    void send(const std::string& m) {
        c.tcp->last()->pushData(m + "@#@");
        run(700);
    }

    CardClientRig c;
    std::shared_ptr<AnimClock> anim = std::make_shared<AnimClock>();
};

}  // namespace vh::test
