#include "screens/progress/ProgressScreens.h"

#include "core/NeighbourOpeners.h"
#include "core/ScreenFactory.h"
#include "core/Vorhast.h"
#include "screens/progress/VHPJView.h"

namespace vh {

namespace {

// The sheet of the player's own character over the screen that asks, as
// the hub's frame opens it.
void openOwnSheet(Vorhast& app, ScreenBase& host, const std::string&) {
    openCharacterSheet(app, host, app.globalPlayer.value_or(""));
}

}  // namespace

void addProgressScreens(ScreenFactory& factory) {
    factory.addClassic<VHPJView>("VHPJView", openOwnSheet);
}

}  // namespace vh
