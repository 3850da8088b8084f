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
#include "platform/gputext/BitmapTextField.h"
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

// Where a GPU label's text is drawn, in its parent's space.
inline Rect drawnText(const DisplayObject& o) {
    const auto& l = dynamic_cast<const BitmapTextField&>(o);
    const Rect t = l.textBounds();
    return {l.x() + t.x * l.scaleX(), l.y() + t.y * l.scaleY(), t.width * l.scaleX(),
            t.height * l.scaleY()};
}

// Two rectangles overlap.
inline bool meet(const Rect& a, const Rect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height &&
           b.y < a.y + a.height;
}

// The rectangle lies inside the object's bounds in its parent's space.
inline bool within(const Rect& inner, const DisplayObject& outer) {
    return inner.x >= outer.x() && inner.y >= outer.y() &&
           inner.x + inner.width <= outer.x() + outer.width() &&
           inner.y + inner.height <= outer.y() + outer.height();
}

}  // namespace vh::test
