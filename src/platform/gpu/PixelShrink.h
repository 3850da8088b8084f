#pragma once

#include <cstdint>

#include "platform/gpu/TextureFormat.h"

namespace vh {

// The picture made `factor` times smaller each way, each pixel the average of
// the block it covers (weighted by alpha, so the colour of transparent pixels
// never bleeds into their neighbours); a last row or column of blocks cut by
// the edge averages what it holds. A factor below 2, or an image whose bytes
// do not match its size, comes back as it is.
PixelImage shrinkPixels(const PixelImage& image, int factor);

// One band of that: `bandRows` (at most `factor`) rows of R G B A pixels,
// `width` wide and packed, averaged into one row of the shrunk picture
// (`out`, (width + factor - 1) / factor pixels), exactly as shrinkPixels
// averages them. `sums` holds 5 per output pixel. For pictures shrunk as
// they are converted, a band at a time.
void shrinkBand(const uint8_t* rows, int width, int bandRows, int factor, bool premultiplied,
                uint64_t* sums, uint8_t* out);

}  // namespace vh
