#include "utils/TextNumbers.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace vh {

namespace {

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

}  // namespace

std::string_view withoutOuterBlanks(std::string_view text) {
    while (!text.empty() && isBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back())) text.remove_suffix(1);
    return text;
}

int32_t textToIntTruncated(std::string_view text) {
    text = withoutOuterBlanks(text);
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    // from_chars would accept "inf" and "nan" spelled out; only digits and a
    // point may start a decimal number here.
    if (text.empty() || !((text.front() >= '0' && text.front() <= '9') || text.front() == '.')) {
        return 0;
    }
    double value = 0;
    auto [end, ec] =
        std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::general);
    if (end != text.data() + text.size()) return 0;
    // Out of range means infinite or vanishingly small: both read as 0.
    if (ec != std::errc()) return 0;
    if (std::isnan(value)) return 0;
    if (negative) value = -value;
    value = std::trunc(value);
    constexpr double lo = std::numeric_limits<int32_t>::min();
    constexpr double hi = std::numeric_limits<int32_t>::max();
    if (value < lo) return std::numeric_limits<int32_t>::min();
    if (value > hi) return std::numeric_limits<int32_t>::max();
    return static_cast<int32_t>(value);
}

}  // namespace vh
