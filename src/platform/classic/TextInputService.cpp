#include "platform/classic/TextInputService.h"

#include <SDL.h>

#include <cmath>

namespace vh {

void SdlTextInput::start(const Rect& r) {
    SDL_Rect rect{static_cast<int>(std::lround(r.x)), static_cast<int>(std::lround(r.y)),
                  static_cast<int>(std::lround(r.width)), static_cast<int>(std::lround(r.height))};
    SDL_SetTextInputRect(&rect);
    SDL_StartTextInput();
}

void SdlTextInput::stop() {
    SDL_StopTextInput();
}

std::optional<std::string> SdlTextInput::typedText(const SDL_Event& e) {
    if (e.type != SDL_TEXTINPUT) return std::nullopt;
    // The buffer is fixed-size; never read past it even if unterminated.
    const char* t = e.text.text;
    size_t n = 0;
    while (n < sizeof(e.text.text) && t[n] != '\0') ++n;
    return std::string(t, n);
}

std::optional<std::string> SdlClipboard::text() {
    if (!SDL_HasClipboardText()) return std::nullopt;
    char* t = SDL_GetClipboardText();
    if (!t) return std::nullopt;
    std::string out(t);
    SDL_free(t);
    return out;
}

void SdlClipboard::setText(const std::string& text) {
    SDL_SetClipboardText(text.c_str());
}

}  // namespace vh
