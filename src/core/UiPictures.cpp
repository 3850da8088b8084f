#include "core/UiPictures.h"

#include <string>
#include <unordered_map>

namespace vh {

namespace {

struct Entry {
    std::string_view name;
    float width;
    float height;
    std::string_view kind;  // the packaged file's extension
};

constexpr Entry kEntries[] = {
#include "assets/UiPictureSizes.inc"
};

// Every widget a screen builds asks for its picture's size: the entries by
// name, so that is one hashed look-up, not a walk of them all.
const Entry* find(std::string_view name) {
    static const auto byName = [] {
        std::unordered_map<std::string_view, const Entry*> m;
        // The first entry of a name listed twice wins, as it did in a walk.
        for (const Entry& e : kEntries) m.emplace(e.name, &e);
        return m;
    }();
    auto it = byName.find(name);
    return it == byName.end() ? nullptr : it->second;
}

}  // namespace

std::optional<UiPictures::Size> UiPictures::designSize(std::string_view name) {
    const Entry* e = find(name);
    if (!e) return std::nullopt;
    return Size{e->width, e->height};
}

std::string UiPictures::path(std::string_view name) {
    const Entry* e = find(name);
    return "ui/" + std::string(name) + "." + std::string(e ? e->kind : "png");
}

}  // namespace vh
