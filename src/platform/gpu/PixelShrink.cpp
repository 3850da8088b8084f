#include "platform/gpu/PixelShrink.h"

#include <cstddef>
#include <cstdint>

namespace vh {

PixelImage shrinkPixels(const PixelImage& image, int factor) {
    const auto w = static_cast<size_t>(image.width > 0 ? image.width : 0);
    const auto h = static_cast<size_t>(image.height > 0 ? image.height : 0);
    if (factor < 2 || w == 0 || h == 0 || image.rgba.size() != w * h * 4) return image;
    const auto f = static_cast<size_t>(factor);
    const size_t ow = (w + f - 1) / f, oh = (h + f - 1) / f;
    PixelImage out{static_cast<int>(ow), static_cast<int>(oh), std::vector<uint8_t>(ow * oh * 4),
                   image.premultiplied};
    for (size_t oy = 0; oy < oh; ++oy) {
        for (size_t ox = 0; ox < ow; ++ox) {
            uint64_t sum[4] = {0, 0, 0, 0};
            uint64_t count = 0;
            for (size_t y = oy * f; y < h && y < (oy + 1) * f; ++y) {
                for (size_t x = ox * f; x < w && x < (ox + 1) * f; ++x) {
                    const uint8_t* p = &image.rgba[(y * w + x) * 4];
                    // Premultiplied colours already carry their alpha.
                    const uint64_t weight = image.premultiplied ? 1 : p[3];
                    for (int k = 0; k < 3; ++k) sum[k] += p[k] * weight;
                    sum[3] += p[3];
                    count += 1;
                }
            }
            uint8_t* d = &out.rgba[(oy * ow + ox) * 4];
            const uint64_t colourWeight = image.premultiplied ? count : sum[3];
            for (int k = 0; k < 3; ++k)
                d[k] = colourWeight
                           ? static_cast<uint8_t>((sum[k] + colourWeight / 2) / colourWeight)
                           : 0;
            d[3] = static_cast<uint8_t>((sum[3] + count / 2) / count);
        }
    }
    return out;
}

}  // namespace vh
