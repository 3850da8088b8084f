#pragma once

#include <string>

#include "core/ScreenKit.h"

namespace vh {

// The longest start of `text` whose lines, laid out in `probe` (its format,
// width and wrapping as the text will show), reach no lower than `height`
// design units; it never ends inside a character. Only about twice what
// fits is ever laid out, so a text of any length costs what its shown part
// costs.
std::string fittingStart(KitLabel& probe, const std::string& text, float height);

}  // namespace vh
