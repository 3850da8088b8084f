#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace vh {

class DisplayObject;
class Vorhast;
class VHScreen;
class VHScreenEx;

// The steps the two base screens share when they open a stock dialog.
namespace dialogs {

enum class Kind { Info, Option, Wait };

std::string_view nameOf(Kind kind);

// Takes an open dialog of that kind away (without its closing callback) so
// the new one replaces it.
void replaceOpen(Vorhast& app, Kind kind);

// Takes every open dialog of that kind out of the classic layer without its
// closing callback. Each owner still loses the dimming layer it laid under
// its dialog, or its controls would stay blocked with nothing left to close.
void takeAway(Vorhast& app, Kind kind);

// A new dimming layer over a screen: the stage plus 50 design units on every
// side, or, for `popUpRule` on a screen narrower than the stage, twice the
// stage centred on the screen's origin.
std::shared_ptr<DisplayObject> makeDimmer(Vorhast& app, std::shared_ptr<DisplayObject> picture,
                                          std::string_view name, float screenWidth, bool popUpRule);

// Lays the dialog over everything, gives it its owner, then its text.
void open(Vorhast& app, Kind kind, const std::optional<std::string>& text,
          const std::shared_ptr<VHScreen>& classicOwner,
          const std::shared_ptr<VHScreenEx>& gpuOwner);

}  // namespace dialogs
}  // namespace vh
