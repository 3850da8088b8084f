#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace vh {

class Container;
class DisplayObject;
class Vorhast;
class VHScreen;
class VHScreenEx;

// The steps the two base screens share when they open a stock dialog.
namespace dialogs {

enum class Kind { Info, Option, Wait };

std::string_view nameOf(Kind kind);

// Takes every open dialog of that kind out of the classic layer without its
// closing callback. Each owner still loses the dimming layer it laid under
// its dialog, or its controls would stay blocked with nothing left to close.
void takeAway(Vorhast& app, Kind kind);

// Opens a dialog of that kind over `screen`, the owner named by one of the
// two owner pointers: plays the pop-up sound, replaces an open dialog of that
// kind, lays `layer` on the screen when `dim` (made from `picture()` if the
// screen holds none, shown again if it was hidden), then opens the dialog and
// gives it its owner and its text.
void show(Vorhast& app, Kind kind, const std::optional<std::string>& text, Container& screen,
          std::shared_ptr<DisplayObject>& layer, bool dim,
          const std::function<std::shared_ptr<DisplayObject>()>& picture,
          const std::shared_ptr<VHScreen>& classicOwner,
          const std::shared_ptr<VHScreenEx>& gpuOwner);

}  // namespace dialogs
}  // namespace vh
