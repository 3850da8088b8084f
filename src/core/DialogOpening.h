#pragma once

#include <memory>
#include <string_view>

namespace vh {

class Container;
class DisplayObject;
class Vorhast;

// The steps the two base screens share when they open a stock dialog.
namespace dialogs {

enum class Kind { Info, Option, Wait };

std::string_view nameOf(Kind kind);

// Takes every open dialog of that kind out of the classic layer without its
// closing callback. Each owner still loses the dimming layer it laid under
// its dialog, or its controls would stay blocked with nothing left to close.
void takeAway(Vorhast& app, Kind kind);

// Names and sizes a new dimming layer for a dialog of that kind over a
// screen of that width: the stage plus 50 design units on every side, or,
// under a confirm dialog on a screen narrower than the stage (a pop-up),
// twice the stage centred on the screen's origin.
void fitDimmer(const Vorhast& app, DisplayObject& picture, Kind kind, float screenWidth);

}  // namespace dialogs
}  // namespace vh
