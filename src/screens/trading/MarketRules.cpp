/*
 * Holds the market's calculations and request texts as functions without shared state, plus the
 * stepper behind a held arrow. offersRequest, buyRequest and withdrawRequest put their value in as
 * it is, so pass them only what isRequestToken accepts, as the ids from offerOf and ownOfferOf do.
 * A stepper goes through press, ticks and release, and keeps its value when the hold ends.
 */
#include "screens/trading/MarketRules.h"

#include <algorithm>

#include "utils/RequestText.h"

namespace vh::market {

// Level 45 gives 35 to 45, level 5 gives 1 to 5, and level 61 gives 50 to 61.
LevelRange defaultRange(int level) {
    const int low = level > 60 ? 50 : std::max(1, level - 10);
    return {std::to_string(low), std::to_string(level)};
}

std::vector<Place> offerPlaces(float designW, float designH) {
    std::vector<Place> places;
    const float centre = designW / 2 - kPlaceW / 2;
    const float columns[] = {centre, centre + 150, centre - 150};
    for (float x : columns) {
        for (float y = 250; places.size() < 100; y += 25) {
            places.push_back({x, y});
            // Tested after the push, so even a low stage gets one row. A height of 480 gives rows
            // from 250 to 450, nine a column.
            if (y + 50 > designH - 1) break;
        }
    }
    return places;
}

std::optional<CardKind> kindOfType(double type) {
    if (type == 2) return CardKind::Power;
    if (type == 3) return CardKind::Creature;
    if (type == 4) return CardKind::Object;
    return std::nullopt;
}

int cardsPerRow(int stageW, int cardAndGap) {
    if (cardAndGap <= 0) return 1;
    // One less than fits: 800 pixels at 90 a card give 7, and 150 pixels give 1 instead of 0.
    return std::max(1, stageW / cardAndGap - 1);
}

int nextPage(int first, int pageSize, int count) {
    // On the last page the index stays: first 16, size 8 and count 24 give 16 again.
    return first + pageSize < count ? first + pageSize : first;
}

int previousPage(int first, int pageSize) {
    return std::max(0, first - pageSize);
}

bool isRequestToken(std::string_view value) {
    return withoutRequestSeparators(value) == value && isPlainToken(value);
}

std::string definitionsRequest(const LevelRange& range, bool onlyForMe) {
    const LevelRange r = onlyForMe ? LevelRange{"1", "200"} : range;
    return std::string("market_code=") + kMarketCode +
           "&min_level=" + withoutRequestSeparators(r.low) +
           "&max_level=" + withoutRequestSeparators(r.high) + (onlyForMe ? "&only_forme=1" : "");
}

std::string offersRequest(std::string_view definition, bool onlyForMe) {
    return std::string("market_code=") + kMarketCode + "&definition=" + std::string(definition) +
           (onlyForMe ? "&only_forme=1" : "");
}

std::string buyRequest(std::string_view offerId) {
    return "tobucket=1&toreserve=1&id=" + std::string(offerId);
}

std::optional<Offer> offerOf(std::string_view id, std::string_view nick, std::string_view price) {
    if (!isRequestToken(id)) return std::nullopt;
    return Offer{std::string(id), std::string(nick), std::string(price)};
}

int64_t HoldStepper::held(int64_t v) {
    return std::clamp(v, kLowest, kHighest);
}

HoldStepper HoldStepper::fromText(std::string_view text) {
    // Eighteen digits stay below the 64-bit limit, so the loop cannot overflow; the constructor
    // then holds the value in range.
    if (text.empty() || text.size() > 18) return HoldStepper{};
    int64_t v = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return HoldStepper{};
        v = v * 10 + (c - '0');
    }
    return HoldStepper{v};
}

void HoldStepper::step(int64_t by) {
    value_ = held(value_ + by * direction_);
}

void HoldStepper::press(bool up) {
    direction_ = up ? 1 : -1;
    ticks_ = 0;
    step(1);
}

void HoldStepper::tick() {
    if (!direction_) return;
    // Counted before the step is chosen: a press up from 1 gives 2, seven ticks bring it to 72 and
    // the eighth to 172.
    ++ticks_;
    step(ticks_ >= 8 ? 100 : 10);
}

void HoldStepper::release() {
    direction_ = 0;
    ticks_ = 0;
}

}  // namespace vh::market

namespace vh::market {

std::optional<OwnOffer> ownOfferOf(std::string_view id, std::string_view code,
                                   std::string_view price) {
    if (!isRequestToken(id) || !isRequestToken(code)) return std::nullopt;
    return OwnOffer{std::string(id), std::string(code), std::string(price)};
}

std::string ownOffersRequest() {
    return std::string("market_code=") + kMarketCode;
}

std::string withdrawRequest(std::string_view cardId) {
    return "id=" + std::string(cardId) + "&toalbum=1";
}

OwnOffersGrid ownOffersGrid(int popupW, int inset, int cardAndGap) {
    if (cardAndGap <= 0) return {};
    const int columns = std::max(1, (popupW - inset) / cardAndGap);
    // A pop-up of 500 with an inset of 70 and 100 a card gets 4 columns and a margin of 50.
    return {columns, (popupW - columns * cardAndGap) / 2};
}

}  // namespace vh::market
