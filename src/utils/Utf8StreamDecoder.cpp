#include "utils/Utf8StreamDecoder.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <limits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__GNUC__) && defined(__x86_64__)
#include <immintrin.h>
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

// What a block of 64 bytes holds, as bit k for byte k: bytes with the top
// bit set, leads of two-byte letters, continuation bytes. Blocks are told a
// few at a time, by the widest vectors the processor has, so the run's
// logic stays apart from that choice.
struct BlockKinds {
    uint64_t high;
    uint64_t leads;
    uint64_t continuations;
};
constexpr size_t kKindBlocks = 8;
// Whether the blocks told at once hold a watched byte or a zero byte. Both
// are rare, so they are told for the blocks together, not for each: a
// lower bound of where they stand need only be the first block's start.
struct RareBytes {
    bool watched;
    bool zero;
};
using KindTeller = RareBytes (*)(const char* p, size_t blocks, char watched, BlockKinds* out);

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

// In vector registers: the compiler keeps an array of words on the stack,
// storing each block there and loading it again.
RareBytes kindsBySse2(const char* p, size_t blocks, char watched, BlockKinds* out) {
    const __m128i watchedBytes = _mm_set1_epi8(watched);
    const __m128i zeros = _mm_setzero_si128();
    __m128i hits = zeros;
    __m128i zeroHits = zeros;
    for (size_t k = 0; k < blocks; ++k, p += 64) {
        const auto* at = reinterpret_cast<const __m128i*>(p);
        const __m128i a = _mm_loadu_si128(at);
        const __m128i b = _mm_loadu_si128(at + 1);
        const __m128i c = _mm_loadu_si128(at + 2);
        const __m128i d = _mm_loadu_si128(at + 3);
        hits = _mm_or_si128(
            hits,
            _mm_or_si128(
                _mm_or_si128(_mm_cmpeq_epi8(a, watchedBytes), _mm_cmpeq_epi8(b, watchedBytes)),
                _mm_or_si128(_mm_cmpeq_epi8(c, watchedBytes), _mm_cmpeq_epi8(d, watchedBytes))));
        zeroHits = _mm_or_si128(
            zeroHits,
            _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(a, zeros), _mm_cmpeq_epi8(b, zeros)),
                         _mm_or_si128(_mm_cmpeq_epi8(c, zeros), _mm_cmpeq_epi8(d, zeros))));
        out[k].high = topBits(a, b, c, d);
        if (out[k].high == 0) continue;
        out[k].leads = topBits(twoByteLeads(a), twoByteLeads(b), twoByteLeads(c), twoByteLeads(d));
        out[k].continuations = topBits(continuationBytes(a), continuationBytes(b),
                                       continuationBytes(c), continuationBytes(d));
    }
    return {_mm_movemask_epi8(hits) != 0, _mm_movemask_epi8(zeroHits) != 0};
}
#endif

#if defined(__GNUC__) && defined(__x86_64__)
#define VH_RUNTIME_AVX2 1
[[gnu::target("avx2")]] inline uint64_t topBits32(__m256i low, __m256i high) {
    return uint64_t{static_cast<uint32_t>(_mm256_movemask_epi8(low))} |
           uint64_t{static_cast<uint32_t>(_mm256_movemask_epi8(high))} << 32;
}

// The same signed ranges as for 16 bytes.
[[gnu::target("avx2")]] inline __m256i continuationBytes32(__m256i v) {
    return _mm256_cmpgt_epi8(_mm256_set1_epi8(-64), v);
}
[[gnu::target("avx2")]] inline __m256i twoByteLeads32(__m256i v) {
    return _mm256_and_si256(_mm256_cmpgt_epi8(v, _mm256_set1_epi8(-63)),
                            _mm256_cmpgt_epi8(_mm256_set1_epi8(-32), v));
}

[[gnu::target("avx2")]] RareBytes kindsByAvx2(const char* p, size_t blocks, char watched,
                                              BlockKinds* out) {
    const __m256i watchedBytes = _mm256_set1_epi8(watched);
    const __m256i zeros = _mm256_setzero_si256();
    __m256i hits = zeros;
    __m256i zeroHits = zeros;
    for (size_t k = 0; k < blocks; ++k, p += 64) {
        const __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
        const __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + 32));
        hits = _mm256_or_si256(hits, _mm256_or_si256(_mm256_cmpeq_epi8(a, watchedBytes),
                                                     _mm256_cmpeq_epi8(b, watchedBytes)));
        zeroHits = _mm256_or_si256(
            zeroHits, _mm256_or_si256(_mm256_cmpeq_epi8(a, zeros), _mm256_cmpeq_epi8(b, zeros)));
        out[k].high = topBits32(a, b);
        if (out[k].high == 0) continue;
        out[k].leads = topBits32(twoByteLeads32(a), twoByteLeads32(b));
        out[k].continuations = topBits32(continuationBytes32(a), continuationBytes32(b));
    }
    return {_mm256_movemask_epi8(hits) != 0, _mm256_movemask_epi8(zeroHits) != 0};
}
#endif

#if defined(VH_RUNTIME_AVX2)
// A byte picks the entry of its low four bits and equals it only when it
// is the watched byte or zero; a byte with the top bit set picks zero and
// equals nothing. Not usable when the watched byte is not ASCII or shares
// its low bits with zero.
struct RareTable {
    explicit RareTable(char watched) {
        const auto w = static_cast<uint8_t>(watched);
        usable = w < 0x80 && (w == 0 || (w & 0x0F) != 0);
        std::memset(entries, 0x80, sizeof entries);
        entries[0] = 0;
        entries[w & 0x0F] = w;
    }
    alignas(16) uint8_t entries[16];
    bool usable;
};

// The error bits of 32 bytes that are not all ASCII (see wholeByAvx2), and
// the leads among them for the next 32.
[[gnu::target("avx2")]] inline __m256i pairingErrors(__m256i v, __m256i& leadsBefore) {
    const __m256i continuations = continuationBytes32(v);
    const __m256i leads = twoByteLeads32(v);
    const __m256i afterLead =
        _mm256_alignr_epi8(leads, _mm256_permute2x128_si256(leadsBefore, leads, 0x21), 15);
    leadsBefore = leads;
    // The top bits: a byte with its own set that is neither kind (the three
    // are apart), and a continuation where no lead stands before it or a
    // lead's next byte that is none.
    return _mm256_or_si256(_mm256_xor_si256(_mm256_xor_si256(v, continuations), leads),
                           _mm256_xor_si256(continuations, afterLead));
}

// Whether the blocks hold only ASCII and whole two-byte letters, told
// without leaving vector registers: most batches do, and they need no
// more than this. `carried` (1 when the byte before the blocks is the lead
// of a letter) becomes the same for their last byte; `rare` tells whether
// a watched or a zero byte is among them, the two not told apart.
[[gnu::target("avx2")]] bool wholeByAvx2(const char* p, size_t blocks, const RareTable& table,
                                         uint64_t& carried, bool& rare) {
    const __m256i zeros = _mm256_setzero_si256();
    const __m256i rareTable = _mm256_broadcastsi128_si256(
        _mm_load_si128(reinterpret_cast<const __m128i*>(table.entries)));
    // Only the top bit of each byte counts: byte 31 stands before byte 0.
    const __m256i lastByte = _mm256_set_epi64x(std::numeric_limits<int64_t>::min(), 0, 0, 0);
    __m256i leadsBefore = _mm256_set_epi64x(static_cast<int64_t>(carried << 63), 0, 0, 0);
    __m256i errors = zeros;
    __m256i hits = zeros;
    for (size_t k = 0; k < blocks; ++k, p += 64) {
        const __m256i low = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
        const __m256i high = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + 32));
        hits = _mm256_or_si256(
            hits, _mm256_or_si256(_mm256_cmpeq_epi8(_mm256_shuffle_epi8(rareTable, low), low),
                                  _mm256_cmpeq_epi8(_mm256_shuffle_epi8(rareTable, high), high)));
        if (_mm256_movemask_epi8(_mm256_or_si256(low, high)) == 0) {
            // Plain ASCII, most blocks of a reply: nothing to pair but a
            // lead that ended the bytes before, which has no continuation.
            errors = _mm256_or_si256(errors, _mm256_and_si256(leadsBefore, lastByte));
            leadsBefore = zeros;
            continue;
        }
        errors = _mm256_or_si256(errors, pairingErrors(low, leadsBefore));
        errors = _mm256_or_si256(errors, pairingErrors(high, leadsBefore));
    }
    rare = _mm256_movemask_epi8(hits) != 0;
    if (_mm256_movemask_epi8(errors) != 0) return false;
    carried = static_cast<uint32_t>(_mm256_movemask_epi8(leadsBefore)) >> 31;
    return true;
}

#endif

#if defined(__SSE2__)
KindTeller bestKindTeller() {
#if defined(VH_RUNTIME_AVX2)
    if (__builtin_cpu_supports("avx2")) return kindsByAvx2;
#endif
    return kindsBySse2;
}
#endif

// The end of the run from `from` on that holds only ASCII and whole
// two-byte letters, read 64 bytes at a time; that is most of every reply,
// and the accented letters of the game's languages do not stop the run.
// It stops on the lead of any other letter, or of one cut by the end.
// With kWatch it also lowers `maybe` to where a `watched` byte may first
// stand in the run (the start of the blocks told with its own), and `zero`
// where a zero byte may, in the same reading.
template <bool kWatch>
size_t asciiRunEnd(std::string_view bytes, size_t from, char watched, size_t& maybe, size_t& zero) {
    size_t i = from;
    const size_t n = bytes.size();
    const char* p = bytes.data();
#if defined(__SSE2__)
    static const KindTeller tellKinds = bestKindTeller();
#if defined(VH_RUNTIME_AVX2)
    static const bool hasAvx2 = __builtin_cpu_supports("avx2");
    const RareTable rareTable(watched);
    const bool fast = hasAvx2 && rareTable.usable;
#endif
    BlockKinds kinds[kKindBlocks];
    uint64_t carried = 0;  // the last block ended with the lead of a letter
    // Text dense with longer letters ends its runs soon after they start,
    // so blocks are told one, then two, four, and at most eight at a time:
    // no more are told than the run has already gone.
    size_t batch = 1;
    while (i + 64 <= n) {
        const size_t blocks = std::min(batch, (n - i) / 64);
        batch = std::min(kKindBlocks, 2 * batch);
#if defined(VH_RUNTIME_AVX2)
        if (fast) {
            bool rare = false;
            if (wholeByAvx2(p + i, blocks, rareTable, carried, rare)) {
                // Seldom: the blocks are told again to say which it was.
                if (kWatch && rare) {
                    const RareBytes which = tellKinds(p + i, blocks, watched, kinds);
                    if (which.watched) maybe = std::min(maybe, i);
                    if (which.zero) zero = std::min(zero, i);
                }
                i += 64 * blocks;
                continue;
            }
        }
#endif
        // Where the run stops, or the vectors above are not there, each
        // block is told apart to find the byte it stops on.
        const RareBytes rare = tellKinds(p + i, blocks, watched, kinds);
        if (kWatch && rare.watched && maybe > i) maybe = i;
        if (kWatch && rare.zero && zero > i) zero = i;
        for (size_t k = 0; k < blocks; ++k, i += 64) {
            const BlockKinds& block = kinds[k];
            if (block.high == 0) {
                if (carried != 0) return i - 1;
                continue;
            }
            // Whole two-byte letters only: each continuation right after a lead.
            if ((block.leads | block.continuations) != block.high ||
                block.continuations != ((block.leads << 1) | carried)) {
                return carried != 0 ? i - 1 : i + static_cast<size_t>(std::countr_zero(block.high));
            }
            carried = block.leads >> 63;
        }
    }
    if (carried != 0) return i - 1;
#else
    // Without vectors the watched byte is not looked for: it may stand anywhere.
    if (kWatch) {
        maybe = std::min(maybe, i);
        zero = std::min(zero, i);
    }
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
    // The last bytes, fewer than a block, are not looked at for it.
    if (kWatch && i < n) {
        maybe = std::min(maybe, i);
        zero = std::min(zero, i);
    }
    while (i + 8 <= n) {
        uint64_t word;
        std::memcpy(&word, p + i, 8);
        if (word & kHighBits) return i + firstHighByte(word & kHighBits);
        i += 8;
    }
    while (i < n && static_cast<uint8_t>(p[i]) < 0x80) ++i;
    return i;
}

// The length of the whole, valid letter that starts at `i` (not ASCII), or
// 0 when there is none.
size_t wholeLetterAt(std::string_view text, size_t i) {
    const Lead lead = leadOf(static_cast<uint8_t>(text[i]));
    const auto length = static_cast<size_t>(lead.length);
    if (length == 0 || i + length > text.size()) return 0;
    const auto second = static_cast<uint8_t>(text[i + 1]);
    if (second < lead.secondLo || second > lead.secondHi) return 0;
    for (size_t k = 2; k < length; ++k) {
        if ((static_cast<uint8_t>(text[i + k]) & 0xC0) != 0x80) return 0;
    }
    return length;
}

// The valid run from the start of `bytes`: ASCII and whole letters.
template <bool kWatch>
Utf8StreamDecoder::WholeText wholeRun(std::string_view bytes, char watched) {
    Utf8StreamDecoder::WholeText run{0, std::string::npos, std::string::npos};
    const size_t n = bytes.size();
    size_t& i = run.length;
    while (i < n) {
        i = asciiRunEnd<kWatch>(bytes, i, watched, run.watchedFrom, run.zeroFrom);
        if (i == n) break;
        const size_t length = wholeLetterAt(bytes, i);
        if (length == 0) break;
        i += length;
    }
    return run;
}

}  // namespace

Utf8StreamDecoder::WholeText Utf8StreamDecoder::wholeText(std::string_view bytes, char watched) {
    return wholeRun<true>(bytes, watched);
}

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
    decodeWatching<false>(bytes, out, '\0');
}

size_t Utf8StreamDecoder::decode(std::string_view bytes, std::string& out, char watched) {
    return decodeWatching<true>(bytes, out, watched);
}

template <bool kWatch>
size_t Utf8StreamDecoder::decodeWatching(std::string_view bytes, std::string& out, char watched) {
    size_t found = std::string::npos;  // in `out`
    // A letter cut by the previous piece is finished from the first bytes
    // of this one, so the rest is never copied to join it.
    if (!held_.empty()) {
        bytes.remove_prefix(finishHeld(bytes, out));
        if (!held_.empty()) return found;
    }
    // Most pieces are whole, valid text: they are copied first, in one go,
    // and checked where the copy left them warm in the cache, rather than
    // read from memory once to check and again to copy. Where checking stops
    // the copy is cut back, and the rest is decoded letter by letter.
    const size_t start = out.size();
    const size_t n = bytes.size();
    out.append(bytes);
    const WholeText run = wholeRun<kWatch>(std::string_view(out.data() + start, n), watched);
    size_t i = run.length;
    size_t maybe = run.watchedFrom;   // in `bytes`
    size_t zero = std::string::npos;  // not asked for here
    if (kWatch && maybe != std::string::npos) found = start + maybe;
    if (i == n) return found;
    out.resize(start + i);
    // Valid text is copied in one go when something else must be written
    // or the bytes end.
    size_t copied = i;
    auto replace = [&](size_t skip) {
        out.append(bytes.substr(copied, i - copied));
        out.append(kReplacement);
        i += skip;
        copied = i;
    };
    while (i < n) {
        i = asciiRunEnd<kWatch>(bytes, i, watched, maybe, zero);
        // Until the run is written, its bytes land in `out` one for one.
        if (kWatch && found == std::string::npos && maybe != std::string::npos) {
            found = out.size() + (maybe - copied);
        }
        if (i == n) break;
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
            return found;
        } else {
            replace(valid);
        }
    }
    out.append(bytes.substr(copied, i - copied));
    return found;
}

}  // namespace vh
