// Any bytes given as a picture decode to nothing or to a picture of a size
// the client draws, never hang and never leak; only a whole PNG or JPEG may
// decode at all.
#include <SDL.h>

#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/gpu/TextureFormat.h"
#include "platform/picture/PictureFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const bool whole = vh::pictureLooksWhole(bytes);
    vh::SurfacePtr s = vh::decodePicture(bytes);
    if (!s) return 0;
    if (!whole || vh::pictureFormat(bytes) == vh::PictureFormat::None) std::abort();
    if (s->w < 1 || s->h < 1 || s->w > vh::kMaxTextureSide || s->h > vh::kMaxTextureSide)
        std::abort();
    return 0;
}
