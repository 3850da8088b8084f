#pragma once

#include <optional>

#include "platform/gpu/TextureFormat.h"

namespace vh {

// Decodes ETC1 and ETC2 RGB blocks to RGBA, for a GPU that takes neither.
class EtcDecoder {
  public:
    // Nullopt when the data is shorter than the image needs or the size is absurd.
    static std::optional<PixelImage> decode(const CompressedImage& image);
    // One 8-byte block into 16 RGBA pixels (row-major 4x4). ETC1 data decodes
    // the same either way; `etc2` enables the modes ETC2 adds.
    static void decodeBlock(const uint8_t* block, bool etc2, uint8_t out[64]);
};

}  // namespace vh
