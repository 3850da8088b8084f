// Bytes become the server's side of a visit to the market or to the own
// offers, through the real client: the first byte chooses the screen,
// whether each half arrives as the server framed it or as the rows of the
// reply the screen asked for, and what the player taps; the first half
// answers the screen's list, the second the offers, the purchase or the
// withdrawal. Nothing may crash, no view stands for a row whose code or id
// could change a request, each own offer keeps its price beside it, and
// the own offers end when closed.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "ScreenRun.h"
#include "core/ReplyWait.h"
#include "core/cardtypes/CardViewServices.h"
#include "core/cardtypes/VHCardInstanceEx.h"
#include "platform/anim/AnimClock.h"
#include "screens/trading/MarketRules.h"
#include "screens/trading/VHInMarketEx.h"
#include "screens/trading/VHMarketBuyEx.h"

namespace {

// The cards the market's scenarios name, and one of no kind.
const vh::CardTable& catalogue() {
    static const vh::CardTable table = [] {
        vh::CardTable t;
        for (const auto& [code, type] : {std::pair{"CRE-WOLF", "3"},
                                         {"POW-SPARKBOLT", "2"},
                                         {"CRE-EMBERDRAKE", "3"},
                                         {"OBJ-FROSTLANTERN", "4"},
                                         {"CRE-GREYWOLF", "3"},
                                         {"POW-STONESKIN", "2"},
                                         {"OBJ-IRONTOTEM", "4"},
                                         {"ODD", "7"}}) {
            t[code] = std::make_shared<const vh::CardDefinition>(vh::CardDefinition::Items{
                {"DEFINITION_CODE", code}, {"TYPE", type}, {"LEVEL", "4"}});
        }
        return t;
    }();
    return table;
}

// The client, built once, its GPU animations on a clock of the loop.
struct MarketClient {
    static vh::VorhastScreenPlatform platform(vh::fuzz::ClientLoop& run,
                                              const std::shared_ptr<vh::AnimClock>& anim) {
        vh::VorhastScreenPlatform p;
        p.cardViews = vh::fuzz::cardViewsOn(catalogue());
        run.loop.addClock(anim);
        p.gpuClock = anim;
        return p;
    }
    vh::fuzz::ClientLoop run;
    std::shared_ptr<vh::AnimClock> anim = std::make_shared<vh::AnimClock>();
    vh::fuzz::SharedClient client{run, platform(run, anim)};
};

void expectSafeMarket(const vh::VHMarketBuyEx& m) {
    for (const auto& row : m.definitions) {
        if (!vh::market::isRequestToken(row.code)) std::abort();
    }
    for (const auto& c : m.pageCards()) {
        if (!c || !vh::market::isRequestToken(c->definitionCode.value_or(""))) std::abort();
    }
    for (size_t i = 0; i < m.buyNick.size() && i < m.offerIds.size(); ++i) {
        if (!vh::market::isRequestToken(m.offerIds[i])) std::abort();
    }
}

void expectSafeOffers(const vh::VHInMarketEx& o) {
    for (const auto& c : o.zoomedCards) {
        const std::string id = c ? c->objectId.value_or("") : "";
        if (!vh::market::isRequestToken(id) || !o.childByName(id + "goldtxt")) std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    static MarketClient shared;
    auto& c = shared.client;
    auto& app = c.app;
    const auto frames = [&](int n) {
        for (int i = 0; i < n; ++i) c.frame();
    };
    vh::fuzz::ScreenRun in(c, data, size);
    if (!in.begin()) return 0;
    const uint8_t mode = in.mode;
    app->player().apply([&](vh::PlayerRecord& r) { r.globalPlayerLevel = (mode & 128) ? 61 : 5; });
    vh::VHMarketBuyEx::onlyForMe = (mode & 64) != 0;
    const std::string_view first = in.part(0, 2);
    const std::string_view second = in.part(1, 2);
    const auto feed = [&](std::string_view part) { in.feed(part); };
    const auto feedAs = [&](bool asRows, const char* rule, std::string_view part) {
        in.feedAs(asRows, rule, part);
    };

    if ((mode & 1) == 0) {
        auto market = app->transitionToEx<vh::VHMarketBuyEx>(std::nullopt, "VHMarketBuyEx");
        if (!market) std::abort();
        frames(2);
        feedAs(mode & 2, "market.getdefinitions", first);
        if (market->isUnloaded) return 0;
        expectSafeMarket(*market);
        if (!market->definitions.empty()) {
            const auto page = market->pageCards();
            const auto card = page.empty() ? nullptr : page[(mode >> 3) % page.size()];
            market->cardTouched(card);
            if (mode & 8) market->cardTouched(card);
            frames(mode & 16 ? 3 : 20);
            market->arrowRightClicked();
            market->filterClicked((mode >> 4) % 3);
            market->zoomOutCard();
            frames(20);
            market->btnLupaClicked();
        }
        feedAs(mode & 4, "market.getcardsbycost", second);
        expectSafeMarket(*market);
        market->offerPressed(0);
        market->dialogOptionClosed(true);
        feed(second);
        if (!market->isUnloaded) expectSafeMarket(*market);
        if (mode & 32) market->btnBackClicked();
    } else {
        auto list = app->transitionToEx<vh::VHInMarketEx>(std::nullopt, "VHInMarketEx");
        if (!list) std::abort();
        frames(2);
        feedAs(mode & 2, "market.getplayerrunes", first);
        if (list->isUnloaded) return 0;
        expectSafeOffers(*list);
        for (size_t i = 0; i < 2 && i < list->zoomedCards.size(); ++i) {
            const auto card = list->zoomedCards[(i + (mode >> 3)) % list->zoomedCards.size()];
            list->zoomCard(card);
            frames(mode & 16 ? 3 : 20);
            list->btnStopSellClicked();
            if (mode & 8) {
                list->setLastCardClicked(list->lastZoomedCard);
                list->zoomOutCard();
                frames(mode & 16 ? 3 : 20);
            }
        }
        feedAs(mode & 4, "market.unsellrune", second);
        frames(20);
        expectSafeOffers(*list);
        list->btnCloseClicked();
        if (!list->isUnloaded) std::abort();
    }
    c.frame(vh::kReplyWaitMs + 1);
    app->unloadAllScreens();
    return 0;
}
