/*
 * Maps one SDL event at a time to the router's input types and keeps no state of its own.
 * deliver() tries the event as a pointer step, then as a key press, then as a loss of the front,
 * and stops at the first match. Its result says the event was of a known kind, not that the router
 * acted on it.
 */
#include "platform/input/SdlInputTranslator.h"

#include <SDL_touch.h>

namespace vh {

std::optional<PointerInput> SdlInputTranslator::pointer(const SDL_Event& e, int windowW,
                                                        int windowH) {
    PointerInput p;
    switch (e.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            // Other buttons must not pass: they would share id 0 with the left one, and the router
            // would take their Down as a lost release and cancel the held press.
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) {
                return std::nullopt;
            }
            p.kind =
                e.type == SDL_MOUSEBUTTONDOWN ? PointerInput::Kind::Down : PointerInput::Kind::Up;
            p.position = {static_cast<float>(e.button.x), static_cast<float>(e.button.y)};
            return p;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) return std::nullopt;
            // Sent with or without a button down; the router tells a hover from a drag. The id
            // keeps its default 0.
            p.kind = PointerInput::Kind::Move;
            p.position = {static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)};
            return p;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP:
            p.kind = e.type == SDL_FINGERDOWN ? PointerInput::Kind::Down
                     : e.type == SDL_FINGERUP ? PointerInput::Kind::Up
                                              : PointerInput::Kind::Move;
            // Finger ids can be 0 on some devices; keep them apart from the
            // mouse. Shifted in unsigned arithmetic: the largest id wraps
            // instead of overflowing.
            p.id = static_cast<int64_t>(static_cast<uint64_t>(e.tfinger.fingerId) + 1u);
            // A finger id of -1 wraps to 0, which belongs to the mouse, so it is moved to 1.
            if (p.id == 0) p.id = 1;
            // In an 800 by 600 window, a finger at (0.25, 0.5) lands on (200, 300).
            p.position = {e.tfinger.x * static_cast<float>(windowW),
                          e.tfinger.y * static_cast<float>(windowH)};
            return p;
        default:
            return std::nullopt;
    }
}

std::optional<KeyInput> SdlInputTranslator::key(const SDL_Event& e) {
    if (e.type != SDL_KEYDOWN) return std::nullopt;
    return KeyInput{e.key.keysym.sym, e.key.keysym.mod};
}

bool SdlInputTranslator::deliver(const SDL_Event& e, int windowW, int windowH,
                                 PointerRouter& router) {
    if (auto p = pointer(e, windowW, windowH)) {
        router.handle(*p);
        return true;
    }
    if (auto k = key(e)) {
        router.handleKey(*k);
        return true;
    }
    // Leaving the front may swallow the release of a held pointer.
    if ((e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) ||
        e.type == SDL_APP_WILLENTERBACKGROUND) {
        // With no pointer held this does nothing, yet the event still counts as handled.
        router.cancel();
        return true;
    }
    return false;
}

}  // namespace vh
