/*
 * Turns what the market's forms hold into adjusted values and request texts, without keeping any
 * state. The request builders return nothing instead of a text when the card's code or id could
 * alter the request.
 */
#include "screens/trading/MarketFormRules.h"

#include <algorithm>

#include "platform/text/Utf8.h"
#include "screens/common/ScreenParts.h"
#include "screens/trading/MarketRules.h"
#include "utils/RequestText.h"

namespace vh::market {

LevelFields clampLevels(LevelFields f, int64_t playerLevel) {
    // The cap first: a from-level above the player's level follows the
    // to-level down to it instead of staying above it.
    if (f.to > playerLevel) f.to = playerLevel;
    if (f.from > f.to) f.from = f.to;
    if (f.from < 1) f.from = 1;
    // Needed when the to-level itself is below 1: a player level of 0 ends as 1 to 1.
    if (f.to < f.from) f.to = f.from;
    return f;
}

std::optional<std::string> minMaxRequest(std::string_view definition) {
    if (!isRequestToken(definition)) return std::nullopt;
    return "definition=" + std::string(definition) + "&market_code=" + kMarketCode;
}

// None stands both for everybody and for a name that is too short, so a caller cannot tell the two
// apart by the result.
std::optional<std::string> recipientOf(std::string_view typed, std::string_view everybody) {
    std::string nick = withoutRequestSeparators(typed);
    // Letters, not bytes: a name of two accented letters is two.
    if (utf8::length(nick) <= 2 || nick == everybody) return std::nullopt;
    return nick;
}

std::optional<std::string> sellRequest(std::string_view price, std::string_view cardId,
                                       const std::optional<std::string>& recipient) {
    const bool digits =
        !price.empty() && price.size() <= 10 &&
        std::all_of(price.begin(), price.end(), [](char c) { return c >= '0' && c <= '9'; });
    // The round trip through HoldStepper must give the same text, which refuses 0 (held at 1), 007
    // (read as 7) and 9999999999 (held at 2147483647).
    if (!digits || HoldStepper::fromText(price).text() != price) return std::nullopt;
    if (!isRequestToken(cardId)) return std::nullopt;
    std::string params = "price=" + std::string(price) + "&market_code=" + kMarketCode +
                         "&id=" + std::string(cardId);
    if (recipient) params += "&to_player=" + withoutRequestSeparators(*recipient);
    return params;
}

std::string pricesText(std::string text, const std::optional<std::string>& min,
                       const std::optional<std::string>& max) {
    if (!min || !max) return {};
    parts::replaceFirst(text, "%1", *min);
    parts::replaceFirst(text, "%2", *max);
    // For a text of nothing but line breaks the search gives npos, and the erase empties it.
    text.erase(0, text.find_first_not_of('\n'));
    return text;
}

}  // namespace vh::market
