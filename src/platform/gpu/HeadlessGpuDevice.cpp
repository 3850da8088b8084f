/*
 * Plays the part of a GPU with counters and a set of live ids, so uploads, updates and context
 * losses can be observed without drawing. Ids count up from 1 and are not reused after a release
 * or a loss.
 */
#include "platform/gpu/HeadlessGpuDevice.h"

namespace vh {

uint32_t HeadlessTextureBackend::uploadPixels(const PixelImage& image) {
    ++pixelUploads;
    lastPixels = image;
    live.insert(next_);
    return next_++;
}

bool HeadlessTextureBackend::updatePixels(uint32_t id, const PixelRegion& region) {
    if (!live.count(id)) return false;
    // The pixels belong to the caller: only the rectangle is kept.
    PixelRegion kept = region;
    kept.pixels = nullptr;
    updates.push_back(kept);
    return true;
}

bool HeadlessTextureBackend::supportsCompressed(TextureFormat format) const {
    return (format == TextureFormat::Etc1Rgb8 && takesEtc1) ||
           (format == TextureFormat::Etc2Rgb8 && takesEtc2);
}

uint32_t HeadlessTextureBackend::uploadCompressed(const CompressedImage& image) {
    // A refused format gives id 0 and leaves the counters alone.
    if (!supportsCompressed(image.format)) return 0;
    ++compressedUploads;
    live.insert(next_);
    return next_++;
}

bool HeadlessGpuDevice::requestContext() {
    if (broken) return false;
    if (readyOnRequest) ready_ = true;
    return true;
}

void HeadlessGpuDevice::loseContext() {
    ready_ = false;
    // Counted at the loss, so a context that is back before anyone looks still shows a different
    // number.
    ++generation_;
    // Whatever the context held is gone with it.
    backend_->live.clear();
}

}  // namespace vh
