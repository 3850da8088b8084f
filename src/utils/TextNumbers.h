#pragma once

#include <cstdint>
#include <string_view>

namespace vh {

// Conversions between server texts and numbers, in one place so every rule
// reads numbers the same way and none of them throws.

// The text read as a decimal number and cut toward zero: " 25 " gives 25,
// "12.7" gives 12, "-3.9" gives -3, "1e3" gives 1000. Empty or non-numeric
// text, and a value too large for a double, gives 0; values beyond the 32-bit
// range are clamped to it.
int32_t textToIntTruncated(std::string_view text);

// The text without the blanks and line endings around it, which hosts and
// servers add to a number or a version at will.
std::string_view withoutOuterBlanks(std::string_view text);

}  // namespace vh
