#include "screens/ScreenTable.h"

#include "core/ChatPanels.h"
#include "core/DuelScreen.h"
#include "core/NeighbourSeams.h"
#include "core/ScreenFactory.h"
#include "core/VHDialogInfo.h"
#include "core/VHDialogMessage.h"
#include "core/VHDialogOption.h"
#include "core/Vorhast.h"
#include "core/tutorial/VHTutorialMsg.h"
#include "screens/account/VHLogin.h"
#include "screens/account/VHLossPasswordAdv.h"
#include "screens/account/VHLossPasswordCodeAdv.h"
#include "screens/account/VHNewUser.h"
#include "screens/cards/VHZoom3DCardEx.h"
#include "screens/characters/VHConfig.h"
#include "screens/characters/VHNewPlayer.h"
#include "screens/characters/VHPlayers.h"
#include "screens/characters/VHPlayersDelete.h"
#include "screens/duel/VHDuelEx.h"
#include "screens/hub/HubNeighbours.h"
#include "screens/hub/VHCampaignEx.h"
#include "screens/hub/VHCampaignStepEx.h"
#include "screens/hub/VHDuelResult.h"
#include "screens/hub/VHDuels.h"
#include "screens/hub/VHMachViewEx.h"
#include "screens/hub/VHMatchPop.h"
#include "screens/hub/VHMatches.h"
#include "screens/hub/VHNewDuel.h"
#include "screens/hub/VHRooms.h"

namespace vh {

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
    auto d = std::dynamic_pointer_cast<VHPlayersDelete>(
        app.transitionTo(std::nullopt, "VHPlayersDelete"));
    if (!d) return;
    VHPlayersDelete::playerToDelete = text;
    d->fillInfo();
}

void openConfig(Vorhast& app, ScreenBase& host, const std::string&) {
    auto c = std::dynamic_pointer_cast<VHConfig>(app.transitionTo(std::nullopt, "VHConfig"));
    if (c) c->parentVHScreen = std::static_pointer_cast<ScreenBase>(host.shared_from_this());
}

// The card zoom opens as the production list opens it: laid over the
// current screens, then told its card.
void openZoom3DCard(Vorhast& app, ScreenBase&, const std::string&) {
    auto zoom = std::dynamic_pointer_cast<VHZoom3DCardEx>(
        app.transitionToEx(std::nullopt, "VHZoom3DCardEx"));
    if (!zoom) return;
    VHZoom3DCardEx::definitionCode = "UNKNOWN";
    zoom->showCard();
}

// Every way into a duel gives the screen its id before it starts.
void openDuel(Vorhast& app, ScreenBase&, const std::string&) {
    app.transitionToEx(std::nullopt, "VHDuelEx", true, [](ScreenBase& s) {
        if (auto duel = dynamic_cast<VHDuelEx*>(&s)) duel->duelId = "DUEL-1";
    });
}

// The duel list opens over the current screens as the hub opens it; the
// creation dialog as the list opens it; the result over a duel, asking for
// the duel's results.
void openDuels(Vorhast& app, ScreenBase&, const std::string&) {
    app.transitionTo(std::nullopt, "VHDuels");
}

void openNewDuel(Vorhast& app, ScreenBase&, const std::string&) {
    app.transitionTo(std::nullopt, "VHNewDuel");
}

void openDuelResult(Vorhast& app, ScreenBase& host, const std::string&) {
    auto r =
        std::dynamic_pointer_cast<VHDuelResult>(app.transitionTo(std::nullopt, "VHDuelResult"));
    if (!r) return;
    // Opened over a duel, the result reads it; over anything else it has none.
    r->fetchResults(std::dynamic_pointer_cast<DuelScreen>(host.shared_from_this()), "DUEL-1");
}

// The hub opens as the character list leaves for it.
void openRooms(Vorhast& app, ScreenBase& host, const std::string&) {
    app.transitionTo(host.name(), "VHRooms");
}

// The campaign opens at once over what is shown (its openers leave a
// screen for it, which places it only with the next context); its step
// pop-up, opened on its own, has no map to read a step from and offers
// nothing but Close.
void openCampaign(Vorhast& app, ScreenBase&, const std::string&) {
    app.transitionToEx(std::nullopt, "VHCampaignEx");
}

void openCampaignStep(Vorhast& app, ScreenBase&, const std::string&) {
    auto step = std::dynamic_pointer_cast<VHCampaignStepEx>(
        app.transitionToEx(std::nullopt, "VHCampaignStepEx"));
    if (step) step->showDetails();
}

// The tournament list and its banner open over the current screens as the
// hub opens them; the bracket as the banner opens it, given its match
// before it starts.
void openMatches(Vorhast& app, ScreenBase&, const std::string&) {
    app.transitionTo(std::nullopt, "VHMatches");
}

void openMatchPop(Vorhast& app, ScreenBase&, const std::string&) {
    app.transitionTo(std::nullopt, "VHMatchPop");
}

void openBracket(Vorhast& app, ScreenBase&, const std::string&) {
    app.transitionToEx(std::nullopt, "VHMachViewEx", true, [](ScreenBase& s) {
        if (auto bracket = dynamic_cast<VHMachViewEx*>(&s)) bracket->matchId = "MATCH-1";
    });
}

}  // namespace

void addAllScreens(ScreenFactory& factory) {
    // Each subsystem adds the screens it builds here, one line a screen,
    // with the opener the test that opens every screen uses, and links its
    // library into vh_screen_table. The core's own windows are added by the
    // application object itself.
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
    factory.addClassic<VHPlayers>("VHPlayers", openPlayers);
    factory.addClassic<VHNewPlayer>("VHNewPlayer", openNewPlayer);
    factory.addClassic<VHPlayersDelete>("VHPlayersDelete", openPlayersDelete);
    factory.addClassic<VHConfig>("VHConfig", openConfig);
    factory.addGpu<VHZoom3DCardEx>("VHZoom3DCardEx", openZoom3DCard);
    factory.addGpu<VHDuelEx>("VHDuelEx", openDuel);
    factory.addClassic<VHRooms>("VHRooms", openRooms);
    factory.addGpu<VHCampaignEx>("VHCampaignEx", openCampaign);
    factory.addGpu<VHCampaignStepEx>("VHCampaignStepEx", openCampaignStep);
    factory.addClassic<VHDuels>("VHDuels", openDuels);
    factory.addClassic<VHNewDuel>("VHNewDuel", openNewDuel);
    factory.addClassic<VHDuelResult>("VHDuelResult", openDuelResult);
    factory.addClassic<VHMatches>("VHMatches", openMatches);
    factory.addClassic<VHMatchPop>("VHMatchPop", openMatchPop);
    factory.addGpu<VHMachViewEx>("VHMachViewEx", openBracket);
}

void resetClassWideState() {
    DuelScreen::resetClassWide();
    VHRooms::resetClassWide();
    VHNewDuel::resetClassWide();
    VHTutorialMsg::flushTutorialStepsDone();
    VHDialogMessage::msgQueue.clear();
    VHDialogInfo::showLarge = false;
    VHDialogOption::showLarge = false;
    SimpleChat::isExpanded = false;
    ManualSeam::preferedIndex.reset();
    ConquestMapSeam::focusOnLastConstruction = false;
    BracketSeam::matchId.reset();
    VHDuels::tournamentIdFilter.reset();
    VHCampaignEx::forceMap.reset();
    FriendPickerSettings::selectionMode = false;
    FriendPickerSettings::uniqueSelectionMode = false;
    FriendPickerSettings::selectedIds.clear();
    BracketSettings::showWinMsg = false;
    BracketSettings::showLooseMsg = false;
    ProductionSettings::showNoClan = false;
    ProductionSettings::consFilter.reset();
    MarketSettings::onlyForMe = false;
    MarketSettings::minLevelFilter.reset();
    MarketSettings::maxLevelFilter.reset();
    AlbumSettings::lastPendingGoldCheck = AlbumSettings::kLongAgo;
    ManualSettings::preferedIndex.reset();
    VHLogin::timesLoaded = 0;
    VHLossPasswordAdv::defaultMail.clear();
    VHPlayersDelete::playerToDelete.clear();
    VHPlayersDelete::securityCode.clear();
    VHZoom3DCardEx::definitionCode.reset();
}

}  // namespace vh
