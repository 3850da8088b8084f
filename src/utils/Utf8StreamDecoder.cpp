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
        // Skip a run of ASCII, eight bytes at a time while none has its
        // high bit set; it is most of every reply.
        while (i + 8 <= n) {
            uint64_t word;
            std::memcpy(&word, bytes.data() + i, 8);
            if (word & 0x8080808080808080ull) break;
            i += 8;
        }
        while (i < n && static_cast<uint8_t>(bytes[i]) < 0x80) ++i;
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
            return;
        } else {
            replace(valid);
        }
    }
    out.append(bytes.substr(copied, i - copied));
}

}  // namespace vh
