#include "screens/conquest/ConquestScreens.h"

#include "core/ScreenFactory.h"
#include "core/Vorhast.h"
#include "screens/conquest/VHConquestInfoEx.h"
#include "screens/conquest/VHConquestMapEx.h"
#include "screens/conquest/VHEvents.h"
#include "screens/conquest/VHProduction.h"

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

// The lists open over their opener as the hub opens them, linked to it.
template <class List>
void openList(Vorhast& app, ScreenBase& opener, const std::string&) {
    auto list = app.transitionTo<List>(std::nullopt, List::kName);
    if (list) list->linkHub(std::static_pointer_cast<ScreenBase>(opener.shared_from_this()));
}

}  // namespace

void addConquestScreens(ScreenFactory& factory) {
    factory.addGpu<VHConquestMapEx>(VHConquestMapEx::kName, openMap);
    factory.addGpu<VHConquestInfoEx>(VHConquestInfoEx::kName, openInfo);
    factory.addClassic<VHProduction>(VHProduction::kName, openList<VHProduction>);
    factory.addClassic<VHEvents>(VHEvents::kName, openList<VHEvents>);
}

}  // namespace vh
