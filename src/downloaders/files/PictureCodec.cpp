#include "downloaders/files/PictureCodec.h"

#include <SDL.h>
#include <png.h>

#include <array>
#include <cstdint>
#include <cstring>

#include "platform/gpu/TexturePool.h"
#include "platform/picture/PictureFile.h"

namespace vh {

namespace {

constexpr std::string_view kTagKeyword = "vhpicture";

void putBe32(std::string& out, uint32_t v) {
    for (int i = 3; i >= 0; --i) out += static_cast<char>((v >> (8 * i)) & 0xFF);
}

uint32_t crc32(std::string_view bytes) {
    static const std::array<uint32_t, 256> table = [] {
        std::array<uint32_t, 256> t{};
        for (uint32_t n = 0; n < 256; ++n) {
            uint32_t c = n;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    uint32_t c = 0xFFFFFFFFu;
    for (char ch : bytes) c = table[(c ^ static_cast<uint8_t>(ch)) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

// The device cache's pictures are written inside a frame: the fastest
// deflate and the cheap "up" filter, as the default settings took about
// 90 ms for a card picture, for somewhat larger files.
std::optional<std::string> fastPng(const PixelImage& p) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!png) return std::nullopt;
    png_infop info = png_create_info_struct(png);
    std::string out;
    // libpng reports failures by jumping back here; nothing with a
    // destructor is made between this point and the writes.
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return std::nullopt;
    }
    png_set_write_fn(
        png, &out,
        [](png_structp s, png_bytep data, png_size_t n) {
            static_cast<std::string*>(png_get_io_ptr(s))
                ->append(reinterpret_cast<const char*>(data), n);
        },
        nullptr);
    png_set_compression_level(png, 1);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_UP);
    png_set_IHDR(png, info, static_cast<png_uint_32>(p.width), static_cast<png_uint_32>(p.height),
                 8, PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_BASE,
                 PNG_FILTER_TYPE_BASE);
    png_write_info(png, info);
    for (int y = 0; y < p.height; ++y)
        png_write_row(png, p.rgba.data() + static_cast<size_t>(y) * p.width * 4);
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

}  // namespace

bool PictureCodec::looksComplete(std::string_view b) {
    return pictureLooksWhole(b);
}

std::optional<PixelImage> PictureCodec::decode(std::string_view bytes) {
    SurfacePtr raw = decodePicture(bytes);
    if (!raw) return std::nullopt;
    PixelImage p = pixelsOfSurface(raw.get());
    if (p.rgba.empty()) return std::nullopt;
    return p;
}

std::optional<std::string> PictureCodec::encodePng(const PixelImage& p, std::string_view tag) {
    if (p.width <= 0 || p.height <= 0 ||
        p.rgba.size() != static_cast<size_t>(p.width) * p.height * 4)
        return std::nullopt;
    const std::optional<std::string> written = fastPng(p);
    if (!written) return std::nullopt;
    const std::string& png = *written;
    if (pictureFormat(png) != PictureFormat::Png || png.size() < 33) return std::nullopt;
    // The tag goes right after the header chunk, where pngTag looks first.
    std::string chunk = "tEXt";
    chunk += kTagKeyword;
    chunk += '\0';
    chunk += tag;
    std::string out = png.substr(0, 33);
    putBe32(out, static_cast<uint32_t>(chunk.size() - 4));
    out += chunk;
    putBe32(out, crc32(chunk));
    out += png.substr(33);
    return out;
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
