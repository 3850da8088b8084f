#pragma once

#include <SDL_events.h>

#include <functional>

#include "platform/runtime/EventSource.h"
#include "platform/window/AppEvents.h"

namespace vh {

// Drains SDL's event queue once per frame and reports what concerns the
// application: quitting, and going to the background (the window minimised
// or hidden, or the system's background events) and coming back. Keyboard
// focus moving to another window is not a deactivation. Needs SDL's video
// system (a GlWindow) to exist.
class SdlEvents final : public EventSource {
  public:
    explicit SdlEvents(AppEvents handlers) : handlers_(std::move(handlers)) {}
    // Also gives every event, in order, to the input layer (pointer and key
    // translation): this source is the one that drains SDL's queue.
    void setInputHandler(std::function<void(const SDL_Event&)> handler) {
        input_ = std::move(handler);
    }
    void pumpEvents() override;

  private:
    void setActive(bool active);

    AppEvents handlers_;
    // The window starts shown: only a change is reported.
    bool active_ = true;
    std::function<void(const SDL_Event&)> input_;
};

}  // namespace vh
