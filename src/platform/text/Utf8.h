#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>

namespace vh::utf8 {

// The replacement letter for bytes that are not valid UTF-8.
inline constexpr char32_t kReplacement = 0xFFFD;

// The C0 and C1 control characters and DEL, which typed or composed text
// never keeps.
constexpr bool isControl(char32_t c) {
    return c < 0x20 || c == 0x7F || (c >= 0x80 && c < 0xA0);
}

// Decodes the code point that starts at byte `i` and moves `i` past it. A
// malformed sequence (stray continuation, overlong form, surrogate, beyond
// U+10FFFF, cut short) yields kReplacement and moves one byte, so decoding
// always makes progress on any input.
char32_t decode(std::string_view s, size_t& i);

// Appends the UTF-8 form of a code point; anything that is not a scalar value
// is written as kReplacement.
void append(std::string& out, char32_t cp);

std::u32string toCodePoints(std::string_view s);
std::string fromCodePoints(std::u32string_view cps);

// The same text with every malformed sequence replaced, so that what we keep
// or show is always valid UTF-8.
std::string sanitize(std::string_view s);

// Number of code points.
size_t length(std::string_view s);

// Byte index of the letter boundary after / before byte `i` (clamped to the
// text), so an edit never splits a multi-byte letter.
size_t nextBoundary(std::string_view s, size_t i);
size_t prevBoundary(std::string_view s, size_t i);
// Byte `i` clamped to the text and moved back onto the start of the letter
// it falls inside (an offset from outside, such as a press, may split one).
size_t floorBoundary(std::string_view s, size_t i);

// The byte offset of the letter with index `letter` (the text's size when
// there are fewer letters).
size_t offsetOfLetter(std::string_view s, size_t letter);

// The byte range [first, second) of the word around byte `i`, as a
// double-click selects it: a run of letters and digits, of blanks, or of
// other signs, never crossing a line break. At the end of a line (or of the
// text) it is the run before the offset.
std::pair<size_t, size_t> wordBounds(std::string_view s, size_t i);

}  // namespace vh::utf8
