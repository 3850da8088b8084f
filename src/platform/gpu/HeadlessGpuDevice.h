#pragma once

#include <cstdint>
#include <memory>
#include <set>
#include <vector>

#include "platform/gpu/GpuDevice.h"

namespace vh {

// A texture backend that keeps only bookkeeping: what was uploaded, how, and
// what is still alive.
class HeadlessTextureBackend : public TextureBackend {
  public:
    uint32_t uploadPixels(const PixelImage& image) override;
    bool updatePixels(uint32_t id, const PixelRegion& region) override;
    bool supportsCompressed(TextureFormat format) const override;
    uint32_t uploadCompressed(const CompressedImage& image) override;
    void release(uint32_t id) override { live.erase(id); }

    // Which compressed formats this pretend GPU takes.
    bool takesEtc1 = true;
    bool takesEtc2 = true;
    std::set<uint32_t> live;
    int pixelUploads = 0;
    int compressedUploads = 0;
    // Rectangles written in place, in order.
    std::vector<PixelRegion> updates;
    // The pixels of the last pixel upload (a decoded compressed texture shows here).
    PixelImage lastPixels;

  private:
    uint32_t next_ = 1;
};

// A device whose context appears, is lost and comes back when a test says.
class HeadlessGpuDevice : public GpuDevice {
  public:
    HeadlessGpuDevice() : backend_(std::make_shared<HeadlessTextureBackend>()) {}

    bool requestContext() override;
    bool contextReady() const override { return ready_; }
    uint64_t contextGeneration() const override { return generation_; }
    std::shared_ptr<TextureBackend> textureBackend() override { return backend_; }

    // The context comes on the first poll after a request (true) or only
    // when makeReady is called (false).
    bool readyOnRequest = true;
    // No context can ever be made.
    bool broken = false;
    void makeReady() { ready_ = !broken; }
    // The device loses its context (an app sent to the background, a reset).
    void loseContext();
    HeadlessTextureBackend& backend() { return *backend_; }

  private:
    std::shared_ptr<HeadlessTextureBackend> backend_;
    bool ready_ = false;
    uint64_t generation_ = 0;
};

}  // namespace vh
