#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/gpu/TextureFormat.h"

namespace vh {

// PNG and JPEG pictures as the loaders take them: bytes from a file or the
// content host that are not a whole picture of one of the two (an error
// page, a cut body, a damaged file) decode to nothing.
struct PictureCodec {
    static std::optional<PixelImage> decode(std::string_view bytes);
    // A PNG of the pixels carrying `tag` as a text chunk; none when the
    // pixels cannot be encoded.
    static std::optional<std::string> encodePng(const PixelImage& pixels, std::string_view tag);
    // The tag of a PNG made by encodePng; none for any other bytes,
    // including a PNG whose chunks stop before their end.
    static std::optional<std::string> pngTag(std::string_view bytes);
    // Whether the bytes run to the end marker of their format.
    static bool looksComplete(std::string_view bytes);
};

}  // namespace vh
