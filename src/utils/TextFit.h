#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace vh {

// What a label of limited room shows of a text another person chose (a
// nick, a kingdom's or a deck's name): the whole text when `fits` says it
// fits, otherwise its longest start that fits with an ellipsis after it, cut
// between characters, never inside one; the ellipsis alone when no start
// fits.
std::string cutToFit(std::string_view text, const std::function<bool(std::string_view)>& fits);

// The size a text is set smaller to: of top - step, top - 2 step, ... (each
// not below `least`), the largest at which `fits` holds, else the smallest;
// top itself when no step is left. The top is not asked (the caller found
// that it does not fit). A text that fits at one size fits at any smaller,
// so the steps are halved, not tried one by one; `fits` may be asked in any
// order, and the caller sets the size returned.
float largestFittingSize(float top, float step, float least,
                         const std::function<bool(float)>& fits);

}  // namespace vh
