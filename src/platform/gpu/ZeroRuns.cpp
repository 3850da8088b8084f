#include "platform/gpu/ZeroRuns.h"

#include <algorithm>
#include <cstring>

namespace vh {

namespace {

// A shorter run is cheaper kept than cut out (a record is 8 bytes).
constexpr size_t kShortestRun = 16;

void putWord(std::vector<uint8_t>& out, uint32_t v) {
    const size_t at = out.size();
    out.resize(at + sizeof v);
    std::memcpy(out.data() + at, &v, sizeof v);
}

}  // namespace

ZeroRuns withoutZeroRuns(const std::vector<uint8_t>& bytes) {
    ZeroRuns runs{bytes.size(), {}};
    const uint8_t* const begin = bytes.data();
    const uint8_t* const end = begin + bytes.size();
    const uint8_t* p = begin;
    while (p < end) {
        const uint8_t* literal = std::find_if(p, end, [](uint8_t b) { return b != 0; });
        // The literals run to the next long run of zeros, or the end.
        const uint8_t* stop = literal;
        while (stop < end) {
            stop = std::find(stop, end, uint8_t{0});
            const uint8_t* nonZero = std::find_if(stop, end, [](uint8_t b) { return b != 0; });
            if (nonZero - stop >= static_cast<ptrdiff_t>(kShortestRun) || nonZero == end) break;
            stop = nonZero;
        }
        // A block is at most 4 GB of each, so its counts fit their words.
        const auto zeros = std::min<size_t>(static_cast<size_t>(literal - p), UINT32_MAX);
        const auto count = std::min<size_t>(static_cast<size_t>(stop - (p + zeros)), UINT32_MAX);
        putWord(runs.records, static_cast<uint32_t>(zeros));
        putWord(runs.records, static_cast<uint32_t>(count));
        runs.records.insert(runs.records.end(), p + zeros, p + zeros + count);
        p += zeros + count;
    }
    return runs;
}

std::optional<std::vector<uint8_t>> withZeroRuns(const ZeroRuns& runs) {
    std::vector<uint8_t> out(runs.size, 0);
    const std::vector<uint8_t>& r = runs.records;
    size_t at = 0, read = 0;
    while (read < r.size()) {
        uint32_t zeros = 0, count = 0;
        if (r.size() - read < 2 * sizeof(uint32_t)) return std::nullopt;
        std::memcpy(&zeros, r.data() + read, sizeof zeros);
        std::memcpy(&count, r.data() + read + sizeof zeros, sizeof count);
        read += 2 * sizeof(uint32_t);
        if (zeros > out.size() - at || count > out.size() - at - zeros || count > r.size() - read)
            return std::nullopt;
        at += zeros;  // already zero
        std::memcpy(out.data() + at, r.data() + read, count);
        at += count;
        read += count;
    }
    if (at != out.size()) return std::nullopt;
    return out;
}

}  // namespace vh
