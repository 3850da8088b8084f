#include "screens/conquest/ConquestScreens.h"

#include "core/ScreenFactory.h"
#include "core/Vorhast.h"
#include "screens/conquest/VHConquestMapEx.h"

namespace vh {

namespace {

// The map opens at once over what is shown, as after the hub's Conquest;
// its openers that leave a screen place it only with the next context.
void openMap(Vorhast& app, ScreenBase&, const std::string&) {
    app.transitionToEx(std::nullopt, VHConquestMapEx::kName);
}

}  // namespace

void addConquestScreens(ScreenFactory& factory) {
    factory.addGpu<VHConquestMapEx>(VHConquestMapEx::kName, openMap);
}

}  // namespace vh
