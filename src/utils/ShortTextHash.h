#pragma once

#include <cstdint>
#include <cstring>
#include <string_view>

namespace vh {

// A hash for the short texts a large reply repeats on every row (ids,
// definition codes), inline so that a loop over thousands of rows makes no
// call for it (forced: a loop that hashes in more than one place is past
// what the compiler inlines by itself). Every byte goes in by whole-word
// loads: the few bytes past the last whole word are read as the word that
// ends the text, overlapping the one before, since gathering them a byte at
// a time and reading them back as a word stalls on the store. Both halves
// of the result vary, as tables take their place from the lower bits and
// keep the upper ones.
[[gnu::always_inline]] inline uint64_t shortTextHash(std::string_view text) {
    const auto word64 = [](const char* p) {
        uint64_t w;
        std::memcpy(&w, p, sizeof w);
        return w;
    };
    const auto word32 = [](const char* p) {
        uint32_t w;
        std::memcpy(&w, p, sizeof w);
        return static_cast<uint64_t>(w);
    };
    uint64_t h = 0x9E3779B97F4A7C15u ^ (text.size() * 0xBF58476D1CE4E5B9u);
    const auto mix = [&h](uint64_t word) {
        h = (h ^ word) * 0x94D049BB133111EBu;
        h ^= h >> 31;
    };
    const char* p = text.data();
    size_t left = text.size();
    if (left >= 8) {
        for (; left > 8; left -= 8, p += 8) mix(word64(p));
        mix(word64(p + left - 8));
    } else if (left >= 4) {
        mix(word32(p) << 32 | word32(p + left - 4));
    } else if (left > 0) {
        // The first, middle and last byte: with the length, every byte of
        // a text this short.
        const auto byte = [p](size_t i) {
            return static_cast<uint64_t>(static_cast<unsigned char>(p[i]));
        };
        mix(byte(0) | byte(left / 2) << 8 | byte(left - 1) << 16);
    }
    h *= 0xBF58476D1CE4E5B9u;
    return h ^ (h >> 29);
}

}  // namespace vh
