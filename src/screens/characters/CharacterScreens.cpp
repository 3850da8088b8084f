/*
 * Registers four classic screens with the screen factory, each under its name together with the
 * function that opens it. The openers share one signature (app, opening screen, text), and just
 * the delete dialog uses the text. Options go through openConfig, which other code can also call
 * to get the dialog back and to be told when it closes.
 */
#include "screens/characters/CharacterScreens.h"

#include "core/OwnerCallback.h"
#include "core/ScreenFactory.h"
#include "core/Vorhast.h"
#include "screens/characters/VHConfig.h"
#include "screens/characters/VHNewPlayer.h"
#include "screens/characters/VHPlayers.h"
#include "screens/characters/VHPlayersDelete.h"
#include "screens/common/Openers.h"

namespace vh {

// Returns null when the transition gives no VHConfig, and onClosed is then dropped without being
// run. The opener is kept in one of two weak pointers, chosen by its layer, because VHConfig looks
// at both to restart music and show messages.
std::shared_ptr<ScreenBase> openConfig(Vorhast& app, ScreenBase& opener,
                                       std::function<void()> onClosed) {
    auto config = app.transitionTo<VHConfig>(std::nullopt, "VHConfig");
    if (!config) return nullptr;
    auto self = std::static_pointer_cast<ScreenBase>(opener.weak_from_this().lock());
    (opener.layer() == ScreenLayer::Classic ? config->parentVHScreen : config->parentVHScreenEx) =
        self;
    config->onClosed = whileOwnerLives(opener, std::move(onClosed));
    return config;
}

namespace {

// The character list opens as the login screen opens it: over nothing,
// after an account login.
void openPlayers(Vorhast& app, ScreenBase&, const std::string&) {
    app.transitionTo(std::nullopt, "VHPlayers");
}

void openNewPlayer(Vorhast& app, ScreenBase&, const std::string&) {
    app.transitionTo(std::nullopt, "VHNewPlayer");
}

void openPlayersDelete(Vorhast& app, ScreenBase&, const std::string& text) {
    auto d = app.transitionTo<VHPlayersDelete>(std::nullopt, "VHPlayersDelete");
    if (!d) return;
    // Set only once the dialog exists, so a failed opening leaves the previous value, and before
    // fillInfo is called.
    VHPlayersDelete::playerToDelete = text;
    d->fillInfo();
}

}  // namespace

void addCharacterScreens(ScreenFactory& factory) {
    factory.addClassic<VHPlayers>("VHPlayers", openPlayers);
    factory.addClassic<VHNewPlayer>("VHNewPlayer", openNewPlayer);
    factory.addClassic<VHPlayersDelete>("VHPlayersDelete", openPlayersDelete);
    factory.addClassic<VHConfig>("VHConfig", [](Vorhast& app, ScreenBase& host,
                                                const std::string&) { openConfig(app, host, {}); });
}

}  // namespace vh
