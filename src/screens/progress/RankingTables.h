#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vh::progress {

// One table of a ranking: its code on the wire, the keys of its title and
// value heading, and its help step (also the step's code) with the help's
// title, text and box size in design units.
struct RankingCode {
    std::string_view code;
    std::string_view titleKey;
    std::string_view headKey;
    std::string_view helpStep;
    std::string_view helpTitleKey;
    std::string_view helpKey;
    int msgW = 0;
    int msgH = 0;
};

// What tells the player ranking from the kingdom ranking: the same pop-up
// over other tables, rules and texts.
struct RankingTwin {
    std::string_view screenName;
    std::span<const RankingCode> codes;
    std::string_view valuesRule;
    std::string_view ownRule;
    // The own row's request names the player or the kingdom by this.
    std::string_view ownKey;
    std::string_view entityKey;
    std::string_view ownRowKey;
    std::string_view rankedKey;
    std::string_view updatedKey;
    // Kingdom values lose a trailing ".0"; players' show as received.
    bool trimsPointZero = false;
    // A player's row opens the character sheet; a kingdom's opens nothing.
    bool rowsOpenSheet = false;
    // The prizes its awards button shows: the kingdoms' or the players'.
    bool kingdomPrizes = false;
};

const RankingTwin& playerRanking();
const RankingTwin& kingdomRanking();

inline constexpr size_t kRowsPerPage = 10;

// The table asked for: a code of the twin, one season or all of them.
struct TableChoice {
    size_t code = 0;
    bool total = false;
    int season = 0;
};

// The code on the wire: the all-seasons table carries "_T".
std::string topCode(const RankingTwin& twin, const TableChoice& choice);
// "season=7&top_code=XP" (season 0 for all seasons).
std::string valuesParams(const RankingTwin& twin, const TableChoice& choice);
// The own row's request for that player or kingdom; none when there is no
// one to ask for or its name is not a plain token.
std::optional<std::string> ownParams(const RankingTwin& twin, const TableChoice& choice,
                                     std::string_view own);

// A value as the twin shows it.
std::string shownValue(const RankingTwin& twin, const std::string& value);

// A season number as the server writes it; anything else reads 0.
int seasonNumber(std::string_view text);

// The entries of a prize list, "," between them.
std::vector<std::string> commaList(std::string_view text);

// The days since the season began as the days label counts them: at
// least 1.
std::string seasonDays(std::optional<std::string_view> days);

}  // namespace vh::progress
