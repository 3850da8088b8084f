#include "screens/conquest/ConquestScreens.h"

#include "core/ScreenFactory.h"
#include "core/Vorhast.h"
#include "screens/conquest/VHConquestInfoEx.h"
#include "screens/conquest/VHConquestMapEx.h"

namespace vh {

namespace {

// The map opens at once over what is shown, as after the hub's Conquest;
// its openers that leave a screen place it only with the next context.
void openMap(Vorhast& app, ScreenBase&, const std::string&) {
    app.transitionToEx(std::nullopt, VHConquestMapEx::kName);
}

// The information pop-up alone shows a village of the first map with no
// map beneath to draw its state.
void openInfo(Vorhast& app, ScreenBase&, const std::string&) {
    auto info = app.transitionToEx<VHConquestInfoEx>(std::nullopt, VHConquestInfoEx::kName);
    if (info) info->intializeConstruction("CON-VH-1-V1");
}

}  // namespace

void addConquestScreens(ScreenFactory& factory) {
    factory.addGpu<VHConquestMapEx>(VHConquestMapEx::kName, openMap);
    factory.addGpu<VHConquestInfoEx>(VHConquestInfoEx::kName, openInfo);
}

}  // namespace vh
