/*
 * Turns decoded pictures, straight RGBA bytes and pixel files into premultiplied pixels, and back
 * again. The pixels lie in one of two places: px_, or a file mapping held by mapped_, which wins
 * while it is set. The constructor and the converters fill px_ directly, while readPixelFile only
 * sets mapped_. Code that needs a buffer goes through owned(), which first moves mapped pixels
 * into px_; argbAt reads from either place. An unusable surface or pixel file gives an empty
 * bitmap.
 */
#include "platform/classic/BitmapData.h"

#include <SDL.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>

namespace vh {

namespace {
// Scales a colour by alpha, rounding to nearest: 200 at alpha 128 gives (25600 + 127) / 255 = 100.
// The result never exceeds the alpha, and alpha 255 leaves the colour unchanged.
uint8_t mul(uint8_t c, uint8_t a) {
    return static_cast<uint8_t>((c * a + 127) / 255);
}
}  // namespace

BitmapData::BitmapData(int width, int height, uint32_t argb)
    : width_(std::clamp(width, 0, kMaxSide)), height_(std::clamp(height, 0, kMaxSide)) {
    px_.assign(static_cast<size_t>(width_) * height_ * 4, 0);
    // The zeroed buffer is already transparent, so colour 0 needs no fill.
    if (argb != 0) fill(argb);
}

// Const because both fields are mutable, so even a read through bytes() can move the pixels.
// Pointers taken from pixel() before the move point into the mapping and must not be kept.
std::vector<uint8_t>& BitmapData::owned() const {
    if (mapped_) {
        // Copy before the reset: dropping the last reference unmaps the source.
        px_.assign(mapped_.get(), mapped_.get() + static_cast<size_t>(width_) * height_ * 4);
        mapped_.reset();
    }
    return px_;
}

void BitmapData::fill(uint32_t argb) {
    owned();
    const auto a = static_cast<uint8_t>(argb >> 24);
    const uint8_t p[4] = {mul(static_cast<uint8_t>(argb >> 16), a),
                          mul(static_cast<uint8_t>(argb >> 8), a),
                          mul(static_cast<uint8_t>(argb), a), a};
    // One pixel, then what is filled doubled at each copy: a stage-sized
    // picture filled pixel by pixel cost a call per byte in the sanitized
    // build.
    const size_t size = px_.size();
    // An empty bitmap has no room for even the first pixel.
    if (size == 0) return;
    uint8_t* out = px_.data();
    std::memcpy(out, p, 4);
    for (size_t done = 4; done < size;) {
        // The filled part is the source and n never exceeds it, so the ranges don't overlap. For
        // three pixels, done goes 4, 8, 12, the last copy cut to the 4 bytes left.
        const size_t n = std::min(done, size - done);
        std::memcpy(out + done, out, n);
        done += n;
    }
}

BitmapData BitmapData::fromStraightRgba(int width, int height, const std::vector<uint8_t>& rgba) {
    BitmapData b(width, height);
    // A clamped side differs from the one asked for, so an oversized request also returns here,
    // still transparent.
    if (rgba.size() != b.px_.size() || b.width_ != width || b.height_ != height) return b;
    for (size_t i = 0; i < rgba.size(); i += 4) {
        const uint8_t a = rgba[i + 3];
        b.px_[i] = mul(rgba[i], a);
        b.px_[i + 1] = mul(rgba[i + 1], a);
        b.px_[i + 2] = mul(rgba[i + 2], a);
        b.px_[i + 3] = a;
    }
    return b;
}

namespace {

// Premultiplies rows of a decoded format that keeps red, green, blue and
// alpha at these offsets of each pixel's `Step` bytes (A -1: no alpha), so
// each format gets a loop of its own with its offsets known.
template <int Step, int R, int G, int B, int A>
void premultiplyRows(const SDL_Surface& source, uint8_t* out) {
    for (int y = 0; y < source.h; ++y) {
        // Rows are found by pitch, since a surface may pad them; the output is packed without
        // gaps.
        const uint8_t* src = static_cast<const uint8_t*>(source.pixels) +
                             static_cast<size_t>(y) * static_cast<size_t>(source.pitch);
        uint8_t* dst = out + static_cast<size_t>(y) * static_cast<size_t>(source.w) * 4;
        for (int x = 0; x < source.w; ++x, src += Step, dst += 4) {
            // The inner choice keeps the index from being negative when the format has no alpha.
            const uint8_t a = A < 0 ? 255 : src[A < 0 ? 0 : A];
            if (a == 255) {
                dst[0] = src[R], dst[1] = src[G], dst[2] = src[B], dst[3] = 255;
                continue;
            }
            dst[0] = mul(src[R], a);
            dst[1] = mul(src[G], a);
            dst[2] = mul(src[B], a);
            dst[3] = a;
        }
    }
}

}  // namespace

BitmapData BitmapData::fromSurface(SDL_Surface* surface) {
    // Oversized surfaces are refused here because the constructor would clamp the bitmap while the
    // row loop still writes the surface's full size.
    if (!surface || surface->w <= 0 || surface->h <= 0 || surface->w > kMaxSide ||
        surface->h > kMaxSide)
        return {};
    // Pictures decode as RGBA or RGB (compressed) and BGRA or BGR
    // (uncompressed bitmaps): read them as they are, premultiplied straight
    // from their rows; anything else is converted first.
    const Uint32 format = surface->format ? surface->format->format : 0;
    const bool asIs = format == SDL_PIXELFORMAT_RGB24 || format == SDL_PIXELFORMAT_BGR24 ||
                      format == SDL_PIXELFORMAT_RGBA32 || format == SDL_PIXELFORMAT_BGRA32;
    SDL_Surface* source =
        asIs ? surface : SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
    if (!source) return {};
    BitmapData b(source->w, source->h);
    SDL_LockSurface(source);
    switch (source->format->format) {
        case SDL_PIXELFORMAT_RGB24:
            premultiplyRows<3, 0, 1, 2, -1>(*source, b.px_.data());
            break;
        case SDL_PIXELFORMAT_BGR24:
            premultiplyRows<3, 2, 1, 0, -1>(*source, b.px_.data());
            break;
        case SDL_PIXELFORMAT_BGRA32:
            premultiplyRows<4, 2, 1, 0, 3>(*source, b.px_.data());
            break;
        default:
            premultiplyRows<4, 0, 1, 2, 3>(*source, b.px_.data());
            break;
    }
    SDL_UnlockSurface(source);
    // Only the converted copy is freed; the caller's surface stays theirs.
    if (source != surface) SDL_FreeSurface(source);
    return b;
}

namespace {

constexpr char kPixelFileMagic[4] = {'V', 'H', 'P', 'M'};
// Four magic bytes, then two four-byte sizes.
constexpr size_t kPixelFileHeader = 12;

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

uint32_t readLe32(const unsigned char* p) {
    return uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24;
}

// Lowest byte first whatever the host's order: 258 is written as 2, 1, 0, 0.
void writeLe32(unsigned char* p, uint32_t v) {
    for (int i = 0; i < 4; ++i) p[i] = static_cast<unsigned char>(v >> (8 * i));
}

}  // namespace

BitmapData BitmapData::readPixelFile(const std::string& path) {
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return {};
    struct stat st {};
    // Anything shorter than a header is never mapped, so the reads below stay inside the mapping.
    const bool sized = fstat(fd, &st) == 0 && st.st_size >= static_cast<off_t>(kPixelFileHeader);
    void* at = sized ? mmap(nullptr, static_cast<size_t>(st.st_size), PROT_READ,
                            MAP_PRIVATE | MAP_POPULATE, fd, 0)
                     : MAP_FAILED;
    // The mapping outlives the descriptor.
    close(fd);
    if (at == MAP_FAILED) return {};
    const size_t length = static_cast<size_t>(st.st_size);
    const auto* bytes = static_cast<const unsigned char*>(at);
    // Owns the mapping from here on, so each early return below unmaps it.
    std::shared_ptr<const uint8_t> whole(
        bytes, [length](const uint8_t* p) { munmap(const_cast<uint8_t*>(p), length); });
    if (std::memcmp(bytes, kPixelFileMagic, sizeof kPixelFileMagic) != 0) return {};
    const uint32_t width = readLe32(bytes + 4);
    const uint32_t height = readLe32(bytes + 8);
    // The sides are checked before they are multiplied. A 2 by 3 picture needs 24 bytes after the
    // header; extra bytes are ignored.
    if (width == 0 || height == 0 || width > kMaxSide || height > kMaxSide ||
        length - kPixelFileHeader < static_cast<size_t>(width) * height * 4)
        return {};
    BitmapData b;
    b.width_ = static_cast<int>(width);
    b.height_ = static_cast<int>(height);
    // Points past the header but shares ownership of the whole mapping, so munmap still gets the
    // address mmap returned.
    b.mapped_ = std::shared_ptr<const uint8_t>(whole, bytes + kPixelFileHeader);
    return b;
}

bool BitmapData::writePixelFile(const std::string& path) const {
    const std::vector<uint8_t>& px = owned();
    if (empty()) return false;
    // Written beside and then put in place: a bitmap read from the file
    // before keeps its mapped pixels, which a file cut short under it would
    // take away.
    const std::string part = path + ".part";
    File file(std::fopen(part.c_str(), "wb"));
    if (!file) return false;
    unsigned char header[kPixelFileHeader];
    std::memcpy(header, kPixelFileMagic, sizeof kPixelFileMagic);
    writeLe32(header + 4, static_cast<uint32_t>(width_));
    writeLe32(header + 8, static_cast<uint32_t>(height_));
    // The flush brings out buffered write errors before the rename can replace a good file.
    const bool written = std::fwrite(header, 1, sizeof header, file.get()) == sizeof header &&
                         std::fwrite(px.data(), 1, px.size(), file.get()) == px.size() &&
                         std::fflush(file.get()) == 0;
    file.reset();
    if (written && std::rename(part.c_str(), path.c_str()) == 0) return true;
    std::remove(part.c_str());
    return false;
}

// Division can't restore what premultiplying rounded off: 200 at alpha 128 is kept as 100 and
// comes back as 199. Fully transparent pixels come out black, which also avoids dividing by zero.
std::vector<uint8_t> BitmapData::toStraightRgba() const {
    const std::vector<uint8_t>& px = owned();
    std::vector<uint8_t> out(px.size());
    for (size_t i = 0; i < px.size(); i += 4) {
        const uint8_t a = px[i + 3];
        for (int k = 0; k < 3; ++k)
            out[i + k] =
                a == 0 ? 0 : static_cast<uint8_t>(std::min(255, (px[i + k] * 255 + a / 2) / a));
        out[i + 3] = a;
    }
    return out;
}

uint32_t BitmapData::argbAt(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
    // The const pixel() reads a mapping in place, without copying it, and checks no bounds itself.
    const uint8_t* p = pixel(x, y);
    const uint8_t a = p[3];
    if (a == 0) return 0;
    auto un = [a](uint8_t c) {
        return static_cast<uint32_t>(std::min(255, (c * 255 + a / 2) / a));
    };
    return (static_cast<uint32_t>(a) << 24) | (un(p[0]) << 16) | (un(p[1]) << 8) | un(p[2]);
}

}  // namespace vh
