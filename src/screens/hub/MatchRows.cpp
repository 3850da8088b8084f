/*
 * Gathers tournament rows from several replies without repeats, and turns the server's text and
 * times into bounded numbers for display.
 */
#include "screens/hub/MatchRows.h"

#include <algorithm>
#include <charconv>
#include <limits>

namespace vh::matches {

void MatchList::merge(const std::vector<MatchRow>& reply, bool historical) {
    for (const MatchRow& row : reply) {
        const std::string& state = duels::column(row, kState);
        // Skipped before its id is recorded, so a later current reply can still add the same
        // tournament.
        if (historical && (state == kOpen || state == kStarted)) continue;
        if (!ids_.insert(duels::column(row, kId)).second) continue;
        rows_.push_back(row);
    }
}

void MatchList::clear() {
    rows_.clear();
    ids_.clear();
}

int numberOf(std::string_view text) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    // from_chars takes a minus sign but no plus sign.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    double value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    (void)end;
    if (ec == std::errc::result_out_of_range) {
        return text.starts_with('-') ? std::numeric_limits<int>::min()
                                     : std::numeric_limits<int>::max();
    }
    // A value that differs from itself is NaN, which from_chars can read from text.
    if (ec != std::errc() || value != value) return 0;
    constexpr double lo = std::numeric_limits<int>::min();
    constexpr double hi = std::numeric_limits<int>::max();
    // Clamped before the cast, which is undefined beyond int: "12.9" gives 12 and "3e9" gives
    // 2147483647.
    return static_cast<int>(std::clamp(value, lo, hi));
}

int minutesLeft(int timeToStart, int64_t stampMs, int64_t nowMs) {
    // A clock behind the stamp counts as no time gone. With 10 minutes to wait, 150000 ms take off
    // 2 and leave 8.
    const int64_t gone = std::max<int64_t>(0, nowMs - stampMs) / 60000;
    return static_cast<int>(std::max<int64_t>(1, int64_t{timeToStart} - gone));
}

float lifeBarWidth(std::string_view percent) {
    // Worked out in a wider type: a pushed percentage near the int limit
    // must not wrap to a negative width.
    const int64_t p = numberOf(percent);
    return p > 0 ? static_cast<float>(static_cast<double>(p) * 40.0 / 100.0) : 0.0f;
}

}  // namespace vh::matches
