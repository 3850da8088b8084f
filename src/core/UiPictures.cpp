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
};

constexpr Entry kEntries[] = {
#include "assets/UiPictureSizes.inc"
};

}  // namespace

std::optional<UiPictures::Size> UiPictures::designSize(std::string_view name) {
    auto it = std::find_if(std::begin(kEntries), std::end(kEntries),
                           [&](const Entry& e) { return e.name == name; });
    if (it == std::end(kEntries)) return std::nullopt;
    return Size{it->width, it->height};
}

std::string UiPictures::path(std::string_view name) {
    return "ui/" + std::string(name) + ".png";
}

}  // namespace vh
