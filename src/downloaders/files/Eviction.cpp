/*
 * Works out which entry names to free and leaves the freeing to its caller; protected entries can
 * keep the count above the limit.
 */
#include "downloaders/files/Eviction.h"

#include <algorithm>
#include <set>

namespace vh {

std::vector<std::string> pickEvictions(const std::vector<EvictionCandidate>& counted,
                                       size_t limit) {
    std::vector<std::string> out;
    size_t left = counted.size();
    if (left <= limit) return out;
    std::vector<bool> freed(counted.size(), false);
    auto freeWhere = [&](auto&& pick) {
        for (size_t i = 0; i < counted.size() && left > limit; ++i) {
            if (freed[i] || counted[i].isProtected || !pick(counted[i])) continue;
            freed[i] = true;
            out.push_back(counted[i].name);
            --left;
        }
    };
    // With uses 3, 0, -1, 0, none protected, and limit 2, this pass frees the third entry and the
    // loop below the second, then stops with two left.
    freeWhere([](const EvictionCandidate& c) { return c.uses < 0; });
    std::set<int> counts;
    for (const auto& c : counted)
        if (c.uses >= 0) counts.insert(c.uses);
    for (int n : counts) {
        if (left <= limit) break;
        freeWhere([n](const EvictionCandidate& c) { return c.uses == n; });
    }
    return out;
}

}  // namespace vh
