#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace vh {

// Bytes kept with their long runs of zeros left out: glyph atlases are
// mostly clear texels, and a copy kept for the next GPU context is then
// a half to a third of its size, and made again in one pass.
struct ZeroRuns {
    size_t size = 0;  // of the bytes as they were
    // Records of (zeros, literal count) as 32-bit words, then the literals.
    std::vector<uint8_t> records;
};

ZeroRuns withoutZeroRuns(const std::vector<uint8_t>& bytes);
// The bytes again; nothing for records that do not add up to their size.
std::optional<std::vector<uint8_t>> withZeroRuns(const ZeroRuns& runs);

}  // namespace vh
