#include "screens/kingdoms/KingdomScreens.h"

#include "core/ScreenFactory.h"
#include "core/Vorhast.h"
#include "screens/kingdoms/VHKingdom.h"
#include "screens/kingdoms/VHKingdoms.h"

namespace vh {

namespace {

// Each opens over the current screens as the hub opens it.
void openOwnKingdom(Vorhast& app, ScreenBase&, const std::string&) {
    app.transitionTo(std::nullopt, "VHKingdom");
}

void openKingdomList(Vorhast& app, ScreenBase&, const std::string&) {
    app.transitionTo(std::nullopt, "VHKingdoms");
}

}  // namespace

void addKingdomScreens(ScreenFactory& factory) {
    factory.addClassic<VHKingdom>("VHKingdom", openOwnKingdom);
    factory.addClassic<VHKingdoms>("VHKingdoms", openKingdomList);
}

}  // namespace vh
