#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/gpu/TextureFormat.h"

namespace vh {

// Pixels kept in as few channels as hold them exactly, for pictures kept in
// memory long after their upload: the atlases are white glyphs (alpha alone)
// or white glyphs in a black outline (one grey and alpha), a quarter or a
// half of the four channels.
struct PackedPixels {
    int width = 0;
    int height = 0;
    // 1: alpha over white, 2: grey and alpha, 4: R G B A as decoded.
    int channels = 4;
    std::vector<uint8_t> bytes;
    bool premultiplied = false;
};

// Rows of R G B A pixels read in place, `pitch` bytes apart.
struct PixelRows {
    int width = 0;
    int height = 0;
    const uint8_t* pixels = nullptr;
    size_t pitch = 0;
    bool premultiplied = false;
};

// Premultiplied on the way when asked, so a picture kept for upload after
// upload is never converted again.
PackedPixels packPixels(const PixelRows& rows, bool premultiply = false);
PackedPixels packPixels(PixelImage image, bool premultiply = false);
// Premultiplied on the way when asked, as textures hold them: the atlas is
// then converted in the one buffer instead of in a copy of it.
PixelImage unpackPixels(const PackedPixels& packed, bool premultiply = false);

}  // namespace vh
