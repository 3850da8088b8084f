#include "downloaders/files/PictureCodec.h"

#include <new>

#include <SDL.h>
#include <libdeflate.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "platform/gpu/TexturePool.h"
#include "platform/picture/PictureFile.h"

namespace vh {

namespace {

constexpr std::string_view kTagKeyword = "vhpicture";

void putBe32(std::string& out, uint32_t v) {
    for (int i = 3; i >= 0; --i) out += static_cast<char>((v >> (8 * i)) & 0xFF);
}

// Appends a chunk: its length, type and data, and the CRC of type and data.
void putChunk(std::string& out, std::string_view type, std::string_view data) {
    putBe32(out, static_cast<uint32_t>(data.size()));
    const size_t typeAt = out.size();
    out += type;
    out += data;
    putBe32(out, libdeflate_crc32(0, out.data() + typeAt, out.size() - typeAt));
}

bool allOpaque(const PixelImage& p) {
    for (size_t i = 3; i < p.rgba.size(); i += 4)
        if (p.rgba[i] != 255) return false;
    return true;
}

struct CompressorFree {
    void operator()(libdeflate_compressor* c) const { libdeflate_free_compressor(c); }
};

// The device cache's pictures are written inside a frame, so this is the
// cheapest encoding every PNG reader still takes: rows unfiltered, deflated
// at libdeflate's fastest level (for a card picture about 8 ms where libpng
// at zlib's fastest level took 13-20, and a file a fifth larger than
// libpng's default level gives), three channels when every pixel is opaque,
// and only the tag beside the picture.
std::optional<std::string> fastPng(const PixelImage& p, std::string_view tag) {
    // Kept: a compressor is some hundreds of kilobytes set up anew each time.
    static const std::unique_ptr<libdeflate_compressor, CompressorFree> compressor(
        libdeflate_alloc_compressor(1));
    if (!compressor) return std::nullopt;
    const bool rgb = allOpaque(p);
    const size_t channels = rgb ? 3 : 4;
    const auto width = static_cast<size_t>(p.width);
    const size_t rowBytes = width * channels + 1;
    std::vector<uint8_t> rows(rowBytes * static_cast<size_t>(p.height));
    for (size_t y = 0; y < static_cast<size_t>(p.height); ++y) {
        uint8_t* d = rows.data() + y * rowBytes;
        *d++ = 0;  // the row's filter: none
        const uint8_t* s = p.rgba.data() + y * width * 4;
        if (!rgb) {
            std::memcpy(d, s, width * 4);
            continue;
        }
        for (size_t x = 0; x < width; ++x, d += 3, s += 4) {
            d[0] = s[0];
            d[1] = s[1];
            d[2] = s[2];
        }
    }
    std::string idat(libdeflate_zlib_compress_bound(compressor.get(), rows.size()), '\0');
    const size_t packed = libdeflate_zlib_compress(compressor.get(), rows.data(), rows.size(),
                                                   idat.data(), idat.size());
    if (packed == 0) return std::nullopt;
    idat.resize(packed);

    std::string header;
    putBe32(header, static_cast<uint32_t>(p.width));
    putBe32(header, static_cast<uint32_t>(p.height));
    // 8 bits a channel, RGB or RGBA, deflate, adaptive filters, no interlace.
    header += {8, static_cast<char>(rgb ? 2 : 6), 0, 0, 0};
    std::string text(kTagKeyword);
    text += '\0';
    text += tag;
    std::string out = "\x89PNG\r\n\x1a\n";
    out.reserve(out.size() + 3 * 12 + header.size() + text.size() + idat.size() + 12);
    putChunk(out, "IHDR", header);
    // The tag goes right after the header chunk, where pngTag looks first.
    putChunk(out, "tEXt", text);
    putChunk(out, "IDAT", idat);
    putChunk(out, "IEND", {});
    return out;
}

}  // namespace

bool PictureCodec::looksComplete(std::string_view b) {
    return pictureLooksWhole(b);
}

std::optional<PixelImage> PictureCodec::decode(std::string_view bytes) {
    // Short of memory for the pixels, the picture fails like a damaged
    // one: thrown, it would skip the loader's answer and leave every
    // asker of that name waiting for good.
    try {
        SurfacePtr raw = decodePicture(bytes);
        if (!raw) return std::nullopt;
        PixelImage p = pixelsOfSurface(raw.get());
        if (p.rgba.empty()) return std::nullopt;
        return p;
    } catch (const std::bad_alloc&) {
        return std::nullopt;
    }
}

std::optional<std::string> PictureCodec::encodePng(const PixelImage& p, std::string_view tag) {
    if (p.width <= 0 || p.height <= 0 ||
        p.rgba.size() != static_cast<size_t>(p.width) * p.height * 4)
        return std::nullopt;
    return fastPng(p, tag);
}

std::optional<std::string> PictureCodec::pngTag(std::string_view bytes) {
    std::optional<std::string> tag;
    const bool whole = walkPngChunks(bytes, [&](const PngChunk& c) {
        if (tag || c.type != "tEXt") return;
        const size_t nul = c.data.find('\0');
        if (nul != std::string_view::npos && c.data.substr(0, nul) == kTagKeyword)
            tag = std::string(c.data.substr(nul + 1));
    });
    if (!whole) return std::nullopt;
    return tag;
}

}  // namespace vh
