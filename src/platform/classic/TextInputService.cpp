#include "platform/classic/TextInputService.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

namespace vh {

void SdlTextInput::start(const Rect& r) {
    // Long compositions arrive whole instead of cut at the short event's size.
    SDL_SetHint(SDL_HINT_IME_SUPPORT_EXTENDED_TEXT, "1");
    moveCaret(r);
    SDL_StartTextInput();
}

void SdlTextInput::moveCaret(const Rect& r) {
    auto px = [](float v) {
        return std::isfinite(v) ? static_cast<int>(std::lround(std::clamp(v, -1e6f, 1e6f))) : 0;
    };
    SDL_Rect rect{px(r.x), px(r.y), std::max(1, px(r.width)), std::max(1, px(r.height))};
    SDL_SetTextInputRect(&rect);
}

std::optional<Composition> SdlTextInput::editingText(const SDL_Event& e) {
    if (e.type == SDL_TEXTEDITING) {
        const char* t = e.edit.text;
        size_t n = 0;
        while (n < sizeof(e.edit.text) && t[n] != '\0') ++n;
        return Composition{std::string(t, n), static_cast<size_t>(std::max(0, e.edit.start))};
    }
    if (e.type == SDL_TEXTEDITING_EXT) {
        Composition c;
        if (e.editExt.text) {
            c.text = e.editExt.text;
            SDL_free(e.editExt.text);
        }
        c.cursor = static_cast<size_t>(std::max(0, e.editExt.start));
        return c;
    }
    return std::nullopt;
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
    // One ask of the clipboard's owner, not two: on X11 each one waits for
    // the owner's answer (up to a second) inside the frame. No text is "".
    char* t = SDL_GetClipboardText();
    if (!t) return std::nullopt;
    std::string out(t);
    SDL_free(t);
    if (out.empty()) return std::nullopt;
    return out;
}

void SdlClipboard::setText(const std::string& text) {
    SDL_SetClipboardText(text.c_str());
}

}  // namespace vh
