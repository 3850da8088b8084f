#include "screens/progress/ProgressScreens.h"

#include "core/NeighbourOpeners.h"
#include "core/ScreenFactory.h"
#include "core/Vorhast.h"
#include "screens/common/Openers.h"
#include "screens/progress/VHPJView.h"
#include "screens/progress/VHPrizesEx.h"
#include "screens/progress/VHSkills.h"
#include "screens/progress/VHTops.h"

namespace vh {

namespace {

// The sheet of the player's own character over the screen that asks, as
// the hub's frame opens it.
void openOwnSheet(Vorhast& app, ScreenBase& host, const std::string&) {
    openCharacterSheet(app, host, app.globalPlayer.value_or(""));
}

// The rankings open over the current screens as the hub opens them.
void openPlayerRanking(Vorhast& app, ScreenBase&, const std::string&) {
    app.transitionTo(std::nullopt, "VHTops");
}

void openKingdomRanking(Vorhast& app, ScreenBase&, const std::string&) {
    app.transitionTo(std::nullopt, "VHTopsKingdom");
}

// The prizes of a season, as the player ranking opens them.
void openSeasonPrizes(Vorhast& app, ScreenBase& host, const std::string&) {
    openPrizes(app, host, {.mode = PrizesOf::Mode::PlayerSeason, .id = "1"}, {});
}

// The hub opens the training camp only once the forbidden skills are known;
// opened before, it marks no row forbidden.
void openSkills(Vorhast& app, ScreenBase&, const std::string&) {
    app.transitionTo(std::nullopt, "VHSkills");
}

}  // namespace

void addProgressScreens(ScreenFactory& factory) {
    factory.addClassic<VHPJView>("VHPJView", openOwnSheet);
    factory.addClassic<VHTops>("VHTops", openPlayerRanking);
    factory.addClassic<VHTopsKingdom>("VHTopsKingdom", openKingdomRanking);
    factory.addGpu<VHPrizesEx>("VHPrizesEx", openSeasonPrizes);
    factory.addClassic<VHSkills>("VHSkills", openSkills);
}

}  // namespace vh
