#include "utils/ShortTextHash.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace vh {
namespace {

// Each length reads its bytes by other loads (one to three bytes, two
// overlapping halves, whole words and the overlapping last one), so every
// length up to three words is tried: a text that differs from another in
// any one byte, or only in its length, hashes apart, and the same text
// hashes alike wherever it stands.
TEST(ShortTextHash, EveryByteAndTheLengthCount) {
    for (size_t length = 0; length <= 24; ++length) {
        const std::string base(length, 'a');
        std::set<uint64_t> seen{shortTextHash(base)};
        for (size_t at = 0; at < length; ++at) {
            for (const char c : {'b', '\0', '\xff'}) {
                std::string changed = base;
                changed[at] = c;
                EXPECT_TRUE(seen.insert(shortTextHash(changed)).second)
                    << "length " << length << ", byte " << at;
            }
        }
        const std::string elsewhere = "xyz" + base;
        EXPECT_EQ(shortTextHash(std::string_view(elsewhere).substr(3)), shortTextHash(base));
        EXPECT_NE(shortTextHash(base), shortTextHash(base + '\0')) << "length " << length;
    }
}

// Tables take a place from the lower bits and keep the upper half beside
// it: ids that differ in one digit spread over both.
TEST(ShortTextHash, IdsInARowSpreadOverBothHalves) {
    std::set<uint32_t> lower;
    std::set<uint32_t> upper;
    std::set<uint32_t> places;
    constexpr int kIds = 4096;
    for (int n = 0; n < kIds; ++n) {
        const uint64_t h = shortTextHash("R" + std::to_string(n));
        lower.insert(static_cast<uint32_t>(h));
        upper.insert(static_cast<uint32_t>(h >> 32));
        places.insert(static_cast<uint32_t>(h & (kIds - 1)));
    }
    EXPECT_EQ(lower.size(), static_cast<size_t>(kIds));
    EXPECT_EQ(upper.size(), static_cast<size_t>(kIds));
    // Thrown at random, 4096 ids fill about 63 % of 4096 places.
    EXPECT_GT(places.size(), static_cast<size_t>(kIds) / 2);
}

}  // namespace
}  // namespace vh
