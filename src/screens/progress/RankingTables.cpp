/*
 * Holds the constants that tell the player ranking from the kingdom ranking, and turns a
 * TableChoice into request text. The functions that depend on the ranking take its twin as a
 * parameter and keep no state of their own. valuesParams() and ownParams() both end in
 * seasonAndCode(), so for one choice they name the same table. The remaining functions parse the
 * server's text or prepare it for showing.
 */
#include "screens/progress/RankingTables.h"

#include <array>
#include <charconv>

#include "utils/RequestText.h"

namespace vh::progress {

namespace {

// TableChoice::code is an index into this array, so the order here decides which table a choice
// means.
constexpr std::array<RankingCode, 6> kPlayerCodes = {{
    {"GLOBAL", "GLOBAL_NAME", "POINTS", "GLOBAL_HELP", "GLOBAL_NAME", "GLOBAL_HELP", 300, 250},
    {"XP", "XP_NAME", "XP", "XP_HELP", "XP_NAME", "XP_HELP", 290, 210},
    {"CONTROL_POINTS", "CONTROL_POINTS_NAME", "CONTROL_POINTS", "CONTROL_POINTS_HELP",
     "CONTROL_POINTS_NAME", "CONTROL_POINTS_HELP", 220, 210},
    {"MATCH", "MATCH_NAME", "POINTS", "MATCH_HELP", "MATCH_NAME", "MATCH_HELP", 250, 160},
    {"GOLD", "GOLD_NAME", "GOLD", "GOLD_HELP", "GOLD_NAME", "GOLD_HELP", 200, 180},
    {"SP_DIVERSITY", "SP_DIVERSITY_NAME", "POINTS", "DIVERSITITY_HELP", "SP_DIVERSITY_NAME",
     "DIVERSITITY_HELP", 200, 190},
}};

constexpr std::array<RankingCode, 5> kKingdomCodes = {{
    {"GLOBAL", "GLOBAL_KINGDOM_NAME", "KINGDOM_GLOBAL", "GLOBAL_HELP", "GLOBAL_CLAN_NAME",
     "GLOBAL_CLAN_HELP", 300, 250},
    {"XP", "XP_KINGDOM_NAME", "KINGDOM_XP", "XP_KINGDOM_HELP", "XP_KINGDOM_NAME", "XP_KINGDOM_HELP",
     200, 180},
    {"CONTROL_POINTS", "CONTROL_POINTS_KINGDOM_NAME", "KINGDOM_CONTROL_POINTS",
     "CONTROL_POINTS_K_HELP", "CONTROL_POINTS_K_NAME", "CONTROL_POINTS_K_HELP", 300, 250},
    {"M_COUNT", "M_COUNT_KINGDOM_NAME", "KINGDOM_M_COUNT", "M_COUNT_HELP", "M_COUNT_NAME",
     "M_COUNT_HELP", 200, 180},
    {"RATIO", "RATIO_KINGDOM_NAME", "KINGDOM_RATIO", "RATIO_HELP", "RATIO_NAME", "RATIO_HELP", 250,
     160},
}};

constexpr RankingTwin kPlayers{
    .screenName = "VHTops",
    .codes = kPlayerCodes,
    .valuesRule = "top.rgetvalues",
    .ownRule = "top.rgetmypos",
    .ownKey = "player=",
    .entityKey = "PLAYER",
    .ownRowKey = "YOUR_RANK",
    .rankedKey = "RANKED_PLAYERS",
    .updatedKey = "UPDATED_EVERY5_MINUTES",
    .trimsPointZero = false,
    .rowsOpenSheet = true,
    .kingdomPrizes = false,
};

constexpr RankingTwin kKingdoms{
    .screenName = "VHTopsKingdom",
    .codes = kKingdomCodes,
    .valuesRule = "top.rgetclanvalues",
    .ownRule = "top.rgetmyclanpos",
    .ownKey = "clan_id=",
    .entityKey = "KINGDOM",
    .ownRowKey = "YOUR_KINGDOM_RANK",
    .rankedKey = "RANKED_KINGDOMS",
    .updatedKey = "UPDATED_EVERY30_MINUTES",
    .trimsPointZero = true,
    .rowsOpenSheet = false,
    .kingdomPrizes = true,
};

// All seasons are asked for as season 0, whatever season the choice holds: XP with total set and
// season 7 gives season=0&top_code=XP_T.
std::string seasonAndCode(const RankingTwin& twin, const TableChoice& choice) {
    std::string text = "season=";
    text += std::to_string(choice.total ? 0 : choice.season);
    text += "&top_code=";
    text += topCode(twin, choice);
    return text;
}

}  // namespace

const RankingTwin& playerRanking() {
    return kPlayers;
}

const RankingTwin& kingdomRanking() {
    return kKingdoms;
}

std::string topCode(const RankingTwin& twin, const TableChoice& choice) {
    // The index wraps instead of running past the table: code 5 is SP_DIVERSITY for players, but
    // with the five kingdom tables 5 % 5 = 0 gives GLOBAL.
    std::string code(twin.codes[choice.code % twin.codes.size()].code);
    if (choice.total) code += "_T";
    return code;
}

std::string valuesParams(const RankingTwin& twin, const TableChoice& choice) {
    return seasonAndCode(twin, choice);
}

std::optional<std::string> ownParams(const RankingTwin& twin, const TableChoice& choice,
                                     std::string_view own) {
    const std::string clean = withoutRequestSeparators(std::string(own));
    if (clean.empty() || !isPlainToken(clean)) return std::nullopt;
    // For the player abc, season 7 and the XP table the text becomes
    // player=abc&season=7&top_code=XP.
    std::string text(twin.ownKey);
    text += clean;
    text += "&";
    text += seasonAndCode(twin, choice);
    return text;
}

std::string shownValue(const RankingTwin& twin, const std::string& value) {
    // The size test keeps a bare ".0" from becoming an empty text. 12.0 shows as 12, while 12.5
    // and 12.00 stay as they are.
    if (twin.trimsPointZero && value.size() > 2 && value.ends_with(".0")) {
        return value.substr(0, value.size() - 2);
    }
    return value;
}

int seasonNumber(std::string_view text) {
    int n = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), n);
    // The whole text must be a number that fits an int: 7 reads 7, while an empty text, 7a, -3 or
    // an overflowing number reads 0.
    if (error != std::errc() || end != text.data() + text.size() || n < 0) return 0;
    return n;
}

std::vector<std::string> commaList(std::string_view text) {
    std::vector<std::string> out;
    if (text.empty()) return out;
    size_t at = 0;
    while (true) {
        const size_t comma = text.find(',', at);
        // Empty entries are kept, so positions hold: "a,,b" gives three entries, and a trailing
        // comma adds an empty last one.
        out.emplace_back(text.substr(at, comma == std::string_view::npos ? comma : comma - at));
        if (comma == std::string_view::npos) break;
        at = comma + 1;
    }
    return out;
}

std::string seasonDays(std::optional<std::string_view> days) {
    // A missing, unreadable or zero count comes out as 1.
    const int n = days ? seasonNumber(*days) : 0;
    return std::to_string(n < 1 ? 1 : n);
}

}  // namespace vh::progress
