#include "core/UiPictures.h"

#include <algorithm>
#include <iterator>
#include <string>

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

const Entry* find(std::string_view name) {
    auto it = std::find_if(std::begin(kEntries), std::end(kEntries),
                           [&](const Entry& e) { return e.name == name; });
    return it == std::end(kEntries) ? nullptr : &*it;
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
