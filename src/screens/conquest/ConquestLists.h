#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vh {

class APIPackage;

// What the production list and the live sieges read of their replies, and
// the numbers their rows show, apart from any screen.
namespace conquest {

// One row of the production reply.
struct ProductionEntry {
    std::string constructionCode;
    std::string amount;
    std::string type;
    // Read only for a card row.
    std::optional<std::string> cardCode;
    std::string totalTime;
    std::string doneTime;
    std::optional<std::string> landlord;
    std::optional<std::string> kingdomName;
};
// The rows from 0 up to the first index without its construction.
std::vector<ProductionEntry> productionEntries(const APIPackage& p);

// One siege of the live events reply.
struct LiveEvent {
    std::string from;
    std::string to;
    std::string type;
    std::string totalTime;
    std::string doneTime;
};
// The entries from 0 up to the first index without its "from".
std::vector<LiveEvent> liveEvents(const APIPackage& p);

// How far a production period has run, 0 to 100; a period of no length
// (or a negative one) has not run at all.
int productionPercent(const std::string& totalTime, const std::string& doneTime);
// How far a siege has gone: never below 0, and past 100 when the server's
// siege overruns; 0 when its length is none.
int64_t siegePercent(const std::string& totalTime, const std::string& doneTime);
// The whole minutes left of a period.
int64_t minutesLeft(const std::string& totalTime, const std::string& doneTime);

// Which entries a list shows, in order: every one, or those of one
// construction. Pages count and start over these alone.
std::vector<size_t> productionRowsOf(const std::vector<ProductionEntry>& entries,
                                     const std::optional<std::string>& construction);

}  // namespace conquest
}  // namespace vh
