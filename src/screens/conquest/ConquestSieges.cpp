// What a player does with a construction: select it, besiege it, join or
// watch its siege, and the pop-ups of the map.
#include "core/DuelScreen.h"
#include "core/OwnerCallback.h"
#include "core/Vorhast.h"
#include "locale/VHLocale.h"
#include "platform/gpu/GpuButton.h"
#include "platform/gputext/BitmapTextField.h"
#include "screens/common/GpuParts.h"
#include "screens/common/Openers.h"
#include "screens/conquest/VHConquestInfoEx.h"
#include "screens/conquest/VHConquestMapEx.h"
#include "utils/RequestText.h"
#include "utils/TextNumbers.h"

namespace vh {

namespace {

constexpr const char* kSiegeRoom = "CRM-ZVK-VH-MAIN-CONQUERS";
constexpr const char* kInfoPopUp = VHConquestInfoEx::kName;
constexpr const char* kEvents = "VHEvents";
constexpr float kActionW = 92;
constexpr float kActionH = 26;

struct Action {
    const char* name;
    const char* icon;
    // Chooses the loader of the icon: gpuPackagedImage when true, gpuContentImage when false.
    bool packagedIcon;
    const char* label;
    float size;
    const char* back;
    // Place along the bottom: -1 left of Info, 0 Info, 1 Close, 2 the fight.
    int place;
    void (VHConquestMapEx::*run)();
};

// Attack, Join and Observe share place 2, so no more than one of them may be visible at a time;
// selectFortress sees to that.
const Action kActions[] = {
    {"btnInfo", "moreInfo", true, "INFO", 11, "ext/backbutton.png", 0,
     &VHConquestMapEx::btnInfoClicked},
    {"btnConsProduction", "ext/btn_production.png", false, "PRODUCTION", 11, "ext/backbutton.png",
     -1, &VHConquestMapEx::btnProductionClicked},
    {"btnClose", "ext/btn_exit.png", false, "CLOSE", 11, "ext/backbutton.png", 1,
     &VHConquestMapEx::btnCloseClicked},
    {"btnAttack", "ext/btn_conquest.png", false, "ATTACK", 12, "ext/backbutton_red.png", 2,
     &VHConquestMapEx::btnAttackClicked},
    {"btnJoin", "ext/btn_conquest.png", false, "JOIN_SIEGE", 11, "ext/backbutton_red.png", 2,
     &VHConquestMapEx::btnJoinClicked},
    {"btnObserve", "ext/btn_conquest.png", false, "OBSERVE_SIEGE", 11, "ext/backbutton_red.png", 2,
     &VHConquestMapEx::btnObserveClicked},
};

// A server id that may go into a request as it is.
std::optional<std::string> plainId(const std::optional<std::string>& id) {
    if (!id) return std::nullopt;
    // Separators are stripped first, and what is left must still be a plain token. A missing,
    // emptied or unfit id gives nullopt, which callers take as having no id.
    std::string clean = withoutRequestSeparators(*id);
    if (clean.empty() || !isPlainToken(clean)) return std::nullopt;
    return clean;
}

}  // namespace

// Runs on the first selection and builds the buttons once, all hidden; showAction then only
// switches them.
void VHConquestMapEx::buildActions() {
    if (actionsBuilt_) return;
    actionsBuilt_ = true;
    Vorhast& a = *parentVorhast;
    const float y = a.stageH - s(kActionH + 4);
    // Info stands in the middle and the others are counted from it in steps of 95 scaled units:
    // place -1 lies 95 to its left, place 2 lies 190 to its right.
    const float infoX = (a.stageW - s(kActionW)) / 2;
    for (const Action& action : kActions) {
        const float x = infoX + static_cast<float>(action.place) * s(kActionW + 3);
        auto back = parts::gpuContentButton(a, action.back);
        back->setName(action.name);
        back->setWidth(kActionW);
        back->setHeight(kActionH);
        a.scaleButton(*back);
        back->setPosition(x, y);
        back->addListener(EventType::Triggered, self<VHConquestMapEx>(),
                          [run = action.run](VHConquestMapEx& map, Event&) { (map.*run)(); });
        auto icon = action.packagedIcon ? parts::gpuPackagedImage(a, action.icon)
                                        : parts::gpuContentImage(a, action.icon);
        // An empty image takes the place of an icon that did not load, so that the code below and
        // showAction can use all three parts without a null check.
        if (!icon) icon = std::make_shared<GpuImage>(nullptr);
        icon->setName(std::string(action.name) + ".icon");
        parts::sizeTo(a, *icon, 20, 20);
        icon->setPosition(x + s(3), y + s(3));
        icon->setTouchable(false);
        auto label =
            parts::gpuLabel(a, a.getNlsString(action.label), action.size, kActionW - 24, kActionH);
        label->setWordWrap(false);
        label->setName(std::string(action.name) + ".label");
        label->setPosition(x + s(23), y);
        actions_[action.name] = {back, icon, label};
        for (const auto& part : actions_[action.name]) {
            part->setVisible(false);
            addChild(part);
        }
    }
}

// An unknown name is ignored, which also makes hideActions harmless before buildActions has run.
// Shown parts are added again in the order back, icon, label, to lie above what the map has gained
// since and keep the text on top.
void VHConquestMapEx::showAction(std::string_view name, bool shown) {
    const auto it = actions_.find(name);
    if (it == actions_.end()) return;
    for (const auto& part : it->second) {
        part->setVisible(shown);
        if (shown) addChild(part);
    }
}

void VHConquestMapEx::hideActions() {
    for (const Action& action : kActions) showAction(action.name, false);
}

// Makes `code` the selection that the action buttons work on through lastStepClicked. A code not
// drawn on this map changes nothing and leaves the former selection standing.
void VHConquestMapEx::selectFortress(const std::string& code) {
    if (isUnloaded || !parentVorhast || !drawnOf(code)) return;
    Vorhast& a = app();
    buildActions();
    showPointer(code, false);
    a.playSound("btnLPressed");
    lastStepClicked = code;
    lastStepClickedStatic = code;
    // Starts from the buttons of a construction that can be attacked, then takes away what its
    // state rules out. With no remote status known, Attack stays.
    for (const char* shown : {"btnInfo", "btnConsProduction", "btnClose", "btnAttack"}) {
        showAction(shown, true);
    }
    showAction("btnJoin", false);
    showAction("btnObserve", false);
    // A player without a kingdom gets no Attack, and the return also skips Join and Observe.
    if (!a.globalKingdomId) {
        showAction("btnAttack", false);
        return;
    }
    if (const auto status = getConstructionRemoteInfo(code)) {
        if (status->clanId == a.globalKingdomId) showAction("btnAttack", false);
        // Checked apart from the owner, so a besieged construction of the player's own kingdom
        // offers Join or Observe too. Once the fight is on, it can only be watched.
        if (status->underSiege()) {
            showAction("btnAttack", false);
            const Drawn* d = drawnOf(code);
            showAction(d && d->fighting ? "btnObserve" : "btnJoin", true);
        }
    }
}

void VHConquestMapEx::btnCloseClicked() {
    if (!parentVorhast) return;
    app().playSound("btnLPressed");
    hideActions();
    lastStepClicked.clear();
    removePointer();
}

// First step of a siege: siegeAnswered records the construction in lastStepAttacked and fetches
// the statuses again, and siegeStartedStep clears that record and shows the result.
void VHConquestMapEx::btnAttackClicked() {
    if (!parentVorhast || lastStepClicked.empty()) return;
    Vorhast& a = app();
    a.playSound("btnLPressed");
    hideActions();
    // The room is switched before the siege is asked for, and only when the player is not there
    // already.
    if (a.globalLastRoom != kSiegeRoom) {
        a.sendRequest("cityroom.switchprincipalroom", std::string("room_code=") + kSiegeRoom);
    }
    // The code is the table's own, never the server's.
    ask("city.siegeconstruction", "id=" + lastStepClicked, &VHConquestMapEx::siegeAnswered);
}

void VHConquestMapEx::siegeAnswered(const APIPackage& p) {
    if (!p.rc()) {
        refused(app().getNlsString(p.getParam("error").value_or("")));
        return;
    }
    // Closing the selection while the request was under way empties lastStepClicked, which then
    // names no drawn construction, and the answer is dropped.
    if (!drawnOf(lastStepClicked)) return;
    lastStepAttacked = lastStepClicked;
    // Only the presence of the parameter counts, not its value.
    lastStepAttackedWasTaken = p.hasParam("hasbeentaken");
    fetchConstructionsStatus();
}

void VHConquestMapEx::siegeStartedStep(const std::string& code) {
    // Copied before the reset below, since the choice of dialog still needs it.
    const bool taken = lastStepAttackedWasTaken;
    lastStepAttacked.reset();
    lastStepAttackedWasTaken = false;
    selectFortress(code);
    if (!parentVorhast) return;
    Vorhast& a = app();
    if (taken) {
        showDialogInfo(a.getNlsString("MSG_SIEGENOOWNER"));
        return;
    }
    const auto record = conquest::getConstructionLocalInfo(code);
    const bool village = record && (*record)[conquest::kType] == "VILLAGE";
    const Drawn* d = drawnOf(code);
    // The minutes until the start replace "%1"; the text is empty there if the construction is not
    // drawn.
    showDialogOption(VHLocale::replaceOnce(
        a.getNlsString(village ? "MSG_SIEGE_STARTED_V" : "MSG_SIEGE_STARTED_F"), "%1",
        d ? d->startMinutes : std::string()));
}

void VHConquestMapEx::dialogOptionClosed(bool confirmed) {
    VHScreenEx::dialogOptionClosed(confirmed);
    // Confirming the offer made by siegeStartedStep does the same as Join, without the button's
    // sound.
    if (confirmed && parentVorhast && !isUnloaded) joinSiege(false);
}

void VHConquestMapEx::btnJoinClicked() {
    if (!parentVorhast) return;
    app().playSound("btnLPressed");
    joinSiege(false);
}

void VHConquestMapEx::btnObserveClicked() {
    if (!parentVorhast) return;
    app().playSound("btnLPressed");
    joinSiege(true);
}

// Leads into the siege of the selected construction. A village is fought as a duel and anything
// else as a match. Joining or watching a duel and joining a match wait for the server's answer;
// watching a match needs none and opens the bracket directly.
void VHConquestMapEx::joinSiege(bool observe) {
    hideActions();
    Vorhast& a = app();
    const auto record = conquest::getConstructionLocalInfo(lastStepClicked);
    const auto status = getConstructionRemoteInfo(lastStepClicked);
    const auto challenge = plainId(status ? status->challengeId : std::nullopt);
    // Without a siege to name there is nothing to join.
    if (!record || !challenge) return;
    const bool village = (*record)[conquest::kType] == "VILLAGE";
    if (a.globalLastRoom != kSiegeRoom) {
        a.sendRequest("cityroom.switchprincipalroom", std::string("room_code=") + kSiegeRoom);
    }
    if (village) {
        ask(observe ? "duel.joinasobserver" : "duel.join", "id=" + *challenge + "&",
            &VHConquestMapEx::duelJoinAnswered);
    } else if (!observe) {
        ask("match.join", "matchid=" + *challenge + "&", &VHConquestMapEx::matchJoinAnswered);
    } else {
        a.playSound("matchJoin");
        openBracketOn(*challenge);
    }
}

void VHConquestMapEx::duelJoinAnswered(const APIPackage& p) {
    if (!p.rc()) {
        // The server's error completes a text key: an error "X" looks up "VHDuels.X".
        refused(app().getNlsString("VHDuels." + p.getParam("error").value_or("")));
        return;
    }
    // An accepted join whose duel id is missing or unfit opens nothing.
    if (const auto duel = plainId(p.getParam("duelid"))) gotoDuel(*duel);
}

void VHConquestMapEx::matchJoinAnswered(const APIPackage& p) {
    const auto error = p.getParam("error");
    // Having joined before counts as success, so the player gets back to the bracket instead of
    // seeing an error.
    const bool already = error == "MATCH_ERROR_PLAYER_ALREADY_SUBSCRIBED";
    if (!p.rc() && !already) {
        refused(app().getNlsString("VHDuels." + error.value_or("")));
        return;
    }
    // When the reply names no usable match, the challenge id of the selected construction's siege
    // is used in its place.
    auto match = plainId(p.getParam("matchid"));
    if (!match) {
        const auto status = getConstructionRemoteInfo(lastStepClicked);
        match = plainId(status ? status->challengeId : std::nullopt);
    }
    if (!match) return;
    Vorhast& a = app();
    a.globalReplies().tournamentJoined(
        *match, textToIntTruncated(p.getParam("timetostart").value_or("")), true);
    // The sound marks a new entry, not a return to a match joined before.
    if (!already) a.playSound("matchJoin");
    openBracketOn(*match);
}

void VHConquestMapEx::openBracketOn(const std::string& matchId) {
    Vorhast& a = app();
    if (!canOpenBracket(a)) return;
    // Holds the map until the method ends, as opening the next screen may release the last other
    // reference to it.
    auto keep = self();
    openBracket(a, kName, matchId);
}

// Attack and Join may already have switched to the siege room before the answer came, so a refusal
// changes the room as well as showing the text.
void VHConquestMapEx::refused(const std::string& text) {
    showDialogInfo(text);
    app().switchToMyRoom();
}

void VHConquestMapEx::gotoDuel(const std::string& duelId) {
    if (!parentVorhast) return;
    Vorhast& a = app();
    // Checked before anything is unloaded, so that without the duel screen the present screens
    // stay as they are.
    if (!a.screenFactory().hasGpu("VHDuelEx")) return;
    a.unloadPreviousVHScreen("VHRooms");
    auto keep = self();
    a.transitionToEx<DuelScreen>(kName, "VHDuelEx", true,
                                 [duelId](DuelScreen& duel) { duel.duelId = duelId; });
}

void VHConquestMapEx::cover() {
    Vorhast& a = app();
    // The name keeps it to one dimmer at a time, and subWindowClosed finds it by the same name.
    if (childByName(kCover)) return;
    auto dimmer = parts::gpuPackagedImage(a, "backDisabled");
    if (!dimmer) dimmer = std::make_shared<GpuImage>(nullptr);
    dimmer->setName(kCover);
    dimmer->setPosition(0, 0);
    dimmer->setWidth(a.stageW);
    dimmer->setHeight(a.stageH);
    addChild(dimmer);
}

void VHConquestMapEx::btnInfoClicked() {
    if (!parentVorhast) return;
    Vorhast& a = app();
    a.playSound("btnLPressed");
    hideActions();
    // A client built without the pop-up opens nothing on Info.
    if (!a.screenFactory().hasGpu(kInfoPopUp)) return;
    cover();
    // Makes the connections, production and events buttons of the toolbar ignore taps until
    // subWindowClosed.
    allowClicks = false;
    auto keep = self();
    auto popUp = a.transitionToEx<VHConquestInfoEx>(std::nullopt, kInfoPopUp);
    if (!popUp || popUp->isUnloaded) return;
    // The link is set before the pop-up is filled, so that it already has its map when it takes
    // the construction.
    popUp->parentVHScreenEx = self<VHConquestMapEx>();
    popUp->intializeConstruction(lastStepClicked);
}

void VHConquestMapEx::btnProductionClicked() {
    if (!parentVorhast) return;
    Vorhast& a = app();
    a.playSound("btnLPressed");
    const auto status = getConstructionRemoteInfo(lastStepClicked);
    // Narrows the list to the selected construction, where the toolbar button passes an empty
    // opening. `showNoClan` is set when the status is unknown or names no owner.
    ProductionOpening opening{.showNoClan = !status || !status->hasOwnerName(),
                              .construction = lastStepClicked};
    // Tested before cover(), because the dimmer is taken away by subWindowClosed, and without a
    // list there would be no window to close.
    if (!a.screenFactory().hasClassic("VHProduction")) return;
    cover();
    auto keep = self();
    auto list = openProduction(a, opening);
    // Gives the list its opener. The cast yields null for a list that did not open or is no
    // HubPopUp, and the link is then skipped.
    if (auto* linked = dynamic_cast<HubPopUp*>(list.get())) linked->linkHub(self());
}

void VHConquestMapEx::btnToolbarProductionClicked() {
    if (!parentVorhast || !allowClicks) return;
    Vorhast& a = app();
    a.playSound("btnLPressed");
    hideActions();
    if (!a.screenFactory().hasClassic("VHProduction")) return;
    cover();
    auto keep = self();
    auto list = openProduction(a, {});
    if (auto* linked = dynamic_cast<HubPopUp*>(list.get())) linked->linkHub(self());
    allowClicks = false;
}

void VHConquestMapEx::btnEventsClicked() {
    // Ignores taps while another pop-up of the map holds the clicks.
    if (!parentVorhast || !allowClicks) return;
    Vorhast& a = app();
    a.playSound("btnLPressed");
    hideActions();
    if (!a.screenFactory().hasClassic(kEvents)) return;
    cover();
    allowClicks = false;
    auto keep = self();
    auto list = a.transitionTo(std::nullopt, kEvents);
    if (auto* linked = dynamic_cast<HubPopUp*>(list.get())) linked->linkHub(self());
}

void VHConquestMapEx::btnHelpClicked() {
    if (!parentVorhast) return;
    openManual(app(), std::string("man_conquering"));
}

// The counterpart of cover(): removes the dimmer if there is one and lets the toolbar react again.
// An unloaded map is left alone.
void VHConquestMapEx::subWindowClosed() {
    if (isUnloaded || !parentVorhast) return;
    if (auto dimmer = childByName(kCover)) removeChild(dimmer, true);
    allowClicks = true;
    checkIfHasAttacks();
}

}  // namespace vh
