#pragma once

#include <GLES3/gl3.h>
#include <SDL.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace vh::test {

// A hidden window with a GLES 3.0 context, for pixel tests and benchmarks
// (run with SDL_VIDEODRIVER=offscreen; no display needed).
class GlTestContext {
  public:
    GlTestContext(int w, int h) : w_(w), h_(h) {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return;
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
        window_ = SDL_CreateWindow("gl test", 0, 0, w, h, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        if (window_) context_ = SDL_GL_CreateContext(window_);
    }
    ~GlTestContext() {
        if (context_) SDL_GL_DeleteContext(context_);
        if (window_) SDL_DestroyWindow(window_);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    GlTestContext(const GlTestContext&) = delete;
    GlTestContext& operator=(const GlTestContext&) = delete;

    bool ok() const { return context_ != nullptr; }
    // Shows the frame drawn, as the client's window does after a drawn frame;
    // the driver finishes its queued drawing here.
    void swap() {
        if (window_) SDL_GL_SwapWindow(window_);
    }
    // RGBA of a pixel, y counted from the top as the layers count it.
    std::array<uint8_t, 4> pixel(int x, int y) const {
        std::array<uint8_t, 4> p{};
        glReadPixels(x, h_ - 1 - y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, p.data());
        return p;
    }
    // A block of pixels, rows top down.
    std::vector<uint8_t> pixels(int x, int y, int w, int h) const {
        std::vector<uint8_t> raw(static_cast<size_t>(w) * h * 4), out(raw.size());
        glReadPixels(x, h_ - y - h, w, h, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
        for (int row = 0; row < h; ++row) {
            std::copy(raw.begin() + (h - 1 - row) * w * 4, raw.begin() + (h - row) * w * 4,
                      out.begin() + row * w * 4);
        }
        return out;
    }

  private:
    int w_, h_;
    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
};

}  // namespace vh::test
