#include "platform/picture/PictureFile.h"

#include <SDL.h>
#include <SDL_image.h>
#include <dlfcn.h>

#include <cstdint>
#include <fstream>

#include "platform/gpu/TextureFormat.h"

namespace vh {

namespace {

constexpr std::string_view kPngSignature("\x89PNG\r\n\x1a\n", 8);

// The decoders' library is opened when the first picture is decoded rather
// than loaded with the binary: with its codecs it is seven shared libraries
// that the first frame, drawn from pixel files, does not need. Opened once
// and kept, as the surfaces it makes may live to the end.
struct Decoders {
    decltype(&IMG_LoadPNG_RW) png = nullptr;
    decltype(&IMG_LoadJPG_RW) jpeg = nullptr;
};

const Decoders& decoders() {
    static const Decoders opened = [] {
        Decoders d;
        if (void* library = dlopen("libSDL2_image-2.0.so.0", RTLD_NOW | RTLD_LOCAL)) {
            d.png = reinterpret_cast<decltype(d.png)>(dlsym(library, "IMG_LoadPNG_RW"));
            d.jpeg = reinterpret_cast<decltype(d.jpeg)>(dlsym(library, "IMG_LoadJPG_RW"));
        }
        return d;
    }();
    return opened;
}

uint8_t byteAt(std::string_view b, size_t at) {
    return static_cast<uint8_t>(b[at]);
}

uint32_t readBe32(std::string_view b, size_t at) {
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v = (v << 8) | byteAt(b, at + i);
    return v;
}

uint32_t readBe16(std::string_view b, size_t at) {
    return (static_cast<uint32_t>(byteAt(b, at)) << 8) | byteAt(b, at + 1);
}

bool drawableSide(uint32_t side) {
    return side > 0 && side <= static_cast<uint32_t>(kMaxTextureSide);
}

bool drawableSize(uint32_t width, uint32_t height) {
    return drawableSide(width) && drawableSide(height) &&
           int64_t{width} * height <= kMaxPicturePixels;
}

bool pngLooksWhole(std::string_view b) {
    bool first = true;
    bool header = false;
    const bool whole = walkPngChunks(b, [&](const PngChunk& c) {
        // The size comes from the header, which must open the file.
        if (first && c.type == "IHDR" && c.data.size() == 13)
            header = drawableSize(readBe32(c.data, 0), readBe32(c.data, 4));
        first = false;
    });
    return whole && header;
}

// Frame headers (SOF0 to SOF15) carry the size; 0xC4, 0xC8 and 0xCC share
// the range but are other segments.
bool isFrameHeader(uint8_t marker) {
    return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

bool jpegLooksWhole(std::string_view b) {
    // Some encoders pad after the end marker; a cut file has none.
    size_t end = b.size();
    while (end > 4 && b[end - 1] == '\0') --end;
    if (end < 4 || byteAt(b, end - 2) != 0xFF || byteAt(b, end - 1) != 0xD9) return false;
    // The segments before the scan, each inside the file, one of them the
    // frame header with a size the client can draw.
    bool sized = false;
    size_t at = 2;
    while (at + 4 <= end) {
        if (byteAt(b, at) != 0xFF) return false;
        const uint8_t marker = byteAt(b, at + 1);
        if (marker == 0xFF) {  // fill byte
            ++at;
            continue;
        }
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {  // no length
            at += 2;
            continue;
        }
        if (marker == 0xD8 || marker == 0xD9) return false;
        const size_t length = readBe16(b, at + 2);
        if (length < 2 || length > end - at - 2) return false;
        if (isFrameHeader(marker)) {
            if (length < 7) return false;
            sized = drawableSize(readBe16(b, at + 5), readBe16(b, at + 7));
            if (!sized) return false;
        }
        if (marker == 0xDA) return sized;  // the scan: coded data up to the end
        at += 2 + length;
    }
    return false;
}

}  // namespace

PictureFormat pictureFormat(std::string_view b) {
    if (b.substr(0, kPngSignature.size()) == kPngSignature) return PictureFormat::Png;
    if (b.size() >= 3 && byteAt(b, 0) == 0xFF && byteAt(b, 1) == 0xD8 && byteAt(b, 2) == 0xFF)
        return PictureFormat::Jpeg;
    return PictureFormat::None;
}

bool walkPngChunks(std::string_view b, const std::function<void(const PngChunk&)>& each) {
    if (pictureFormat(b) != PictureFormat::Png) return false;
    size_t at = kPngSignature.size();
    while (at + 12 <= b.size()) {
        const uint32_t len = readBe32(b, at);
        if (len > b.size() - at - 12) return false;
        const PngChunk c{b.substr(at + 4, 4), b.substr(at + 8, len)};
        each(c);
        if (c.type == "IEND") return true;
        at += 12 + static_cast<size_t>(len);
    }
    return false;
}

bool pictureLooksWhole(std::string_view bytes) {
    switch (pictureFormat(bytes)) {
        case PictureFormat::Png:
            return pngLooksWhole(bytes);
        case PictureFormat::Jpeg:
            return jpegLooksWhole(bytes);
        case PictureFormat::None:
            break;
    }
    return false;
}

void SurfaceDeleter::operator()(SDL_Surface* surface) const {
    SDL_FreeSurface(surface);
}

SurfacePtr decodePicture(std::string_view bytes) {
    if (bytes.size() > static_cast<size_t>(INT32_MAX) || !pictureLooksWhole(bytes)) return nullptr;
    // The decoder is named, never chosen from the content.
    const auto decode =
        pictureFormat(bytes) == PictureFormat::Png ? decoders().png : decoders().jpeg;
    if (!decode) return nullptr;
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (!rw) return nullptr;
    SDL_Surface* s = decode(rw);
    SDL_RWclose(rw);
    SurfacePtr out(s);
    if (out && !drawableSize(static_cast<uint32_t>(out->w), static_cast<uint32_t>(out->h)))
        out.reset();
    return out;
}

SurfacePtr loadPictureFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) return nullptr;
    const std::streamoff size = in.tellg();
    if (size < 0 || static_cast<uint64_t>(size) > kMaxPictureFileBytes) return nullptr;
    std::string bytes(static_cast<size_t>(size), '\0');
    in.seekg(0);
    if (!in.read(bytes.data(), size)) return nullptr;
    return decodePicture(bytes);
}

}  // namespace vh
