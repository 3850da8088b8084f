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

// The frame a gl test's client shows now, the classic layer composed above
// the GPU layer, top row first; saved under that file name in the test's
// output folder, when it has one, to be looked at.
inline std::vector<uint8_t> drawFrame(GlTestContext& gl, const std::shared_ptr<GlDevice>& device,
                                      GpuLayer* gpu, ClassicLayer& classic, int w, int h,
                                      const std::string& file) {
    ClassicPresenter presenter(device);
    GlRenderer renderer(w, h);
    EXPECT_TRUE(renderer.ok());
    renderer.renderFrame(gpu, presenter.present(classic));
    std::vector<uint8_t> rgba = gl.pixels(0, 0, w, h);
    if (const char* dir = std::getenv("VH_TEST_OUTPUT_DIR")) {
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(rgba.data(), w, h, 32, w * 4,
                                                            SDL_PIXELFORMAT_RGBA32);
        EXPECT_TRUE(s);
        if (s) {
            EXPECT_EQ(IMG_SavePNG(s, (std::string(dir) + "/" + file).c_str()), 0);
            SDL_FreeSurface(s);
        }
    }
    return rgba;
}

}  // namespace vh::test
