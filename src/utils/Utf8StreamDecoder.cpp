#include "utils/Utf8StreamDecoder.h"

#include <cstdint>
#include <cstring>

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

}  // namespace

void Utf8StreamDecoder::decode(std::string_view bytes, std::string& out) {
    std::string joined;
    if (!held_.empty()) {
        joined = held_ + std::string(bytes);
        bytes = joined;
        held_.clear();
    }
    out.reserve(out.size() + bytes.size());
    size_t i = 0;
    const size_t n = bytes.size();
    while (i < n) {
        // Copy a run of ASCII in one go; it is most of every reply.
        size_t run = i;
        // Eight bytes at a time while none has its high bit set.
        while (run + 8 <= n) {
            uint64_t word;
            std::memcpy(&word, bytes.data() + run, 8);
            if (word & 0x8080808080808080ull) break;
            run += 8;
        }
        while (run < n && static_cast<uint8_t>(bytes[run]) < 0x80) ++run;
        if (run > i) {
            out.append(bytes.substr(i, run - i));
            i = run;
            if (i == n) break;
        }
        const Lead lead = leadOf(static_cast<uint8_t>(bytes[i]));
        if (lead.length == 0) {
            out.append(kReplacement);
            ++i;
            continue;
        }
        int valid = 1;  // bytes of this letter that are right so far
        while (valid < lead.length && i + valid < n) {
            const auto b = static_cast<uint8_t>(bytes[i + valid]);
            const uint8_t lo = valid == 1 ? lead.secondLo : 0x80;
            const uint8_t hi = valid == 1 ? lead.secondHi : 0xBF;
            if (b < lo || b > hi) break;
            ++valid;
        }
        if (valid == lead.length) {
            out.append(bytes.substr(i, valid));
        } else if (i + valid == n) {
            held_.assign(bytes.substr(i));  // unfinished: wait for the rest
        } else {
            out.append(kReplacement);
        }
        i += valid;
    }
}

}  // namespace vh
