/*
 * Recognises a texture container by its leading bytes, checks its header and copies out the
 * compressed blocks of the first level. parse picks the PKM or KTX reader; each turns its header
 * into a format, a size and a count of available bytes, and both end in make, which applies the
 * shared size and length checks. A failed check yields nullopt, never a partial image.
 */
#include "platform/gpu/CompressedTextureFile.h"

#include <cstring>

namespace vh {

namespace {
constexpr uint32_t kGlEtc1 = 0x8D64;
constexpr uint32_t kGlEtc2Rgb8 = 0x9274;
uint16_t be16(const uint8_t* p) {
    return static_cast<uint16_t>((p[0] << 8) | p[1]);
}

// Copies through memcpy because the offset may be unaligned: in a KTX file it can depend on the
// key/value length.
uint32_t u32(const uint8_t* p, bool swap) {
    uint32_t v;
    std::memcpy(&v, p, 4);
    return swap ? __builtin_bswap32(v) : v;
}

// Bounds the sides before the level size is computed from them. Bytes past the first level are
// allowed and dropped.
std::optional<CompressedImage> make(TextureFormat f, int w, int h, const uint8_t* data,
                                    uint64_t available) {
    if (w <= 0 || h <= 0 || w > kMaxTextureSide || h > kMaxTextureSide) return std::nullopt;
    uint64_t need = etcLevelSize(w, h);
    if (available < need) return std::nullopt;
    CompressedImage img;
    img.format = f;
    img.width = w;
    img.height = h;
    img.data.assign(data, data + need);
    return img;
}
}  // namespace

std::optional<CompressedImage> CompressedTextureFile::parse(std::span<const uint8_t> bytes) {
    if (bytes.size() >= 4 && std::memcmp(bytes.data(), "PKM ", 4) == 0) return parsePkm(bytes);
    if (bytes.size() >= 12 && std::memcmp(bytes.data(), "\xABKTX 11\xBB\r\n\x1A\n", 12) == 0) {
        return parseKtx(bytes);
    }
    return std::nullopt;
}

std::optional<CompressedImage> CompressedTextureFile::parsePkm(std::span<const uint8_t> bytes) {
    // "PKM ", version "10" or "20", type, padded width and height, real width and height.
    constexpr size_t kHeader = 16;
    if (bytes.size() < kHeader) return std::nullopt;
    const uint8_t* p = bytes.data();
    TextureFormat format;
    if (p[4] == '1' && p[5] == '0' && be16(p + 6) == 0) {
        format = TextureFormat::Etc1Rgb8;
    } else if (p[4] == '2' && p[5] == '0' && be16(p + 6) == 0) {
        // Version 20 with type 0 holds plain ETC1 blocks, so it shares the ETC1 format.
        format = TextureFormat::Etc1Rgb8;
    } else if (p[4] == '2' && p[5] == '0' && be16(p + 6) == 1) {
        format = TextureFormat::Etc2Rgb8;
    } else {
        return std::nullopt;
    }
    int paddedW = be16(p + 8), paddedH = be16(p + 10);
    int w = be16(p + 12), h = be16(p + 14);
    // The blocks cover the padded size, which must hold the real one.
    if (w > paddedW || h > paddedH || etcLevelSize(w, h) != etcLevelSize(paddedW, paddedH)) {
        return std::nullopt;
    }
    // A zero or oversized side gets this far and is refused in make.
    return make(format, w, h, p + kHeader, bytes.size() - kHeader);
}

std::optional<CompressedImage> CompressedTextureFile::parseKtx(std::span<const uint8_t> bytes) {
    constexpr size_t kHeader = 64;
    if (bytes.size() < kHeader + 4) return std::nullopt;
    const uint8_t* p = bytes.data();
    // Read in host order: 0x04030201 means the file's words match the host, and the reversed value
    // means every later word needs swapping.
    uint32_t endianness;
    std::memcpy(&endianness, p + 12, 4);
    bool swap;
    if (endianness == 0x04030201) {
        swap = false;
    } else if (endianness == 0x01020304) {
        swap = true;
    } else {
        return std::nullopt;
    }
    uint32_t glType = u32(p + 16, swap), glFormat = u32(p + 24, swap);
    uint32_t internal = u32(p + 28, swap);
    uint32_t w = u32(p + 36, swap), h = u32(p + 40, swap), depth = u32(p + 44, swap);
    uint32_t faces = u32(p + 52, swap), keyValueBytes = u32(p + 60, swap);
    // Compressed files carry no type or format; one 2D face.
    if (glType != 0 || glFormat != 0 || depth > 1 || faces > 1) return std::nullopt;
    TextureFormat format;
    if (internal == kGlEtc1) {
        format = TextureFormat::Etc1Rgb8;
    } else if (internal == kGlEtc2Rgb8) {
        format = TextureFormat::Etc2Rgb8;
    } else {
        return std::nullopt;
    }
    // Summed in 64 bits, since a length of 0xFFFFFFFF plus 64 would wrap to 63 in 32 bits and pass
    // the bounds check.
    uint64_t offset = kHeader + static_cast<uint64_t>(keyValueBytes);
    if (offset + 4 > bytes.size()) return std::nullopt;
    uint32_t imageSize = u32(p + offset, swap);
    offset += 4;
    if (w > static_cast<uint32_t>(kMaxTextureSide) || h > static_cast<uint32_t>(kMaxTextureSide)) {
        return std::nullopt;
    }
    // The stated size may exceed what the file holds, so the smaller of the two counts.
    uint64_t available = std::min<uint64_t>(imageSize, bytes.size() - offset);
    return make(format, static_cast<int>(w), static_cast<int>(h), p + offset, available);
}

}  // namespace vh
