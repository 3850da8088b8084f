#include "screens/ScreenTable.h"

#include "core/ScreenFactory.h"
#include "core/Vorhast.h"
#include "screens/account/VHLogin.h"
#include "screens/account/VHLossPasswordAdv.h"
#include "screens/account/VHLossPasswordCodeAdv.h"
#include "screens/account/VHNewUser.h"

namespace vh {

void addAllScreens(ScreenFactory& factory) {
    // Each subsystem adds the screens it builds here, one line a screen, and
    // links its library into vh_screen_table. The core's own windows are
    // added by the application object itself.
    factory.addClassic<VHLogin>("VHLogin", [](Vorhast& v, ScreenBase&, const std::string&) {
        v.transitionTo(std::nullopt, "VHLogin");
    });
    factory.addClassic<VHNewUser>("VHNewUser", [](Vorhast& v, ScreenBase&, const std::string&) {
        auto d = std::dynamic_pointer_cast<VHNewUser>(v.transitionTo(std::nullopt, "VHNewUser"));
        if (!d) return;
        d->setUser("new.player@mail.example");
        d->setPass("secret");
    });
    factory.addClassic<VHLossPasswordAdv>("VHLossPasswordAdv");
    factory.addClassic<VHLossPasswordCodeAdv>("VHLossPasswordCodeAdv");
}

}  // namespace vh
