// Loaded into the client binary (LD_PRELOAD) by the first-frame benchmark:
// the first swap prints the monotonic clock (nanoseconds) and ends the
// process there, so the client is measured exactly as players start it,
// with nothing of the benchmark built into it.
#include <SDL.h>
#include <dlfcn.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>

extern "C" void SDL_GL_SwapWindow(SDL_Window* window) {
    using Swap = void (*)(SDL_Window*);
    static const Swap real = reinterpret_cast<Swap>(dlsym(RTLD_NEXT, "SDL_GL_SwapWindow"));
    if (!real) _exit(3);
    real(window);
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    std::printf("\n%lld\n", static_cast<long long>(ts.tv_sec) * 1000000000LL + ts.tv_nsec);
    std::fflush(stdout);
    _exit(0);
}
