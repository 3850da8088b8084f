#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace vh {

// The interface pictures built from assets/ui: their design size (half the
// raster) by name, and where the build put them.
struct UiPictures {
    struct Size {
        float width;
        float height;
    };
    // None for a name that is not an interface picture.
    static std::optional<Size> designSize(std::string_view name);
    // The picture's path below the packaged folder ("ui/<name>.png", or
    // ".pixels" for one shipped as its premultiplied pixels).
    static std::string path(std::string_view name);
};

}  // namespace vh
