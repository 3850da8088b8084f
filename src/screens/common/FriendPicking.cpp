#include "screens/common/FriendPicking.h"

#include "core/ScreenBase.h"
#include "core/Vorhast.h"
#include "screens/common/ScreenParts.h"

namespace vh::parts {

bool borrowFriendPicker(Vorhast& app, ScreenBase& screen, std::string_view dimmer,
                        FriendPicking picking, std::function<void(const std::string&)> chosen) {
    // Without a picker nothing may be dimmed: nothing would lift it.
    if (!app.screenFactory().hasClassic("VHFriends")) return false;
    dim(app, screen, dimmer);
    // The picker calls back only while the screen lives.
    const bool opened = openFriendPicker(
        app, screen, picking,
        [&screen, name = std::string(dimmer), chosen = std::move(chosen)](const std::string& c) {
            undim(screen, name);
            if (chosen) chosen(c);
        });
    if (!opened) undim(screen, dimmer);
    return opened;
}

}  // namespace vh::parts
