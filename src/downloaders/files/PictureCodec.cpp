#include "downloaders/files/PictureCodec.h"

#include <new>

#include <SDL.h>

#include "platform/gpu/TexturePool.h"
#include "platform/picture/PictureFile.h"

namespace vh {

namespace {

constexpr std::string_view kTagKeyword = "vhpicture";

}  // namespace

bool PictureCodec::looksComplete(std::string_view b) {
    return pictureLooksWhole(b);
}

std::optional<PixelImage> PictureCodec::decode(std::string_view bytes) {
    return decode(bytes, nullptr);
}

std::optional<PixelImage> PictureCodec::decode(std::string_view bytes, const Shrink& shrink) {
    // Short of memory for the pixels, the picture fails like a damaged
    // one: thrown, it would skip the loader's answer and leave every
    // asker of that name waiting for good.
    try {
        SurfacePtr raw = decodePicture(bytes);
        if (!raw) return std::nullopt;
        const int factor = shrink ? shrink(raw->w, raw->h) : 1;
        PixelImage p =
            factor > 1 ? shrunkPixelsOfSurface(raw.get(), factor) : pixelsOfSurface(raw.get());
        if (p.rgba.empty()) return std::nullopt;
        return p;
    } catch (const std::bad_alloc&) {
        return std::nullopt;
    }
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
