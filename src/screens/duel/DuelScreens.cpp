#include "screens/duel/DuelScreens.h"

#include "core/ScreenFactory.h"
#include "core/Vorhast.h"
#include "screens/duel/VHDuelEx.h"

namespace vh {

void addDuelScreens(ScreenFactory& factory) {
    // Every way into a duel gives the screen its id before it starts.
    factory.addGpu<VHDuelEx>("VHDuelEx", [](Vorhast& app, ScreenBase&, const std::string&) {
        app.transitionToEx<VHDuelEx>(std::nullopt, "VHDuelEx", true,
                                     [](VHDuelEx& duel) { duel.duelId = "DUEL-1"; });
    });
}

}  // namespace vh
