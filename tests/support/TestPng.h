#pragma once
// PNGs for tests, fuzz targets and benchmarks. The client never encodes a
// picture, so these are written plainly: rows unfiltered, deflate's stored
// blocks, RGBA. Given a tag, the file is what the device cache wrote in
// earlier runs: the picture's name in a text chunk right after the header.
#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/gpu/TextureFormat.h"

namespace vh::test {

namespace png_detail {

inline uint32_t crc32(std::string_view bytes) {
    uint32_t crc = 0xFFFFFFFFu;
    for (unsigned char c : bytes) {
        crc ^= c;
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

inline void putBe32(std::string& out, uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>((v >> shift) & 0xFF);
}

inline void putChunk(std::string& out, std::string_view type, std::string_view data) {
    putBe32(out, static_cast<uint32_t>(data.size()));
    const size_t typeAt = out.size();
    out += type;
    out += data;
    putBe32(out, crc32(std::string_view(out).substr(typeAt)));
}

// A zlib stream of stored blocks.
inline std::string stored(std::string_view raw) {
    std::string out = "\x78\x01";
    uint32_t a = 1, b = 0;
    for (unsigned char c : raw) {
        a = (a + c) % 65521;
        b = (b + a) % 65521;
    }
    size_t at = 0;
    do {
        const size_t n = std::min<size_t>(raw.size() - at, 65535);
        const bool last = at + n == raw.size();
        out += static_cast<char>(last ? 1 : 0);
        out += static_cast<char>(n & 0xFF);
        out += static_cast<char>(n >> 8);
        out += static_cast<char>(~n & 0xFF);
        out += static_cast<char>((~n >> 8) & 0xFF);
        out += raw.substr(at, n);
        at += n;
    } while (at < raw.size());
    putBe32(out, b << 16 | a);
    return out;
}

}  // namespace png_detail

// The picture as a PNG; empty when its pixels do not fill its size.
inline std::string encodePng(const PixelImage& p, std::string_view tag = {}) {
    using namespace png_detail;
    const auto w = static_cast<size_t>(p.width), h = static_cast<size_t>(p.height);
    if (p.width <= 0 || p.height <= 0 || p.rgba.size() != w * h * 4) return {};
    std::string raw;
    raw.reserve((w * 4 + 1) * h);
    for (size_t y = 0; y < h; ++y) {
        raw += '\0';  // the row's filter: none
        raw.append(reinterpret_cast<const char*>(p.rgba.data() + y * w * 4), w * 4);
    }
    std::string header;
    putBe32(header, static_cast<uint32_t>(w));
    putBe32(header, static_cast<uint32_t>(h));
    // 8 bits a channel, RGBA, deflate, adaptive filters, no interlace.
    header += {8, 6, 0, 0, 0};
    std::string out = "\x89PNG\r\n\x1a\n";
    putChunk(out, "IHDR", header);
    if (!tag.empty()) {
        std::string text = "vhpicture";
        text += '\0';
        text += tag;
        putChunk(out, "tEXt", text);
    }
    putChunk(out, "IDAT", stored(raw));
    putChunk(out, "IEND", {});
    return out;
}

}  // namespace vh::test
