/*
 * Turns the numbered parameters of a reply into rows and works out the figures shown for them,
 * keeping no state between calls. Entries are read by counting an index up from 0, so a gap in the
 * numbering ends the list. Times stay as text in the rows and are parsed only when a percent or
 * the minutes left are asked for.
 */
#include "screens/conquest/ConquestLists.h"

#include <algorithm>

#include "api/APIPackage.h"
#include "utils/TextNumbers.h"

namespace vh::conquest {

namespace {

// A missing field becomes an empty text, so it neither ends the list nor drops the row. The name
// brings its own dot: "amount." with 2 reads "amount.2".
std::string fieldOf(const APIPackage& p, const char* name, size_t n) {
    return p.getParam(name + std::to_string(n)).value_or("");
}

}  // namespace

std::vector<ProductionEntry> productionEntries(const APIPackage& p) {
    std::vector<ProductionEntry> rows;
    for (size_t n = 0;; ++n) {
        auto from = p.getParam("from." + std::to_string(n));
        if (!from) break;
        ProductionEntry e;
        e.constructionCode = std::move(*from);
        e.amount = fieldOf(p, "amount.", n);
        e.type = fieldOf(p, "type.", n);
        if (e.type == "TYPE_RUNE") e.cardCode = p.getParam("rune_code." + std::to_string(n));
        e.totalTime = fieldOf(p, "totalTime.", n);
        e.doneTime = fieldOf(p, "doneTime.", n);
        e.landlord = p.getParam("landlord." + std::to_string(n));
        e.kingdomName = p.getParam("clanname." + std::to_string(n));
        rows.push_back(std::move(e));
    }
    return rows;
}

std::vector<LiveEvent> liveEvents(const APIPackage& p) {
    std::vector<LiveEvent> events;
    for (size_t n = 0;; ++n) {
        auto from = p.getParam("from." + std::to_string(n));
        if (!from) break;
        events.push_back({std::move(*from), fieldOf(p, "to.", n), fieldOf(p, "type.", n),
                          fieldOf(p, "totalTime.", n), fieldOf(p, "doneTime.", n)});
    }
    return events;
}

int productionPercent(const std::string& totalTime, const std::string& doneTime) {
    const int64_t total = textToIntTruncated(totalTime);
    if (total <= 0) return 0;
    const int64_t done = textToIntTruncated(doneTime);
    // Multiplying first keeps the whole-number division useful: 45 of 60 gives 4500 / 60 = 75,
    // while 90 of 60 gives 150 and is clamped to 100.
    return static_cast<int>(std::clamp<int64_t>(done * 100 / total, 0, 100));
}

int64_t siegePercent(const std::string& totalTime, const std::string& doneTime) {
    const int64_t total = textToIntTruncated(totalTime);
    // Zero is turned away as a divisor. 90 of 60 stays 150, and -30 of 60 gives -50, which becomes
    // 0.
    if (total == 0) return 0;
    const int64_t done = textToIntTruncated(doneTime);
    return std::max<int64_t>(done * 100 / total, 0);
}

int64_t minutesLeft(const std::string& totalTime, const std::string& doneTime) {
    // Not clamped: 70 done of 60 gives -10.
    return int64_t{textToIntTruncated(totalTime)} - textToIntTruncated(doneTime);
}

std::vector<size_t> productionRowsOf(const std::vector<ProductionEntry>& entries,
                                     const std::optional<std::string>& construction) {
    // Holds indexes into `entries`, so they fit only that same vector, unchanged.
    std::vector<size_t> shown;
    for (size_t i = 0; i < entries.size(); ++i) {
        if (!construction || entries[i].constructionCode == *construction) shown.push_back(i);
    }
    return shown;
}

}  // namespace vh::conquest
