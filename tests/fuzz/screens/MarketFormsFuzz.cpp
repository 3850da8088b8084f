// Bytes become the server's side of a session with the market's filters
// and the sell dialog, through the real client: the first byte chooses the
// pop-up, whether the rest arrives as framed packages or as the reply
// asked for, and the player's moves (which arrows are held and how long,
// the only-for-me box, a recipient cut from the bytes). For the filters the
// first half answers the market's definitions and the second the market
// the filters opened afresh; for the sell dialog the first half answers the
// prices and the second the sale. Nothing may crash, the levels stay whole
// numbers in order under the player's level, the price stays within 1 and
// the largest price, a dialog that sells never shows Submit, and the price
// kept is plain digits.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "ScreenRun.h"
#include "core/ReplyWait.h"
#include "screens/trading/VHMarketBuyEx.h"
#include "screens/trading/VHMarketFilters.h"
#include "screens/trading/VHSellToMarket.h"

namespace {

// A whole number from 1 up to `highest`, as the steppers write them.
int64_t wholeIn(const std::string& text, int64_t highest) {
    if (text.empty() || text.size() > 10 || text[0] == '0') std::abort();
    int64_t v = 0;
    for (char c : text) {
        if (c < '0' || c > '9') std::abort();
        v = v * 10 + (c - '0');
    }
    if (v < 1 || v > highest) std::abort();
    return v;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    const uint8_t moves = data[1];
    static vh::fuzz::PlainClient shared;
    auto& c = shared.client;
    auto& app = c.app;
    auto& clock = shared.run.clock;
    const auto frame = [&] { c.frame(); };
    vh::fuzz::ScreenRun in(c, data, size, 2);
    if (!in.begin()) return 0;
    const uint8_t mode = in.mode;
    const int level = 1 + (moves % 200);
    app->globalPlayer = "Rex";
    app->player().apply([&](vh::PlayerRecord& r) { r.globalPlayerLevel = level; });
    const std::string_view first = in.part(0, 2);
    const std::string_view second = in.part(1, 2);
    // The bytes as they come, or as the rows or the answer of `rule`.
    const auto feedAs = [&](const char* rule, bool rows, std::string_view part) {
        if (!(mode & 2) || rows) return in.feedAs(mode & 2, rule, part);
        in.feedAnswer(rule, part);
    };
    // A hold of the arrow the bits choose, for as many ticks as they say.
    auto holdFor = [&](auto& dialog, auto press, auto release, int ticks) {
        (dialog.*press)();
        clock.advance(ticks * vh::VHMarketFilters::kStepMs);
        frame();
        (dialog.*release)();
    };

    if (!(mode & 1)) {
        vh::VHMarketBuyEx::onlyForMe = (mode & 4) != 0;
        auto market = app->transitionToEx<vh::VHMarketBuyEx>(std::nullopt, "VHMarketBuyEx");
        if (!market) std::abort();
        frame();
        feedAs("market.getdefinitions", true, first);
        market->btnFiltersClicked();
        auto filters = std::dynamic_pointer_cast<vh::VHMarketFilters>(
            app->getPreviousVHScreen("VHMarketFilters"));
        if (!filters) std::abort();
        using F = vh::VHMarketFilters;
        void (F::*presses[])() = {&F::arrowUpClickedDown, &F::arrowDownClickedDown,
                                  &F::arrowUpClickedDown2, &F::arrowDownClickedDown2};
        void (F::*releases[])() = {&F::arrowUpClickedUp, &F::arrowDownClickedUp,
                                   &F::arrowUpClickedUp2, &F::arrowDownClickedUp2};
        for (int m = 0; m < 3; ++m) {
            const int arrow = (mode >> (2 + 2 * m)) & 3;
            holdFor(*filters, presses[arrow], releases[arrow], (moves >> (2 * m)) & 15);
            const int64_t from = wholeIn(filters->fromLevel(), level);
            const int64_t to = wholeIn(filters->toLevel(), level);
            if (from > to) std::abort();
        }
        if (moves & 128) filters->muteMusicButtonClicked();
        (mode & 128) ? filters->btnCancelClicked() : filters->btnSubmitClicked();
        if (!filters->isUnloaded) std::abort();
        for (int i = 0; i < 4; ++i) frame();
        feedAs("market.getdefinitions", true, second);
    } else {
        auto market = app->transitionToEx<vh::VHMarketBuyEx>(std::nullopt, "VHMarketBuyEx");
        if (!market) std::abort();
        frame();
        auto sell = std::dynamic_pointer_cast<vh::VHSellToMarket>(vh::openSellToMarket(
            *app, *market, {"W-101", "CRE-WOLF"}, {[](const std::string&) {}, [] {}}));
        if (!sell) std::abort();
        feedAs("market.getcardminmax", false, first);
        using S = vh::VHSellToMarket;
        holdFor(*sell, (mode & 4) ? &S::arrowDownClickedDown : &S::arrowUpClickedDown,
                &S::arrowUpClickedUp, moves & 31);
        wholeIn(sell->priceText(), vh::market::HoldStepper::kHighest);
        sell->typeRecipient(std::string(first.substr(0, (mode >> 3) & 15)));
        sell->btnSubmitClicked();
        if (sell->selling()) {
            auto submit = sell->childByName("btnSubmit");
            if (submit && submit->visible()) std::abort();
        }
        feedAs("market.sellrune", false, second);
        if (!sell->isUnloaded && sell->selling()) {
            auto submit = sell->childByName("btnSubmit");
            if (submit && submit->visible()) std::abort();
        }
        wholeIn(*vh::VHSellToMarket::lastPrice, vh::market::HoldStepper::kHighest);
    }
    clock.advance(vh::kReplyWaitMs + 1);
    frame();
    app->unloadAllScreens();
    return 0;
}
