#pragma once

#include <SDL.h>

#include <memory>

namespace vh {

// The owning wrappers of the raw SDL handles. Only the window module uses
// SDL directly; every handle it makes is held by one of these, so a failure
// half-way through opening releases what was made.

// Holds SDL's video and event subsystems for as long as it lives; SDL counts
// nested initialisations, so several can exist.
class SdlVideo {
  public:
    SdlVideo() : ok_(SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) == 0) {}
    ~SdlVideo() {
        if (ok_) {
            SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        }
    }
    SdlVideo(const SdlVideo&) = delete;
    SdlVideo& operator=(const SdlVideo&) = delete;
    bool ok() const { return ok_; }

  private:
    bool ok_;
};

struct SdlWindowDeleter {
    void operator()(SDL_Window* w) const { SDL_DestroyWindow(w); }
};
using SdlWindowPtr = std::unique_ptr<SDL_Window, SdlWindowDeleter>;

// SDL_GLContext is a plain pointer type; the context is deleted before its
// window (members are destroyed in reverse order).
struct SdlGlContextDeleter {
    void operator()(void* c) const { SDL_GL_DeleteContext(c); }
};
using SdlGlContextPtr = std::unique_ptr<void, SdlGlContextDeleter>;

}  // namespace vh
