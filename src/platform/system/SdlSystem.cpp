/*
 * Turns SDL events into the base class's quit() and changeActive() calls and answers the other
 * requests straight from SDL. Repeated focus events are harmless, since changeActive() drops a
 * state it already holds. Without a window the two setters refuse and windowSize() is 0 by 0,
 * while screenSize() falls back to display 0.
 */
#include "platform/system/SdlSystem.h"

namespace vh {

bool SdlSystem::handleEvent(const SDL_Event& event) {
    switch (event.type) {
        case SDL_QUIT:
            quit();
            return true;
        case SDL_APP_WILLENTERBACKGROUND:
            changeActive(false);
            return true;
        case SDL_APP_DIDENTERFOREGROUND:
            changeActive(true);
            return true;
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
                changeActive(true);
                return true;
            }
            if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                changeActive(false);
                return true;
            }
            return false;
        default:
            return false;
    }
}

std::vector<std::string> SdlSystem::preferredLocales() const {
    std::vector<std::string> out;
    SDL_Locale* locales = SDL_GetPreferredLocales();
    if (locales == nullptr) return out;
    // The array ends with an entry whose language is null. Language "es" with country "ES" becomes
    // "es_ES"; without a country it stays "es".
    for (const SDL_Locale* l = locales; l->language != nullptr; ++l) {
        std::string name = l->language;
        if (l->country != nullptr && *l->country) name += std::string("_") + l->country;
        out.push_back(std::move(name));
    }
    // The array and its strings are one allocation, so this must come after the names are copied
    // out.
    SDL_free(locales);
    return out;
}

bool SdlSystem::openUrl(const std::string& url) {
    if (!isBrowsableAddress(url)) return false;
    return SDL_OpenURL(url.c_str()) == 0;
}

SystemServices::Size SdlSystem::screenSize() const {
    // SDL gives a negative index when it cannot tell the window's display; display 0 is asked
    // then.
    const int display = window_ ? SDL_GetWindowDisplayIndex(window_) : 0;
    SDL_DisplayMode mode{};
    if (SDL_GetDesktopDisplayMode(display < 0 ? 0 : display, &mode) != 0) return {};
    return {mode.w, mode.h};
}

SystemServices::Size SdlSystem::windowSize() const {
    if (!window_) return {};
    Size size;
    SDL_GetWindowSize(window_, &size.width, &size.height);
    return size;
}

bool SdlSystem::setWindowSize(Size size) {
    if (!window_ || size.width <= 0 || size.height <= 0) return false;
    // Full screen, and the maximised state setFullscreen() leaves beneath it, are undone first so
    // that the new size applies to an ordinary window.
    if (SDL_SetWindowFullscreen(window_, 0) != 0) return false;
    SDL_RestoreWindow(window_);
    SDL_SetWindowSize(window_, size.width, size.height);
    SDL_SetWindowPosition(window_, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
    return true;
}

bool SdlSystem::setFullscreen() {
    if (!window_) return false;
    // Maximised underneath, so leaving full screen leaves a window that
    // still fills the screen.
    SDL_MaximizeWindow(window_);
    return SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP) == 0;
}

}  // namespace vh
