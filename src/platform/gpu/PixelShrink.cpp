#include "platform/gpu/PixelShrink.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace vh {

namespace {

// Sums of one band of `f` rows into each output column's (red, green, blue,
// alpha, pixels), walking the input in memory order; `weighted` weighs the
// colours by their alpha (straight pixels).
template <bool weighted>
void sumBand(const uint8_t* rows, size_t w, size_t bandRows, size_t f, uint64_t* sums) {
    for (size_t y = 0; y < bandRows; ++y) {
        const uint8_t* p = rows + y * w * 4;
        uint64_t* s = sums;
        for (size_t x0 = 0; x0 < w; x0 += f, s += 5) {
            const size_t x1 = std::min(w, x0 + f);
            for (size_t x = x0; x < x1; ++x, p += 4) {
                const uint64_t weight = weighted ? p[3] : 1;
                s[0] += p[0] * weight;
                s[1] += p[1] * weight;
                s[2] += p[2] * weight;
                s[3] += p[3];
            }
            s[4] += x1 - x0;
        }
    }
}

}  // namespace

void shrinkBand(const uint8_t* rows, int width, int bandRows, int factor, bool premultiplied,
                uint64_t* sums, uint8_t* out) {
    const auto w = static_cast<size_t>(width), f = static_cast<size_t>(factor);
    const size_t ow = (w + f - 1) / f;
    std::fill(sums, sums + ow * 5, 0);
    if (premultiplied)
        sumBand<false>(rows, w, static_cast<size_t>(bandRows), f, sums);
    else
        sumBand<true>(rows, w, static_cast<size_t>(bandRows), f, sums);
    for (size_t ox = 0; ox < ow; ++ox) {
        const uint64_t* s = &sums[ox * 5];
        const uint64_t count = s[4];
        // Premultiplied colours already carry their alpha.
        const uint64_t colourWeight = premultiplied ? count : s[3];
        uint8_t* d = &out[ox * 4];
        for (int k = 0; k < 3; ++k)
            d[k] =
                colourWeight ? static_cast<uint8_t>((s[k] + colourWeight / 2) / colourWeight) : 0;
        d[3] = static_cast<uint8_t>((s[3] + count / 2) / count);
    }
}

PixelImage shrinkPixels(const PixelImage& image, int factor) {
    const auto w = static_cast<size_t>(image.width > 0 ? image.width : 0);
    const auto h = static_cast<size_t>(image.height > 0 ? image.height : 0);
    if (factor < 2 || w == 0 || h == 0 || image.rgba.size() != w * h * 4) return image;
    const auto f = static_cast<size_t>(factor);
    const size_t ow = (w + f - 1) / f, oh = (h + f - 1) / f;
    PixelImage out{static_cast<int>(ow), static_cast<int>(oh), std::vector<uint8_t>(ow * oh * 4),
                   image.premultiplied};
    // A card picture is shrunk inside a frame, so each band of rows is read
    // once, in order, into one row of sums.
    std::vector<uint64_t> sums(ow * 5);
    for (size_t oy = 0; oy < oh; ++oy) {
        const size_t bandRows = std::min(h, (oy + 1) * f) - oy * f;
        shrinkBand(image.rgba.data() + oy * f * w * 4, image.width, static_cast<int>(bandRows),
                   factor, image.premultiplied, sums.data(), &out.rgba[oy * ow * 4]);
    }
    return out;
}

}  // namespace vh
