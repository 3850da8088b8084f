#pragma once

#include <SDL_ttf.h>

namespace vh {

// SDL_ttf's functions the classic layer calls, from the library opened when
// the first text is measured or drawn rather than loaded with the binary:
// with FreeType, HarfBuzz and GLib it is eight shared libraries that a first
// frame without text does not need.
struct TrueTypeLibrary {
    decltype(&TTF_Init) init = nullptr;
    decltype(&TTF_Quit) quit = nullptr;
    decltype(&TTF_OpenFontRW) openFontRw = nullptr;
    decltype(&TTF_CloseFont) closeFont = nullptr;
    decltype(&TTF_GetFontStyle) getFontStyle = nullptr;
    decltype(&TTF_SetFontStyle) setFontStyle = nullptr;
    decltype(&TTF_FontAscent) fontAscent = nullptr;
    decltype(&TTF_FontLineSkip) fontLineSkip = nullptr;
    decltype(&TTF_SizeUTF8) sizeUtf8 = nullptr;
    decltype(&TTF_RenderUTF8_Blended) renderUtf8Blended = nullptr;

    // Opened once and kept, as fonts it opened may live to the end; null
    // when the library or one of its functions cannot be found, and text is
    // then measured by its length and not drawn.
    static const TrueTypeLibrary* get();
};

}  // namespace vh
