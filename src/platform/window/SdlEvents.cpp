#include "platform/window/SdlEvents.h"

#include "platform/runtime/Guarded.h"

namespace vh {

namespace {
void fire(const std::function<void()>& handler) {
    if (handler) {
        runGuarded(handler);
    }
}
}  // namespace

void SdlEvents::pumpEvents() {
    SDL_Event e;
    while (SDL_PollEvent(&e) != 0) {
        if (input_) {
            runGuarded([&] { input_(e); });
        }
        if (e.type == SDL_QUIT) {
            fire(handlers_.onQuit);
        } else if (e.type == SDL_WINDOWEVENT) {
            switch (e.window.event) {
                case SDL_WINDOWEVENT_CLOSE:
                    fire(handlers_.onQuit);
                    break;
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                    fire(handlers_.onActivate);
                    break;
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    fire(handlers_.onDeactivate);
                    break;
                case SDL_WINDOWEVENT_SHOWN:
                case SDL_WINDOWEVENT_EXPOSED:
                case SDL_WINDOWEVENT_RESIZED:
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                case SDL_WINDOWEVENT_RESTORED:
                    fire(handlers_.onExpose);
                    break;
                default:
                    break;
            }
        }
    }
}

}  // namespace vh
