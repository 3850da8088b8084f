#include "platform/text/Utf8.h"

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
    size_t probe = start;
    decode(s, probe);
    return probe == i ? start : i - 1;
}

}  // namespace vh::utf8
