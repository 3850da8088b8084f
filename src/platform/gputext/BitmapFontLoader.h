#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/gpu/PackedPixels.h"
#include "platform/text/FontRegistry.h"

namespace vh {

class TexturePool;

// Registers a bitmap font from its description file and the atlas pictures
// it names (looked up next to it), with textures of the given pool. False,
// registering nothing, when the description cannot be read or parsed; an
// atlas that cannot be read leaves an empty texture, so the font measures
// but draws nothing. The atlases reach the GPU cut to the rows their glyphs
// lie in (the description's page height then says so).
// Whether an atlas name from a description is a plain file name beside it:
// a name that climbs out of the folder is not followed.
bool isPlainPageName(std::string_view file);

bool loadBitmapFont(FontRegistry& registry, TexturePool& textures,
                    const std::string& descriptionPath);

// How many atlas pictures this process has decoded. Each is decoded once and
// its pixels kept (packed, without their long runs of clear texels): every new GPU context (a
// screen that asks for one, a lost one coming back) and every new client registers its fonts again,
// each time from the same pixels.
size_t bitmapFontPagesDecoded();
// The bytes those kept pixels take.
size_t bitmapFontPageBytesKept();

}  // namespace vh
