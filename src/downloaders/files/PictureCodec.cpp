#include "downloaders/files/PictureCodec.h"

#include <SDL_image.h>

#include <array>
#include <cstdint>
#include <cstring>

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

// Collects what SDL_image writes into a string.
SDL_RWops* stringWriter(std::string& out) {
    SDL_RWops* rw = SDL_AllocRW();
    if (!rw) return nullptr;
    rw->type = SDL_RWOPS_UNKNOWN;
    rw->hidden.unknown.data1 = &out;
    rw->size = [](SDL_RWops* c) -> Sint64 {
        return static_cast<Sint64>(static_cast<std::string*>(c->hidden.unknown.data1)->size());
    };
    rw->seek = [](SDL_RWops* c, Sint64, int) -> Sint64 {
        return static_cast<Sint64>(static_cast<std::string*>(c->hidden.unknown.data1)->size());
    };
    rw->read = [](SDL_RWops*, void*, size_t, size_t) -> size_t { return 0; };
    rw->write = [](SDL_RWops* c, const void* p, size_t size, size_t n) -> size_t {
        static_cast<std::string*>(c->hidden.unknown.data1)
            ->append(static_cast<const char*>(p), size * n);
        return n;
    };
    rw->close = [](SDL_RWops* c) -> int {
        SDL_FreeRW(c);
        return 0;
    };
    return rw;
}

}  // namespace

bool PictureCodec::looksComplete(std::string_view b) {
    return pictureLooksWhole(b);
}

std::optional<PixelImage> PictureCodec::decode(std::string_view bytes) {
    SurfacePtr raw = decodePicture(bytes);
    if (!raw) return std::nullopt;
    SurfacePtr rgba(SDL_ConvertSurfaceFormat(raw.get(), SDL_PIXELFORMAT_RGBA32, 0));
    if (!rgba) return std::nullopt;
    PixelImage p;
    p.width = rgba->w;
    p.height = rgba->h;
    p.rgba.resize(static_cast<size_t>(p.width) * p.height * 4);
    SDL_LockSurface(rgba.get());
    for (int y = 0; y < p.height; ++y)
        std::memcpy(
            &p.rgba[static_cast<size_t>(y) * p.width * 4],
            static_cast<const uint8_t*>(rgba->pixels) + static_cast<size_t>(y) * rgba->pitch,
            static_cast<size_t>(p.width) * 4);
    SDL_UnlockSurface(rgba.get());
    return p;
}

std::optional<std::string> PictureCodec::encodePng(const PixelImage& p, std::string_view tag) {
    if (p.width <= 0 || p.height <= 0 ||
        p.rgba.size() != static_cast<size_t>(p.width) * p.height * 4)
        return std::nullopt;
    SDL_Surface* s =
        SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(p.rgba.data()), p.width, p.height,
                                           32, p.width * 4, SDL_PIXELFORMAT_RGBA32);
    if (!s) return std::nullopt;
    std::string png;
    SDL_RWops* rw = stringWriter(png);
    const bool ok = rw && IMG_SavePNG_RW(s, rw, 1) == 0;
    SDL_FreeSurface(s);
    if (!ok || pictureFormat(png) != PictureFormat::Png || png.size() < 33) return std::nullopt;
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
