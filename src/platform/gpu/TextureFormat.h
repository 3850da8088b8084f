#pragma once

#include <cstdint>
#include <vector>

namespace vh {

// Grey8 and GreyAlpha8 hold premultiplied white-to-black pictures in one
// channel (the coverage of white) or two (grey and alpha), sampled as the
// RGBA they stand for.
enum class TextureFormat : uint8_t { Rgba8, Etc1Rgb8, Etc2Rgb8, Grey8, GreyAlpha8 };

// Larger than any texture a GPU of ours takes; a file or decode that asks for
// more is refused, which also keeps hostile headers from asking for huge
// allocations.
inline constexpr int kMaxTextureSide = 16384;
// The most pixels a picture file may hold: sixteen times the largest the
// game draws, and far below what a file of a few bytes may claim, which
// would stall the frame and take gigabytes to decode.
inline constexpr int64_t kMaxPicturePixels = int64_t{4096} * 4096;

// Decoded pixels: 4 bytes a pixel, R G B A, rows top down; straight alpha
// unless marked premultiplied (what the classic layer composes).
struct PixelImage {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;
    bool premultiplied = false;
};

// A rectangle of premultiplied pixels inside a larger picture, for updating
// part of a texture in place: `pixels` is the rectangle's top-left pixel and
// rows are `rowPixels` apart.
struct PixelRegion {
    int x = 0, y = 0, width = 0, height = 0;
    const uint8_t* pixels = nullptr;
    int rowPixels = 0;
};

// The first mip level of a compressed texture file, as the GPU takes it.
struct CompressedImage {
    TextureFormat format = TextureFormat::Etc1Rgb8;
    int width = 0;
    int height = 0;
    std::vector<uint8_t> data;
};

// Bytes of one level of 4x4 blocks of 8 bytes (both ETC formats here).
inline uint64_t etcLevelSize(int width, int height) {
    if (width <= 0 || height <= 0) return 0;
    return static_cast<uint64_t>((width + 3) / 4) * static_cast<uint64_t>((height + 3) / 4) * 8;
}

}  // namespace vh
