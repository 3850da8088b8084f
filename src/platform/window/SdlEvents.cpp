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

void SdlEvents::setActive(bool active) {
    // A minimise often comes with a hide (and a restore with a show): the
    // application hears each change once.
    if (active == active_) return;
    active_ = active;
    fire(active ? handlers_.onActivate : handlers_.onDeactivate);
}

void SdlEvents::pumpEvents() {
    SDL_Event e;
    while (SDL_PollEvent(&e) != 0) {
        if (input_) {
            runGuarded([&] { input_(e); });
        }
        switch (e.type) {
            case SDL_QUIT:
                fire(handlers_.onQuit);
                break;
            // A phone sending the client to the background, or back.
            case SDL_APP_WILLENTERBACKGROUND:
                setActive(false);
                break;
            case SDL_APP_DIDENTERFOREGROUND:
                setActive(true);
                break;
            case SDL_WINDOWEVENT:
                switch (e.window.event) {
                    case SDL_WINDOWEVENT_CLOSE:
                        fire(handlers_.onQuit);
                        break;
                    // The window out of sight is the desktop's background; a
                    // player who only clicks another window keeps the client
                    // running, music included.
                    case SDL_WINDOWEVENT_MINIMIZED:
                    case SDL_WINDOWEVENT_HIDDEN:
                        setActive(false);
                        break;
                    case SDL_WINDOWEVENT_RESTORED:
                    case SDL_WINDOWEVENT_SHOWN:
                        setActive(true);
                        fire(handlers_.onExpose);
                        break;
                    // What the window showed may be gone: the next frame is
                    // drawn even if nothing in it changed.
                    case SDL_WINDOWEVENT_EXPOSED:
                    case SDL_WINDOWEVENT_RESIZED:
                    case SDL_WINDOWEVENT_SIZE_CHANGED:
                        fire(handlers_.onExpose);
                        break;
                    default:
                        break;
                }
                break;
            default:
                break;
        }
    }
}

}  // namespace vh
