#pragma once
// Checks the fuzz targets make of what the client produced. They are built
// without coverage, so the fuzzer neither spends its time tracing them nor
// steers by their branches: only the client's own code guides it. Kept out of
// line, as inlined code would take its caller's coverage.
#include <cstddef>
#include <cstdint>
#include <string_view>

#define VH_FUZZ_CHECK __attribute__((noinline, no_sanitize("coverage")))

namespace vh::fuzz {

// Whether a text is well-formed UTF-8: no stray or missing continuation byte,
// overlong form, surrogate or letter past U+10FFFF. Read on its own rather
// than through the client's decoder, so that decoder is checked too.
VH_FUZZ_CHECK inline bool isValidUtf8(std::string_view s) {
    for (size_t i = 0; i < s.size();) {
        const auto c = static_cast<uint8_t>(s[i]);
        if (c < 0x80) {
            ++i;
            continue;
        }
        size_t extra;
        uint32_t cp, min;
        if ((c & 0xE0) == 0xC0)
            extra = 1, cp = c & 0x1Fu, min = 0x80;
        else if ((c & 0xF0) == 0xE0)
            extra = 2, cp = c & 0x0Fu, min = 0x800;
        else if ((c & 0xF8) == 0xF0)
            extra = 3, cp = c & 0x07u, min = 0x10000;
        else
            return false;
        if (s.size() - i <= extra) return false;
        for (size_t k = 1; k <= extra; ++k) {
            const auto d = static_cast<uint8_t>(s[i + k]);
            if ((d & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (d & 0x3Fu);
        }
        if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
        i += extra + 1;
    }
    return true;
}

// Whether an offset is the start of a letter (or the end) of a valid text.
VH_FUZZ_CHECK inline bool startsLetter(std::string_view s, size_t i) {
    return i == s.size() || (i < s.size() && (static_cast<uint8_t>(s[i]) & 0xC0) != 0x80);
}

}  // namespace vh::fuzz
