#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/gpu/TextureFormat.h"
#include "platform/text/FontRegistry.h"

namespace vh {

class TexturePool;

// Registers a bitmap font from its description file and the atlas pictures
// it names (looked up next to it), with textures of the given pool. False,
// registering nothing, when the description cannot be read or parsed; an
// atlas that cannot be read leaves an empty texture, so the font measures
// but draws nothing.
// Whether an atlas name from a description is a plain file name beside it:
// a name that climbs out of the folder is not followed.
bool isPlainPageName(std::string_view file);

bool loadBitmapFont(FontRegistry& registry, TexturePool& textures,
                    const std::string& descriptionPath);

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
PackedPixels packPixels(PixelImage image);
// Premultiplied on the way when asked, as textures hold them: the atlas is
// then converted in the one buffer instead of in a copy of it.
PixelImage unpackPixels(const PackedPixels& packed, bool premultiply = false);

// How many atlas pictures this process has decoded. Each is decoded once and
// its pixels kept (packed): every new GPU context (a screen that asks for one, a lost
// one coming back) and every new client registers its fonts again, each
// time from the same pixels.
size_t bitmapFontPagesDecoded();
// The bytes those kept pixels take.
size_t bitmapFontPageBytesKept();

}  // namespace vh
