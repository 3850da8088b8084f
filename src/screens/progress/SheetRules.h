#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vh::progress {

// A count of a statistics reply as a whole number: a missing or unreadable
// value is 0, and a huge one is held where the sums below cannot overflow.
int64_t wholeCount(const std::optional<std::string>& value);

// The duel statistics as the sheet writes and draws them.
struct DuelStats {
    int64_t wins = 0;
    int64_t defeats = 0;
    int64_t duels = 0;
    // Whole percents of the duels, 0 without duels.
    int64_t winShare = 0;
    int64_t defeatShare = 0;
    // Two decimals; "0" without duels. Without defeats the wins are
    // divided by one: a share of nothing has no finite value.
    std::string ratio = "0";
};
DuelStats duelStats(int64_t wins, int64_t losses, int64_t surrenders);

// The part of a bar's track the experience fill covers, 0 to 1: the whole
// track when the level's bounds are equal, nothing before its start.
double experienceFill(int64_t xp, int64_t begin, int64_t final);

// The part of a ranking bar the position fills, 0 to 100: the first place
// fills it, the last empties it, as does a table of no players.
double rankingFill(int64_t pos, int64_t cnt);

// The twelve ranking codes: the six of the season, then the same over all
// seasons ("_T").
const std::vector<std::string>& rankingCodes();
// Whether a code names the table over all seasons.
bool allSeasons(std::string_view code);
// The text key of a code's name: "GLOBAL_T" and "GLOBAL" both "GLOBAL_NAME".
std::string rankingNameKey(std::string_view code);

// The picture of a mission by the beginning of its code.
std::string missionIcon(std::string_view code);
// The missions completed on the web site, whose page the sheet opens.
bool socialMission(std::string_view code);
// The page of a social mission on the web site `site`, in the player's
// language; none for a code with no page or a site not configured.
std::optional<std::string> missionPage(std::string_view site, std::string_view code,
                                       std::string_view language);

// A mission row of the list reply.
struct MissionRow {
    std::string code;
    bool completed = false;
    std::string count;
    std::string target;
    std::string gold;
    std::string xp;
    // The card of the reward as the catalogue knows it: the first comma out.
    std::string card;
};
MissionRow missionRow(const std::vector<std::string>& columns);

}  // namespace vh::progress
