#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/gpu/TextureFormat.h"

namespace vh {

// The GPU side of textures: the GL renderer and the headless device implement it.
// Ids are never 0; 0 means the upload failed.
class TextureBackend {
  public:
    virtual ~TextureBackend() = default;
    virtual uint32_t uploadPixels(const PixelImage& image) = 0;
    // Writes premultiplied pixels into a rectangle (inside it) of a pixel texture.
    virtual bool updatePixels(uint32_t id, const PixelRegion& region) = 0;
    // The width of the pages small pictures may share (the pool decides
    // their height); 0 when every picture gets a texture of its own.
    virtual int pageSide() const { return 0; }
    // A pixel texture whose content is written later; 0 when refused.
    virtual uint32_t uploadBlank(int width, int height) {
        (void)width;
        (void)height;
        return 0;
    }
    // A pixel texture made with premultiplied pixels, tightly packed rows, in
    // one upload (the driver then allocates and fills it once); 0 when
    // refused or not offered, and the caller writes a blank one instead.
    virtual uint32_t uploadPremultiplied(int width, int height, const uint8_t* pixels) {
        (void)width;
        (void)height;
        (void)pixels;
        return 0;
    }
    // A texture of premultiplied greys in one channel (white's coverage) or
    // two (grey and alpha), tightly packed rows, sampled as the RGBA they
    // stand for; 0 when refused or not offered, and the caller uploads RGBA.
    virtual uint32_t uploadGreys(int width, int height, int channels, const uint8_t* bytes) {
        (void)width;
        (void)height;
        (void)channels;
        (void)bytes;
        return 0;
    }
    virtual bool supportsCompressed(TextureFormat format) const = 0;
    // Hands the data to the GPU as it is, without decoding.
    virtual uint32_t uploadCompressed(const CompressedImage& image) = 0;
    virtual void release(uint32_t id) = 0;
};

}  // namespace vh
