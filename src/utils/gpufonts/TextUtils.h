#pragma once

#include <string_view>

namespace vh {

class Vorhast;

// Measures GPU-layer text before it is laid out.
class TextUtils {
  public:
    // The height the text needs when wrapped at `width` in the GPU layer's
    // default face at `fontSize`; width, size and result in the same units.
    // The application is not needed; it is taken as every GPU helper takes it.
    static float calculateTextFieldH(const Vorhast* app, float width, std::string_view text,
                                     float fontSize);
};

}  // namespace vh
