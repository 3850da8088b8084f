#include "platform/text/FontRegistry.h"

namespace vh {

bool FontRegistry::add(std::shared_ptr<const BitmapFont> font) {
    if (!font || font->face.empty()) return false;
    const std::string name = font->face;
    fonts_[name] = std::move(font);
    return true;
}

std::shared_ptr<const BitmapFont> FontRegistry::find(std::string_view name) const {
    auto it = fonts_.find(name);
    return it == fonts_.end() ? nullptr : it->second;
}

}  // namespace vh
