#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vh::market {

// The two level fields of the market's filters after a change: the from-level
// never above the to-level (it stops there when raised, and follows the
// to-level down), the to-level never above the player's level, and the
// from-level never below 1.
struct LevelFields {
    int64_t from = 1;
    int64_t to = 1;
};
LevelFields clampLevels(LevelFields fields, int64_t playerLevel);

// The current lowest and highest asking prices of a definition; none when
// the code could change the request.
std::optional<std::string> minMaxRequest(std::string_view definition);

// Who alone may buy the card offered: the text typed or picked without its
// separators, or none (everybody) when that leaves fewer than three
// characters or is the word for everybody.
std::optional<std::string> recipientOf(std::string_view typed, std::string_view everybody);

// The offer of one copy; none when the price is not a whole number from 1
// up, or the card id could change the request.
std::optional<std::string> sellRequest(std::string_view price, std::string_view cardId,
                                       const std::optional<std::string>& recipient);

// The prices text with the reply's lowest and highest price, without the
// blank lines the text begins with; empty until both are known.
std::string pricesText(std::string text, const std::optional<std::string>& min,
                       const std::optional<std::string>& max);

}  // namespace vh::market
