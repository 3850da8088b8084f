/*
 * Converts between UTF-8 bytes and code points and finds letter and word boundaries in byte
 * strings. Counting, stepping and classifying all go through decode, so they agree on what one
 * letter is, even in malformed input, where a bad byte counts as one letter. wordBounds builds on
 * the boundary functions and widens a range while neighbouring letters share a class. Offsets are
 * bytes throughout, except the letter index offsetOfLetter takes.
 */
#include "platform/text/Utf8.h"

#include <algorithm>

namespace vh::utf8 {

namespace {
bool isContinuation(unsigned char c) {
    return (c & 0xC0) == 0x80;
}
}  // namespace

char32_t decode(std::string_view s, size_t& i) {
    if (i >= s.size()) return kReplacement;
    const auto c0 = static_cast<unsigned char>(s[i]);
    if (c0 < 0x80) {
        ++i;
        return c0;
    }
    // The lead byte's high bits tell how many continuation bytes follow, and its low bits start
    // the value. min is the smallest value that needs this length, which exposes overlong forms:
    // C0 80 decodes to 0, below 0x80, and is refused.
    int extra;
    char32_t cp;
    char32_t min;
    if ((c0 & 0xE0) == 0xC0) {
        extra = 1, cp = c0 & 0x1F, min = 0x80;
    } else if ((c0 & 0xF0) == 0xE0) {
        extra = 2, cp = c0 & 0x0F, min = 0x800;
    } else if ((c0 & 0xF8) == 0xF0) {
        extra = 3, cp = c0 & 0x07, min = 0x10000;
    } else {
        ++i;
        return kReplacement;
    }
    for (int k = 1; k <= extra; ++k) {
        // Only the lead byte is skipped, so the byte that broke the sequence is decoded on its
        // own: E2 41 gives kReplacement, then "A".
        if (i + k >= s.size() || !isContinuation(static_cast<unsigned char>(s[i + k]))) {
            ++i;
            return kReplacement;
        }
        cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
    }
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        ++i;
        return kReplacement;
    }
    i += extra + 1;
    return cp;
}

// The lead byte carries the length mark and the top bits, each following byte six more bits: 0xE9
// becomes C3 A9.
void append(std::string& out, char32_t cp) {
    if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = kReplacement;
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

std::u32string toCodePoints(std::string_view s) {
    std::u32string out;
    // There is no step in the loop header because decode moves i, by at least one byte.
    for (size_t i = 0; i < s.size();) out += decode(s, i);
    return out;
}

std::string fromCodePoints(std::u32string_view cps) {
    std::string out;
    for (char32_t c : cps) append(out, c);
    return out;
}

std::string sanitize(std::string_view s) {
    return fromCodePoints(toCodePoints(s));
}

size_t length(std::string_view s) {
    size_t n = 0;
    for (size_t i = 0; i < s.size(); ++n) decode(s, i);
    return n;
}

size_t nextBoundary(std::string_view s, size_t i) {
    if (i >= s.size()) return s.size();
    decode(s, i);
    return i;
}

size_t prevBoundary(std::string_view s, size_t i) {
    if (i > s.size()) i = s.size();
    if (i == 0) return 0;
    // Step back over at most three continuation bytes, then check that the
    // sequence found really ends at i; otherwise the last byte stands alone.
    size_t start = i - 1;
    for (int k = 0; k < 3 && start > 0 && isContinuation(static_cast<unsigned char>(s[start])); ++k)
        --start;
    // For the bytes C3 A9 A9 and i = 3, start falls back to 0, but decoding there ends at 2, so
    // the last byte is its own letter and the result is 2.
    size_t probe = start;
    decode(s, probe);
    return probe == i ? start : i - 1;
}

size_t floorBoundary(std::string_view s, size_t i) {
    i = std::min(i, s.size());
    while (i > 0 && i < s.size() && isContinuation(static_cast<unsigned char>(s[i]))) --i;
    return i;
}

size_t offsetOfLetter(std::string_view s, size_t letter) {
    size_t at = 0;
    for (size_t n = 0; n < letter && at < s.size(); ++n) at = nextBoundary(s, at);
    return at;
}

namespace {

enum class WordClass { Word, Blank, Sign, Break };

WordClass classOf(char32_t c) {
    if (c == U'\n' || c == U'\r') return WordClass::Break;
    // Tested before the range beyond ASCII below, which would otherwise take the no-break space
    // 0xA0 for a word letter.
    if (c == U' ' || c == U'\t' || c == 0xA0 || c == 0x3000) return WordClass::Blank;
    if ((c >= U'0' && c <= U'9') || (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z') ||
        c == U'_')
        return WordClass::Word;
    // Everything beyond ASCII that is not punctuation counts as a letter:
    // accented letters, other scripts, ideographs.
    if (c >= 0x80 && c != kReplacement && !(c >= 0x2000 && c <= 0x206F) &&
        !(c >= 0x3000 && c <= 0x303F) && c != 0xA1 && c != 0xBF && c != 0xAB && c != 0xBB)
        return WordClass::Word;
    return WordClass::Sign;
}

char32_t letterAt(std::string_view s, size_t i) {
    return decode(s, i);
}

}  // namespace

std::pair<size_t, size_t> wordBounds(std::string_view s, size_t i) {
    i = floorBoundary(s, i);
    // The letter under the offset, or the one before it at a line's end.
    size_t at = i;
    // At the text's end or on a break there is no letter to select under the offset, so the one
    // before it decides. With nothing before it, as in an empty text, the range is empty.
    if (at >= s.size() || classOf(letterAt(s, at)) == WordClass::Break) {
        if (at == 0) return {i, i};
        at = prevBoundary(s, at);
    }
    const WordClass cls = classOf(letterAt(s, at));
    // A break on this side too means an empty line, which selects nothing.
    if (cls == WordClass::Break) return {i, i};
    size_t from = at, to = nextBoundary(s, at);
    // Grows left, then right, until the class changes: in "ab, cd" offset 1 gives [0, 2), as the
    // comma is a Sign. Since cls is not Break here, a line break ends the run as well.
    while (from > 0) {
        const size_t prev = prevBoundary(s, from);
        if (classOf(letterAt(s, prev)) != cls) break;
        from = prev;
    }
    while (to < s.size() && classOf(letterAt(s, to)) == cls) to = nextBoundary(s, to);
    return {from, to};
}

}  // namespace vh::utf8
