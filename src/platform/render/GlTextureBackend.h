#pragma once

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "platform/gpu/TextureBackend.h"

namespace vh {

// Textures in the current GLES 3.0 context: plain RGBA without mipmaps, and
// ETC1/ETC2 data handed to glCompressedTexImage2D as it is.
class GlTextureBackend : public TextureBackend {
  public:
    // Reads what the current context takes; call with the context current.
    GlTextureBackend();

    ~GlTextureBackend() override;
    GlTextureBackend(const GlTextureBackend&) = delete;
    GlTextureBackend& operator=(const GlTextureBackend&) = delete;

    // Textures hold premultiplied pixels; straight pictures are converted.
    uint32_t uploadPixels(const PixelImage& image) override;
    // Kept until the next frame is drawn (writeDeferred): the driver would
    // otherwise wait for the frame still being drawn from that texture
    // before writing into it, once for every picture placed on a page.
    bool updatePixels(uint32_t id, const PixelRegion& region) override;
    // Writes what updatePixels kept, in the order it came; every live
    // backend's, with its context current. The renderer calls it before
    // drawing.
    static void writeDeferred();
    int pageSide() const override { return pageSide_; }
    uint32_t uploadBlank(int width, int height) override;
    uint32_t uploadPremultiplied(int width, int height, const uint8_t* pixels) override;
    // R8 or RG8, swizzled so the renderer's shaders read the RGBA it stands for.
    uint32_t uploadGreys(int width, int height, int channels, const uint8_t* bytes) override;
    // 0: every picture gets its own texture (tests compare both ways).
    void setPageSide(int side) { pageSide_ = side; }
    bool supportsCompressed(TextureFormat format) const override;
    uint32_t uploadCompressed(const CompressedImage& image) override;
    void release(uint32_t id) override;

    // Pixel textures made (written at once or blank), and rectangles written later.
    int pixelUploads() const { return pixelUploads_; }
    int compressedUploads() const { return compressedUploads_; }
    int pixelUpdates() const { return pixelUpdates_; }
    // Bytes of the textures made and not yet released, as the driver stores
    // them (no mipmaps), and the most they came to since the last reset.
    size_t bytesHeld() const { return bytesHeld_; }
    size_t peakBytesHeld() const { return peakBytesHeld_; }
    size_t texturesHeld() const { return sizes_.size(); }
    void resetPeakBytes() { peakBytesHeld_ = bytesHeld_; }
    // Pretend the GL lacks a format (tests of the fallbacks).
    void refuse(TextureFormat format);
    // The context is gone: its names mean nothing now and may be reused by
    // the next context, so releases are ignored from here on.
    void abandon() { abandoned_ = true; }

  private:
    // A rectangle of pixels waiting to be written, copied row by row.
    struct Write {
        uint32_t id;
        int x, y, width, height;
        std::vector<uint8_t> pixels;
    };
    void writeOwn();
    // Counts a texture made (0: none was).
    uint32_t held(uint32_t id, size_t bytes);

    std::vector<Write> deferred_;
    bool abandoned_ = false;
    bool etc1_ = false;
    bool etc2_ = false;
    bool greys_ = true;
    int pixelUploads_ = 0;
    int compressedUploads_ = 0;
    int pixelUpdates_ = 0;
    std::unordered_map<uint32_t, size_t> sizes_;
    size_t bytesHeld_ = 0;
    size_t peakBytesHeld_ = 0;
    int pageSide_ = 2048;  // a side every GLES 3.0 context takes
};

}  // namespace vh
