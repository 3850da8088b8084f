#pragma once
// The window every first-frame program opens (SDL, a 1000 x 750 window with
// the client's GLES 3.0 context) and the swap that ends its run, so the
// programs differ only in what they do between the two.
#include <SDL.h>
#include <time.h>

#include <cstdio>

namespace first_frame {

constexpr int kWidth = 1000;
constexpr int kHeight = 750;

struct Window {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
};

// False when the video system, the window or the context cannot be had.
inline bool open(const char* title, Window& out) {
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return false;
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    out.window = SDL_CreateWindow(title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kWidth,
                                  kHeight, SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN);
    if (!out.window) return false;
    out.context = SDL_GL_CreateContext(out.window);
    return out.context != nullptr;
}

// Swaps, prints the monotonic clock (nanoseconds) at the swap and closes.
inline void swapAndClose(Window& w) {
    SDL_GL_SwapWindow(w.window);
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    std::printf("%lld\n", static_cast<long long>(ts.tv_sec) * 1000000000LL + ts.tv_nsec);
    SDL_GL_DeleteContext(w.context);
    SDL_DestroyWindow(w.window);
    SDL_Quit();
}

}  // namespace first_frame
