#pragma once

#include <memory>
#include <string>
#include <string_view>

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

}  // namespace vh
