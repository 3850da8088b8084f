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
#include "platform/gpu/GpuLayer.h"
#include "platform/render/GlDevice.h"
#include "platform/render/GlRenderer.h"
#include "unit/platform/render/GlTestContext.h"

namespace vh::test {

// The frame as the client draws it now, the classic layer composed above
// the GPU layer; RGBA, top row first.
inline std::vector<uint8_t> drawFrame(const std::shared_ptr<GlDevice>& device,
                                      ClassicLayer& classic, GpuLayer* gpu, const GlTestContext& gl,
                                      int w, int h) {
    ClassicPresenter presenter(device);
    GlRenderer renderer(w, h);
    EXPECT_TRUE(renderer.ok());
    renderer.renderFrame(gpu, presenter.present(classic));
    return gl.pixels(0, 0, w, h);
}

// Saves a frame under that file name in the test's output folder, when the
// test has one, to be looked at.
inline void savePicture(std::vector<uint8_t>& rgba, int w, int h, const std::string& file) {
    const char* dir = std::getenv("VH_TEST_OUTPUT_DIR");
    if (!dir) return;
    SDL_Surface* s =
        SDL_CreateRGBSurfaceWithFormatFrom(rgba.data(), w, h, 32, w * 4, SDL_PIXELFORMAT_RGBA32);
    ASSERT_TRUE(s);
    EXPECT_EQ(IMG_SavePNG(s, (std::string(dir) + "/" + file).c_str()), 0);
    SDL_FreeSurface(s);
}

// Both: the frame drawn now, saved under that file name.
inline std::vector<uint8_t> drawFrame(GlTestContext& gl, const std::shared_ptr<GlDevice>& device,
                                      GpuLayer* gpu, ClassicLayer& classic, int w, int h,
                                      const std::string& file) {
    std::vector<uint8_t> rgba = drawFrame(device, classic, gpu, gl, w, h);
    savePicture(rgba, w, h, file);
    return rgba;
}

}  // namespace vh::test
