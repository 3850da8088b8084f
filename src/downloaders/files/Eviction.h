#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace vh {

// Which of the counted entries an eviction frees to come down to the limit:
// first those never re-used, then those of the lowest use counts, a whole
// count at a time, never a protected one (which still counts).
struct EvictionCandidate {
    std::string name;
    // -1: never re-used.
    int uses = -1;
    bool isProtected = false;
};

std::vector<std::string> pickEvictions(const std::vector<EvictionCandidate>& counted, size_t limit);

}  // namespace vh
