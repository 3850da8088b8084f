#pragma once

#include <optional>

#include <SDL_events.h>

#include "platform/input/PointerInput.h"
#include "platform/input/PointerRouter.h"

namespace vh {

// Turns SDL mouse and finger events into one pointer stream. Mouse events
// that SDL synthesises from touches are dropped, so a touch counts once.
class SdlInputTranslator {
  public:
    // `windowW` and `windowH` scale finger positions, which SDL gives in 0..1.
    static std::optional<PointerInput> pointer(const SDL_Event& e, int windowW, int windowH);
    static std::optional<KeyInput> key(const SDL_Event& e);
    // Both of the above, handed to the router, and a cancel of the held
    // pointer when the window loses the front; false for other events.
    static bool deliver(const SDL_Event& e, int windowW, int windowH, PointerRouter& router);
};

}  // namespace vh
