#include "core/NeighbourOpeners.h"
#include "core/Vorhast.h"
#include "platform/gputext/BitmapTextField.h"
#include "screens/common/Openers.h"
#include "screens/duel/VHDuelEx.h"
#include "utils/RequestText.h"

namespace vh {

// ----- keep-alive and ways out -----

void VHDuelEx::timeActions() {
    if (!isObserver) sendDuelRequest("duel.ping", idParam());
}

void VHDuelEx::btnExitClicked() {
    if (!parentVorhast) return;
    parentVorhast->playSound("btnLPressed");
    if (isRunning) {
        if (!isObserver) {
            setTimerRulesState(false);
            activeAction = activeActionSurrender;
            showDialogOption(parentVorhast->getNlsString("MSG_DUEL_ASK_SURRENDER"));
            return;
        }
        isCancelled = true;
        setTimerRulesState(false);
        sendDuelRequest("duel.unjoinasobserver", idParam());
        leaveDuel(false);
        return;
    }
    if (isObserver) {
        sendDuelRequest("duel.unjoinasobserver", idParam());
    } else if (isDuelOwner && !isSiege) {
        sendDuelRequest("duel.cancelduel", idParam());
    } else {
        sendDuelRequest("duel.unjoin", idParam());
    }
    leaveDuel(true);
}

void VHDuelEx::dialogOptionClosed(bool confirmed) {
    DuelScreen::dialogOptionClosed(confirmed);
    if (!parentVorhast) return;
    if (confirmed && activeAction == activeActionSurrender) {
        sendDuelRequest("duel.surrender", idParam());
        loadDuelResults();
    }
    if (!parentVorhast) return;
    resumePumpUnlessHeld();
    activeAction = -1;
}

void VHDuelEx::loadDuelResults() {
    if (!parentVorhast || isUnloaded) return;
    Vorhast& app = *parentVorhast;
    if (isObserver) {
        isCancelled = true;
        sendDuelRequest("cityroom.setplayerstate", "state=1");
        showDialogInfo(app.getNlsString("MSG_DUEL_ENDED"));
        return;
    }
    if (loadedResults) return;
    loadedResults = true;
    auto dim = embedded("backDisabled", "backDisable", 10, 10);
    dim->setPosition(0, 0);
    dim->setWidth(app.stageW);
    dim->setHeight(app.stageH);
    if (!app.screenFactory().hasClassic("VHDuelResult")) return;
    auto results = app.transitionTo(std::nullopt, "VHDuelResult");
    if (auto screen = std::dynamic_pointer_cast<DuelResults>(results)) {
        screen->fetchResults(self<DuelScreen>(), duelId.value_or(""));
    }
}

void VHDuelEx::resultsClosed(bool reachedLevel2) {
    if (!parentVorhast || isUnloaded) return;
    if (auto dim = childByName("backDisable")) dim->removeFromParent(true);
    // Unloaded, not only taken off: left as the listener until the next
    // screen starts, it would act on answers nobody sees.
    parentVorhast->unloadPreviousVHScreen("VHDuelResult");
    leaveDuel(false, false, reachedLevel2);
}

void VHDuelEx::dialogClosed() {
    DuelScreen::dialogClosed();
    if (isCancelled && parentVorhast && !isUnloaded) leaveDuel(false, !duelRefused);
}

void VHDuelEx::leaveDuel(bool reopenDuels, bool fromDialog, bool reachedLevel2) {
    if (!parentVorhast) return;
    Vorhast& app = *parentVorhast;
    // The switch unloads this screen: nothing of it is read after.
    auto keep = self();
    // The duel list left the flag set when it opened the duel: an end told
    // in a dialog must not reopen the list, whichever screen follows.
    if (fromDialog) reopenDuelsOnNextHub(false);
    if (matchId && comesFromMatch) {
        openBracket(app, kName, *matchId);
    } else if (campaignHero) {
        app.transitionToEx(kName, "VHCampaignEx");
    } else if (!isSiege || !canOpenConquestMap(app)) {
        // A siege falls back to the hub while no conquest map is built:
        // switching to a screen nobody makes would leave an empty stage.
        if (reopenDuels) reopenDuelsOnNextHub(true);
        const bool campaign = campaignHeroQuest->has_value();
        auto hub = openHub(app, kName);
        if (hub && reachedLevel2 && !campaign) hub->launchTutorialStep("WELCOME3");
    } else {
        openConquestMap(app, kName, true);
    }
}

void VHDuelEx::timeHeroActions() {
    if (timerHero) timerHero->stop();
    if (!parentVorhast || isUnloaded) return;
    auto name =
        playerName.size() > 1 ? std::dynamic_pointer_cast<BitmapTextField>(playerName[1]) : nullptr;
    if (name && name->text().size() >= 2) return;
    showDialogInfo(duelText("MSG_HERO_TIMEOUT", {campaignHero->value_or("")}));
}

}  // namespace vh
