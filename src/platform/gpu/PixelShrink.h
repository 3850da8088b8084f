#pragma once

#include "platform/gpu/TextureFormat.h"

namespace vh {

// The picture made `factor` times smaller each way, each pixel the average of
// the block it covers (weighted by alpha, so the colour of transparent pixels
// never bleeds into their neighbours); a last row or column of blocks cut by
// the edge averages what it holds. A factor below 2, or an image whose bytes
// do not match its size, comes back as it is.
PixelImage shrinkPixels(const PixelImage& image, int factor);

}  // namespace vh
