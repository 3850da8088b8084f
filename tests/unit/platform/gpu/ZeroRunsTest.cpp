/*
 * Packs byte strings with withoutZeroRuns(), unpacks them with withZeroRuns() and expects the same
 * bytes back, then damages packed records and expects no result at all.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "platform/gpu/ZeroRuns.h"

namespace vh {
namespace {

// Each pair is a count and then a value: {{5, 1}, {15, 0}} is five ones followed by fifteen zeros.
std::vector<uint8_t> bytesOf(std::initializer_list<std::pair<int, uint8_t>> spans) {
    std::vector<uint8_t> out;
    for (auto [n, b] : spans) out.insert(out.end(), static_cast<size_t>(n), b);
    return out;
}

// Whatever the bytes, they come back as they were; only runs long enough to
// pay for their record are left out.
TEST(ZeroRuns, BytesComeBackAsTheyWere) {
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        // False makes no claim about the records; such cases check only the size and the round
        // trip.
        bool shrinks;
    } cases[] = {
        {"nothing", {}, false},
        {"no zeros", bytesOf({{40, 7}}), false},
        {"only zeros", bytesOf({{4096, 0}}), true},
        {"short runs stay literal", bytesOf({{5, 1}, {15, 0}, {5, 2}, {3, 0}, {5, 3}}), false},
        {"runs at both ends", bytesOf({{300, 0}, {3, 9}, {300, 0}}), true},
        {"a glyph's rows", bytesOf({{500, 0}, {9, 200}, {500, 0}, {9, 255}, {1, 0}, {2, 8}}), true},
        {"a run just long enough", bytesOf({{1, 5}, {16, 0}, {1, 5}}), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ZeroRuns runs = withoutZeroRuns(c.bytes);
        EXPECT_EQ(runs.size, c.bytes.size());
        const auto back = withZeroRuns(runs);
        ASSERT_TRUE(back);
        EXPECT_EQ(*back, c.bytes);
        if (c.shrinks) {
            EXPECT_LT(runs.records.size() * 4, c.bytes.size());
        }
    }
}

// Records that do not add up to the size they claim give nothing, never
// bytes past their end.
TEST(ZeroRuns, DamagedRecordsGiveNothing) {
    // Claims 204 bytes and ends in zeros, so both a lost tail and a size off by one have to be
    // noticed.
    const ZeroRuns good = withoutZeroRuns(bytesOf({{100, 0}, {4, 3}, {100, 0}}));
    // Each change works on its own copy, so one kind of damage cannot hide another.
    auto damaged = [&](auto change) {
        ZeroRuns r = good;
        change(r);
        return withZeroRuns(r);
    };
    EXPECT_FALSE(damaged([](ZeroRuns& r) { r.records.pop_back(); }));
    EXPECT_FALSE(damaged([](ZeroRuns& r) { r.records.resize(5); }));
    EXPECT_FALSE(damaged([](ZeroRuns& r) { r.size -= 1; }));
    EXPECT_FALSE(damaged([](ZeroRuns& r) { r.size += 1; }));
    EXPECT_FALSE(damaged([](ZeroRuns& r) {
        const uint32_t huge = 0xFFFFFFFFu;
        std::memcpy(r.records.data(), &huge, sizeof huge);
    }));
    EXPECT_FALSE(damaged([](ZeroRuns& r) {
        // Added to 100 in 32 bits this wraps to 84, which would seem to fit in 204 bytes; the sum
        // has to be checked without wrapping.
        const uint32_t huge = 0xFFFFFFF0u;
        std::memcpy(r.records.data() + 4, &huge, sizeof huge);
    }));
}

}  // namespace
}  // namespace vh
