#include "screens/hub/HubScreens.h"

#include "core/DuelScreen.h"
#include "core/OwnerCallback.h"
#include "core/ScreenFactory.h"
#include "core/Vorhast.h"
#include "screens/common/Openers.h"
#include "screens/common/ScreenTweens.h"  // the hub's tweens, which its maker ends
#include "screens/hub/HubPopUps.h"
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

std::shared_ptr<ScreenBase> openHub(Vorhast& app, std::optional<std::string_view> from) {
    return app.transitionTo(from, "VHRooms");
}

void reopenDuelsOnNextHub(bool reopen) {
    VHRooms::PARAM_showDuels = reopen;
}

std::shared_ptr<ScreenBase> openCallingBack(Vorhast& app, ScreenBase& opener, std::string_view name,
                                            OpenerCalls calls) {
    auto screen = app.transitionTo(std::nullopt, name);
    auto* popUp = dynamic_cast<CallsItsOpener*>(screen.get());
    if (!popUp) return screen;
    calls.closed = whileOwnerLives(opener, std::move(calls.closed));
    calls.joined = whileOwnerLives(opener, std::move(calls.joined));
    if (calls.covered) {
        std::weak_ptr<ScreenBase> weak =
            std::static_pointer_cast<ScreenBase>(opener.weak_from_this().lock());
        calls.covered = [weak = std::move(weak), covered = std::move(calls.covered)] {
            bool is = false;
            callOwner(weak, [&](ScreenBase&) { is = covered(); });
            return is;
        };
    }
    popUp->callOpener(std::move(calls));
    return screen;
}

std::shared_ptr<ScreenBase> openDuels(Vorhast& app, ScreenBase& opener, DuelsOpening opening,
                                      std::function<void()> onClosed) {
    VHDuels::tournamentIdFilter = std::move(opening.tournament);
    return openCallingBack(app, opener, "VHDuels", {.closed = std::move(onClosed)});
}

bool canOpenBracket(const Vorhast& app) {
    return app.screenFactory().hasGpu(VHMachViewEx::kName);
}

std::shared_ptr<ScreenBase> openBracket(Vorhast& app, std::optional<std::string_view> from,
                                        const std::string& matchId) {
    VHMachViewEx::openOnMatch = matchId;
    return app.transitionToEx(from, VHMachViewEx::kName);
}

void announceRoundToBracket(bool won) {
    (won ? VHMachViewEx::showWinMsg : VHMachViewEx::showLooseMsg) = true;
}

void createChallengeDuel(Vorhast& app, const std::string& nick, RequestTag tag) {
    VHDuels::createDuelStatic(nick.starts_with("TRAIN"), false, app, nick, std::move(tag));
}

void openDuelFromChat(Vorhast& app, const std::string& duelId) {
    if (!app.screenFactory().hasGpu("VHDuelEx")) return;
    VHRooms::PARAM_showChat = true;
    app.unloadPreviousVHScreen("VHRooms");
    app.transitionToEx<DuelScreen>("VHDuels", "VHDuelEx", true,
                                   [duelId](DuelScreen& duel) { duel.duelId = duelId; });
}

namespace {

// The duel list opens over the current screens as the hub opens it; the
// creation dialog as the list opens it; the result over a duel, asking for
// the duel's results.
void openNewDuelAlone(Vorhast& app, ScreenBase&, const std::string&) {
    app.transitionTo(std::nullopt, "VHNewDuel");
}

void openDuelResult(Vorhast& app, ScreenBase& host, const std::string&) {
    auto r = app.transitionTo<VHDuelResult>(std::nullopt, "VHDuelResult");
    if (!r) return;
    // Opened over a duel, the result reads it; over anything else it has none.
    r->fetchResults(screenAs<DuelScreen>(host), "DUEL-1");
}

// The hub opens as the character list leaves for it.
void openRooms(Vorhast& app, ScreenBase& host, const std::string&) {
    openHub(app, host.name());
}

// The campaign opens at once over what is shown (its openers leave a
// screen for it, which places it only with the next context); its step
// pop-up, opened on its own, has no map to read a step from and offers
// nothing but Close.
void openCampaign(Vorhast& app, ScreenBase&, const std::string&) {
    app.transitionToEx(std::nullopt, "VHCampaignEx");
}

void openCampaignStep(Vorhast& app, ScreenBase&, const std::string&) {
    auto step = app.transitionToEx<VHCampaignStepEx>(std::nullopt, "VHCampaignStepEx");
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

}  // namespace

void addHubScreens(ScreenFactory& factory) {
    factory.addClassic<VHRooms>("VHRooms", openRooms);
    factory.addGpu<VHCampaignEx>("VHCampaignEx", openCampaign);
    factory.addGpu<VHCampaignStepEx>("VHCampaignStepEx", openCampaignStep);
    factory.addClassic<VHDuels>("VHDuels", [](Vorhast& app, ScreenBase& host, const std::string&) {
        openDuels(app, host, {}, {});
    });
    factory.addClassic<VHNewDuel>("VHNewDuel", openNewDuelAlone);
    factory.addClassic<VHDuelResult>("VHDuelResult", openDuelResult);
    factory.addClassic<VHMatches>("VHMatches", openMatches);
    factory.addClassic<VHMatchPop>("VHMatchPop", openMatchPop);
    factory.addGpu<VHMachViewEx>("VHMachViewEx", [](Vorhast& app, ScreenBase&, const std::string&) {
        openBracket(app, std::nullopt, "MATCH-1");
    });
}

}  // namespace vh
