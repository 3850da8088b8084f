/*
 * Keeps fonts under their face names and picks a replacement from the fallback family when a name
 * is unknown.
 */
#include "platform/text/FontRegistry.h"

namespace vh {

bool FontRegistry::add(std::shared_ptr<const BitmapFont> font,
                       std::vector<std::shared_ptr<Texture>> pages) {
    if (!font || font->face.empty()) return false;
    // Copied before the font is moved into the map entry. Registering the same name again
    // overwrites that entry in place, so a kept pointer then shows the new font; the revision
    // tells its holder.
    const std::string name = font->face;
    fonts_[name] = RegisteredFont{std::move(font), std::move(pages)};
    ++revision_;
    return true;
}

const RegisteredFont* FontRegistry::find(std::string_view name) const {
    auto it = fonts_.find(name);
    return it == fonts_.end() ? nullptr : &it->second;
}

const RegisteredFont* FontRegistry::findOrFallback(std::string_view name, float size) const {
    if (const RegisteredFont* f = find(name)) return f;
    if (fallbackFamily_.empty()) return nullptr;
    // With sizes 12, 15 and 20 in the family, a field of 14 gets 15 and a field of 30 gets 20. The
    // size compared is the font's own, not the digits in its name. Null when the family has no
    // font.
    const RegisteredFont* best = nullptr;
    const RegisteredFont* largest = nullptr;
    for (const auto& [key, reg] : fonts_) {
        if (key.rfind(fallbackFamily_, 0) != 0) continue;
        // The family's own names only ("border15" is not of "bo"+"rder15").
        const std::string_view rest = std::string_view(key).substr(fallbackFamily_.size());
        if (rest.empty() || rest.find_first_not_of("0123456789") != std::string_view::npos)
            continue;
        const int s = reg.font->size;
        if (!largest || s > largest->font->size) largest = &reg;
        if (s >= size && (!best || s < best->font->size)) best = &reg;
    }
    return best ? best : largest;
}

}  // namespace vh
