#include "utils/Utf8StreamDecoder.h"

#include <bit>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace vh {

namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

// The length of the letter a lead byte starts, and the range its second byte
// must fall in (the narrower ranges exclude overlong forms, surrogates and
// values beyond U+10FFFF). Length 0 marks a byte that cannot start a letter.
struct Lead {
    int length;
    uint8_t secondLo;
    uint8_t secondHi;
};

Lead leadOf(uint8_t b) {
    if (b >= 0xC2 && b <= 0xDF) return {2, 0x80, 0xBF};
    if (b == 0xE0) return {3, 0xA0, 0xBF};
    if (b == 0xED) return {3, 0x80, 0x9F};
    if (b >= 0xE1 && b <= 0xEF) return {3, 0x80, 0xBF};
    if (b == 0xF0) return {4, 0x90, 0xBF};
    if (b >= 0xF1 && b <= 0xF3) return {4, 0x80, 0xBF};
    if (b == 0xF4) return {4, 0x80, 0x8F};
    return {0, 0, 0};
}

constexpr uint64_t kHighBits = 0x8080808080808080ull;

// The offset of the first byte with its high bit set in a word read from
// memory (`high` holds only those bits and is not zero).
inline size_t firstHighByte(uint64_t high) {
    if constexpr (std::endian::native == std::endian::little) {
        return static_cast<size_t>(std::countr_zero(high)) / 8;
    } else {
        return static_cast<size_t>(std::countl_zero(high)) / 8;
    }
}

#if defined(__SSE2__)
// Bit k of the result is the top bit of byte k of the 64 bytes.
inline uint64_t topBits(__m128i a, __m128i b, __m128i c, __m128i d) {
    return uint64_t{static_cast<uint32_t>(_mm_movemask_epi8(a))} |
           uint64_t{static_cast<uint32_t>(_mm_movemask_epi8(b))} << 16 |
           uint64_t{static_cast<uint32_t>(_mm_movemask_epi8(c))} << 32 |
           uint64_t{static_cast<uint32_t>(_mm_movemask_epi8(d))} << 48;
}

// As signed bytes, continuation bytes (0x80-0xBF) are -128 to -65 and the
// leads of two-byte letters (0xC2-0xDF) -62 to -33.
inline __m128i continuationBytes(__m128i v) {
    return _mm_cmpgt_epi8(_mm_set1_epi8(-64), v);
}
inline __m128i twoByteLeads(__m128i v) {
    return _mm_and_si128(_mm_cmpgt_epi8(v, _mm_set1_epi8(-63)),
                         _mm_cmpgt_epi8(_mm_set1_epi8(-32), v));
}
#endif

// The end of the run from `from` on that holds only ASCII and whole
// two-byte letters, read 64 bytes at a time; that is most of every reply,
// and the accented letters of the game's languages do not stop the run.
// It stops on the lead of any other letter, or of one cut by the end.
size_t asciiRunEnd(std::string_view bytes, size_t from) {
    size_t i = from;
    const size_t n = bytes.size();
    const char* p = bytes.data();
#if defined(__SSE2__)
    // In vector registers: the compiler keeps an array of words on the
    // stack, storing each block there and loading it again.
    uint64_t carried = 0;  // the last block ended with the lead of a letter
    while (i + 64 <= n) {
        const auto* at = reinterpret_cast<const __m128i*>(p + i);
        const __m128i a = _mm_loadu_si128(at);
        const __m128i b = _mm_loadu_si128(at + 1);
        const __m128i c = _mm_loadu_si128(at + 2);
        const __m128i d = _mm_loadu_si128(at + 3);
        if (_mm_movemask_epi8(_mm_or_si128(_mm_or_si128(a, b), _mm_or_si128(c, d))) == 0) {
            if (carried != 0) return i - 1;
            i += 64;
            continue;
        }
        const uint64_t high = topBits(a, b, c, d);
        const uint64_t leads =
            topBits(twoByteLeads(a), twoByteLeads(b), twoByteLeads(c), twoByteLeads(d));
        const uint64_t continuations = topBits(continuationBytes(a), continuationBytes(b),
                                               continuationBytes(c), continuationBytes(d));
        // Whole two-byte letters only: each continuation right after a lead.
        if ((leads | continuations) != high || continuations != ((leads << 1) | carried)) {
            return carried != 0 ? i - 1 : i + static_cast<size_t>(std::countr_zero(high));
        }
        carried = leads >> 63;
        i += 64;
    }
    if (carried != 0) return i - 1;
#else
    while (i + 64 <= n) {
        uint64_t words[8];
        std::memcpy(words, p + i, sizeof words);
        const uint64_t any = (words[0] | words[1] | words[2] | words[3]) |
                             (words[4] | words[5] | words[6] | words[7]);
        if (any & kHighBits) {
            for (size_t k = 0;; ++k) {
                if (words[k] & kHighBits) return i + 8 * k + firstHighByte(words[k] & kHighBits);
            }
        }
        i += 64;
    }
#endif
    while (i + 8 <= n) {
        uint64_t word;
        std::memcpy(&word, p + i, 8);
        if (word & kHighBits) return i + firstHighByte(word & kHighBits);
        i += 8;
    }
    while (i < n && static_cast<uint8_t>(p[i]) < 0x80) ++i;
    return i;
}

}  // namespace

size_t Utf8StreamDecoder::finishHeld(std::string_view bytes, std::string& out) {
    const Lead lead = leadOf(static_cast<uint8_t>(held_[0]));
    size_t used = 0;
    while (held_.size() < static_cast<size_t>(lead.length) && used < bytes.size()) {
        const auto b = static_cast<uint8_t>(bytes[used]);
        const uint8_t lo = held_.size() == 1 ? lead.secondLo : 0x80;
        const uint8_t hi = held_.size() == 1 ? lead.secondHi : 0xBF;
        if (b < lo || b > hi) {
            // The held bytes were a maximal invalid subpart; the byte that
            // broke them is read afresh.
            out.append(kReplacement);
            held_.clear();
            return used;
        }
        held_.push_back(bytes[used++]);
    }
    if (held_.size() == static_cast<size_t>(lead.length)) {
        out.append(held_);
        held_.clear();
    }
    return used;
}

void Utf8StreamDecoder::decode(std::string_view bytes, std::string& out) {
    // A letter cut by the previous piece is finished from the first bytes
    // of this one, so the rest is never copied to join it.
    if (!held_.empty()) {
        bytes.remove_prefix(finishHeld(bytes, out));
        if (!held_.empty()) return;
    }
    out.reserve(out.size() + bytes.size());
    // Valid text is copied in one go when something else must be written
    // or the bytes end; most replies are copied by a single append.
    size_t copied = 0;
    size_t i = 0;
    const size_t n = bytes.size();
    auto replace = [&](size_t skip) {
        out.append(bytes.substr(copied, i - copied));
        out.append(kReplacement);
        i += skip;
        copied = i;
    };
    while (i < n) {
        i = asciiRunEnd(bytes, i);
        if (i == n) break;
        // Two-byte letters (accented Latin) are most of what is not ASCII.
        const auto first = static_cast<uint8_t>(bytes[i]);
        if (first >= 0xC2 && first <= 0xDF && i + 1 < n &&
            (static_cast<uint8_t>(bytes[i + 1]) & 0xC0) == 0x80) {
            i += 2;
            continue;
        }
        const Lead lead = leadOf(static_cast<uint8_t>(bytes[i]));
        if (lead.length == 0) {
            replace(1);
            continue;
        }
        size_t valid = 1;  // bytes of this letter that are right so far
        while (valid < static_cast<size_t>(lead.length) && i + valid < n) {
            const auto b = static_cast<uint8_t>(bytes[i + valid]);
            const uint8_t lo = valid == 1 ? lead.secondLo : 0x80;
            const uint8_t hi = valid == 1 ? lead.secondHi : 0xBF;
            if (b < lo || b > hi) break;
            ++valid;
        }
        if (valid == static_cast<size_t>(lead.length)) {
            i += valid;
        } else if (i + valid == n) {
            // Unfinished: wait for the rest.
            out.append(bytes.substr(copied, i - copied));
            held_.assign(bytes.substr(i));
            return;
        } else {
            replace(valid);
        }
    }
    out.append(bytes.substr(copied, i - copied));
}

}  // namespace vh
