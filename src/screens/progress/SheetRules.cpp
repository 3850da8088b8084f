/*
 * Turns the text values of server replies into the counts, shares, text keys, picture paths and
 * page addresses that the sheet displays. The functions keep no changing state, so they may be
 * called in any order. The one link between them is the range of the numbers: duelStats multiplies
 * by 100 and relies on counts bounded as wholeCount bounds them. Rankings and missions are both
 * told apart by the text of their codes, by a suffix for the first and a prefix or whole code for
 * the second.
 */
#include "screens/progress/SheetRules.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace vh::progress {

namespace {

// Far beyond any count of the game, and far from the end of the type.
constexpr double kMaxCount = 1e12;

// A row shorter than expected reads as empty fields instead of past its end. The reference points
// into `row` or to the static string, so it must not outlive the row.
const std::string& column(const std::vector<std::string>& row, size_t i) {
    static const std::string none;
    return i < row.size() ? row[i] : none;
}

}  // namespace

int64_t wholeCount(const std::optional<std::string>& value) {
    if (!value || value->empty()) return 0;
    char* end = nullptr;
    const double read = std::strtod(value->c_str(), &end);
    // strtod also accepts "inf" and "nan", whose conversion to an integer is undefined. Text after
    // a number is ignored: "12abc" gives 12.
    if (end == value->c_str() || !std::isfinite(read)) return 0;
    return static_cast<int64_t>(std::clamp(std::trunc(read), -kMaxCount, kMaxCount));
}

DuelStats duelStats(int64_t wins, int64_t losses, int64_t surrenders) {
    DuelStats s;
    s.wins = std::max<int64_t>(wins, 0);
    s.defeats = std::max<int64_t>(losses, 0) + std::max<int64_t>(surrenders, 0);
    s.duels = s.wins + s.defeats;
    if (s.duels == 0) return s;
    // Integer division cuts both shares: 1 win and 2 defeats give 33 and 66, so they need not add
    // up to 100.
    s.winShare = s.wins * 100 / s.duels;
    s.defeatShare = s.defeats * 100 / s.duels;
    const double ratio =
        static_cast<double>(s.wins) / static_cast<double>(std::max<int64_t>(s.defeats, 1));
    char text[48];
    std::snprintf(text, sizeof text, "%.2f", ratio);
    s.ratio = text;
    return s;
}

double experienceFill(int64_t xp, int64_t begin, int64_t final) {
    // Equal bounds would divide by zero. Otherwise 150 between 100 and 300 gives 0.25.
    if (final == begin) return 1;
    const double part = static_cast<double>(xp - begin) / static_cast<double>(final - begin);
    return std::clamp(part, 0.0, 1.0);
}

double rankingFill(int64_t pos, int64_t cnt) {
    if (cnt <= 0) return 0;
    // The formula alone would give first place of four 75; second gets 50 and fourth 0.
    if (pos == 1) return 100;
    const double p = 100.0 - static_cast<double>(pos) * 100.0 / static_cast<double>(cnt);
    return std::clamp(p, 0.0, 100.0);
}

const std::vector<std::string>& rankingCodes() {
    static const std::vector<std::string> codes = [] {
        std::vector<std::string> c{"GLOBAL", "XP",   "CONTROL_POINTS",
                                   "MATCH",  "GOLD", "SP_DIVERSITY"};
        // The bound is the fixed 6 because the vector grows inside the loop.
        for (size_t i = 0; i < 6; ++i) c.push_back(c[i] + "_T");
        return c;
    }();
    return codes;
}

bool allSeasons(std::string_view code) {
    return code.size() > 2 && code.substr(code.size() - 2) == "_T";
}

std::string rankingNameKey(std::string_view code) {
    std::string key(allSeasons(code) ? code.substr(0, code.size() - 2) : code);
    key += "_NAME";
    return key;
}

std::string missionIcon(std::string_view code) {
    if (code.starts_with("QUEST-VH-KILL-") || code.starts_with("QUEST-VH-CAMPA")) {
        return "ext/q_questcombat.png";
    }
    if (code.starts_with("QUEST-VH-MATCH")) return "ext/q_questournament.png";
    if (socialMission(code)) return "ext/q_facebook.png";
    return "ext/q_questgeneric.png";
}

bool socialMission(std::string_view code) {
    return code.starts_with("QUEST-VH-FB");
}

std::optional<std::string> missionPage(std::string_view site, std::string_view code,
                                       std::string_view language) {
    std::string page;
    if (code == "QUEST-VH-FB-SHARE") {
        page = "mission_facebook_share_";
    } else if (code == "QUEST-VH-FB-LIKE") {
        page = "mission_facebook_like_";
    } else {
        return std::nullopt;
    }
    if (site.empty()) return std::nullopt;
    std::string address(site);
    if (address.back() != '/') address += '/';
    address += "jugar/missions/";
    address += page;
    address += language == "es" ? "es" : "en";
    address += ".html";
    return address;
}

MissionRow missionRow(const std::vector<std::string>& columns) {
    MissionRow m;
    m.code = column(columns, 0);
    m.completed = column(columns, 1) == "1";
    m.count = column(columns, 2);
    m.target = column(columns, 3);
    m.gold = column(columns, 4);
    m.xp = column(columns, 5);
    m.card = column(columns, 6);
    if (const auto comma = m.card.find(','); comma != std::string::npos) m.card.erase(comma, 1);
    return m;
}

}  // namespace vh::progress
