#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "platform/text/FontRegistry.h"

namespace vh {

class TexturePool;

// The 21 packaged bitmap fonts of the GPU layer, registered with the GPU
// text system one at a time, the first time a text asks for them on the
// current GPU context. Class-wide like the rest of the client's global
// state; reset() brings it back to its initial state for the next client.
class GpuFonts {
  public:
    // The textures of the current GPU context, or null while none exists.
    using TextureSource = std::function<TexturePool*()>;

    // The names already registered on the current context, each with "1".
    static const std::map<std::string, std::string, std::less<>>& initializedFonts();

    // Where the fonts' descriptions and pictures are, and what makes their
    // textures.
    static void configure(std::string fontFolder, TextureSource textures);
    // The fonts the GPU text fields draw from; a field whose font was never
    // registered is drawn in "FootlightHig", which the plain family serves.
    static const std::shared_ptr<FontRegistry>& registry();

    // Registers the font of that name unless it is registered already on
    // this context. A name that is none of the 21 registers nothing but is
    // remembered all the same. Without a context nothing is registered or
    // remembered, so the font comes with the first context that asks.
    static void initializeFont(std::string_view name);
    // Every font registers again on its next use: a new GPU context has
    // none of the earlier context's textures.
    static void resetFonts();
    // Nothing configured or registered.
    static void reset();

    // The face every unscaled GPU text is drawn and measured in.
    static constexpr const char* kDefaultFace = "FootlightHig";
};

}  // namespace vh
