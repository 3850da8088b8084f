#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/text/BitmapFont.h"

namespace vh {

class Texture;

// A bitmap font ready to draw: its description and one texture per page.
struct RegisteredFont {
    std::shared_ptr<const BitmapFont> font;
    std::vector<std::shared_ptr<Texture>> pages;
};

// Bitmap fonts by name, for the GPU layer's text fields. Registering a name
// again replaces the font kept under it; clear() forgets all of them (a new
// GPU context needs new atlas textures).
//
// revision() changes with every change that could change what a lookup
// returns, so a field may keep the font it found until then instead of
// looking it up by name at every draw.
class FontRegistry {
  public:
    FontRegistry() = default;
    // Fields keep pointers into the registry they draw from, checked by its
    // revision alone: another registry's fonts assigned in could carry the
    // same revision, so there is no copying one over another.
    FontRegistry(const FontRegistry&) = delete;
    FontRegistry& operator=(const FontRegistry&) = delete;

    // Registers under the font's face name; a font without a face is refused.
    bool add(std::shared_ptr<const BitmapFont> font,
             std::vector<std::shared_ptr<Texture>> pages = {});
    const RegisteredFont* find(std::string_view name) const;
    bool contains(std::string_view name) const { return find(name) != nullptr; }
    size_t size() const { return fonts_.size(); }
    void clear() {
        fonts_.clear();
        ++revision_;
    }
    uint64_t revision() const { return revision_; }

    // A field whose font is not registered is drawn with the registered font
    // of this family (name prefix) whose glyph size is the smallest one at
    // least as large as the field's size (else the largest).
    void setFallbackFamily(std::string prefix) {
        fallbackFamily_ = std::move(prefix);
        ++revision_;
    }
    const RegisteredFont* findOrFallback(std::string_view name, float size) const;

  private:
    std::map<std::string, RegisteredFont, std::less<>> fonts_;
    std::string fallbackFamily_;
    uint64_t revision_ = 0;
};

}  // namespace vh
