#pragma once

#include <functional>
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
    // How many times smaller each way a picture of that size is wanted (1:
    // as it is).
    using Shrink = std::function<int(int width, int height)>;
    // Shrunk as shrinkPixels would shrink the whole, while it is converted.
    static std::optional<PixelImage> decode(std::string_view bytes, const Shrink& shrink);
    // The tag of a PNG the device cache wrote in earlier runs (a text chunk
    // holding the picture's name); none for any other bytes, including a PNG
    // whose chunks stop before their end.
    static std::optional<std::string> pngTag(std::string_view bytes);
    // Whether the bytes run to the end marker of their format.
    static bool looksComplete(std::string_view bytes);
};

}  // namespace vh
