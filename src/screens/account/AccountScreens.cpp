/*
 * Registers the account screens with the factory under the names they are opened by, giving two of
 * them a function that does the opening.
 */
#include "screens/account/AccountScreens.h"

#include "core/ScreenFactory.h"
#include "core/Vorhast.h"
#include "screens/account/VHLogin.h"
#include "screens/account/VHLossPasswordAdv.h"
#include "screens/account/VHLossPasswordCodeAdv.h"
#include "screens/account/VHNewUser.h"

namespace vh {

void addAccountScreens(ScreenFactory& factory) {
    factory.addClassic<VHLogin>("VHLogin", [](Vorhast& v, ScreenBase&, const std::string&) {
        v.transitionTo(std::nullopt, "VHLogin");
    });
    factory.addClassic<VHNewUser>("VHNewUser", [](Vorhast& v, ScreenBase&, const std::string&) {
        auto d = v.transitionTo<VHNewUser>(std::nullopt, "VHNewUser");
        // The transition can yield no dialog, and then there are no fields to fill in.
        if (!d) return;
        d->setUser("new.player@mail.example");
        d->setPass("secret");
    });
    factory.addClassic<VHLossPasswordAdv>("VHLossPasswordAdv");
    factory.addClassic<VHLossPasswordCodeAdv>("VHLossPasswordCodeAdv");
}

}  // namespace vh
