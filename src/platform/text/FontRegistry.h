#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "platform/text/BitmapFont.h"

namespace vh {

// Bitmap fonts by name, for the GPU layer's text fields. Registering a name
// again replaces the font kept under it; clear() forgets all of them (a new
// GPU context needs new atlas textures).
class FontRegistry {
  public:
    // Registers under the font's face name; a font without a face is refused.
    bool add(std::shared_ptr<const BitmapFont> font);
    std::shared_ptr<const BitmapFont> find(std::string_view name) const;
    bool contains(std::string_view name) const { return find(name) != nullptr; }
    size_t size() const { return fonts_.size(); }
    void clear() { fonts_.clear(); }

  private:
    std::map<std::string, std::shared_ptr<const BitmapFont>, std::less<>> fonts_;
};

}  // namespace vh
