#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct SDL_Surface;

namespace vh {

// Pixels of the classic layer, kept premultiplied (R G B A bytes, each colour
// already multiplied by alpha, rows top down) because that is what blending
// wants. Decoded pictures come in straight and go out straight (PNG, GPU
// textures) through the conversions below.
class BitmapData {
  public:
    BitmapData() = default;
    // A transparent bitmap, or one filled with a straight 0xAARRGGBB colour.
    // Sizes are clamped to 0..kMaxSide.
    BitmapData(int width, int height, uint32_t argb = 0);

    static constexpr int kMaxSide = 8192;

    // From straight RGBA bytes; a buffer of the wrong size gives an empty
    // bitmap of the asked size.
    static BitmapData fromStraightRgba(int width, int height, const std::vector<uint8_t>& rgba);
    std::vector<uint8_t> toStraightRgba() const;
    // A decoded picture of any SDL pixel format; empty when it cannot be
    // converted.
    static BitmapData fromSurface(SDL_Surface* surface);
    // A pixel file holds the premultiplied bytes as they are kept here,
    // after a short header ("VHPM", width and height as little-endian
    // 32-bit numbers), so a picture shown before anything else is read
    // straight into place rather than decoded: the file is mapped, and its
    // pages are the pixels until something writes to them (a fresh buffer
    // costs the first frame a page fault per 4 KB). Reading gives an empty
    // bitmap for a file that is missing, short or not of this form.
    static BitmapData readPixelFile(const std::string& path);
    bool writePixelFile(const std::string& path) const;

    int width() const { return width_; }
    int height() const { return height_; }
    bool empty() const { return width_ == 0 || height_ == 0; }

    // Premultiplied bytes of one pixel (no bounds check beyond an assert-free
    // clamp: out of range reads give transparent).
    const uint8_t* pixel(int x, int y) const {
        return (mapped_ ? mapped_.get() : px_.data()) + (static_cast<size_t>(y) * width_ + x) * 4;
    }
    uint8_t* pixel(int x, int y) { return &owned()[(static_cast<size_t>(y) * width_ + x) * 4]; }
    // The straight 0xAARRGGBB colour of a pixel; transparent outside.
    uint32_t argbAt(int x, int y) const;

    void fill(uint32_t argb);
    const std::vector<uint8_t>& bytes() const { return owned(); }
    std::vector<uint8_t>& bytes() { return owned(); }

  private:
    // The pixels in a buffer of their own: a mapped file's are copied into
    // it the first time they are asked for as one or written to.
    std::vector<uint8_t>& owned() const;

    int width_ = 0;
    int height_ = 0;
    mutable std::vector<uint8_t> px_;
    // A pixel file's mapped pixels, shared by copies (never written).
    mutable std::shared_ptr<const uint8_t> mapped_;
};

}  // namespace vh
