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

}  // namespace vh
