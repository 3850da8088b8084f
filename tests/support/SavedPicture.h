#pragma once

#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "platform/classic/ClassicLayer.h"
#include "platform/classic/ClassicPresenter.h"
#include "platform/render/GlDevice.h"
#include "platform/render/GlRenderer.h"
#include "unit/platform/render/GlTestContext.h"

namespace vh::test {

// Saves a drawn frame (RGBA, top row first) under that file name in the
// test's output folder (VH_TEST_OUTPUT_DIR), for a person to look at; does
// nothing when the test has no output folder.
inline void savePictureForLooking(std::vector<uint8_t>& rgba, int w, int h,
                                  const std::string& file) {
    const char* dir = std::getenv("VH_TEST_OUTPUT_DIR");
    if (!dir) return;
    SDL_Surface* s =
        SDL_CreateRGBSurfaceWithFormatFrom(rgba.data(), w, h, 32, w * 4, SDL_PIXELFORMAT_RGBA32);
    EXPECT_TRUE(s);
    if (!s) return;
    EXPECT_EQ(IMG_SavePNG(s, (std::string(dir) + "/" + file).c_str()), 0);
    SDL_FreeSurface(s);
}

// The client's frame as drawn now (the GPU layer, the classic layer over
// it), top row first, saved under that file name for a look.
template <class GpuLayerPtr>
std::vector<uint8_t> drawClientFrame(const std::shared_ptr<GlDevice>& device, ClassicLayer& classic,
                                     const GpuLayerPtr& gpu, const GlTestContext& gl, int w, int h,
                                     const std::string& file) {
    ClassicPresenter presenter(device);
    GlRenderer renderer(w, h);
    EXPECT_TRUE(renderer.ok());
    renderer.renderFrame(gpu, presenter.present(classic));
    std::vector<uint8_t> rgba = gl.pixels(0, 0, w, h);
    savePictureForLooking(rgba, w, h, file);
    return rgba;
}

}  // namespace vh::test
