#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "core/NeighbourOpeners.h"

namespace vh {

class ScreenBase;
class Vorhast;

namespace parts {

// Borrows the friend picker over `screen`, which lies under the dimming
// layer `dimmer` until the picker closes and hands `chosen` its choice.
// False, with nothing dimmed, when no picker opened.
bool borrowFriendPicker(Vorhast& app, ScreenBase& screen, std::string_view dimmer,
                        FriendPicking picking, std::function<void(const std::string&)> chosen);

}  // namespace parts
}  // namespace vh
