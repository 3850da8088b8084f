/*
 * Answers the clicks on the hub's buildings and buttons and keeps the attack alert blinking. Most
 * handlers test allowClicks first, some together with a narrower flag such as allowDuelClicks that
 * lets them answer while the general one is off. They then reveal a spot's sub-buttons, open a
 * full screen or open a pop-up, in some cases through an opener lambda that passes subWindowClosed
 * on as the closing callback. The alert is a loop: checkIfHasAttacks starts it, and startBlinkStep
 * and completeBtnEvents2 call each other in turn until attacksUnderWay turns false.
 */
#include "core/ChatPanels.h"
#include "core/DuelScreen.h"
#include "core/NeighbourOpeners.h"
#include "core/VHDialogInfo.h"
#include "core/Vorhast.h"
#include "platform/anim/AnimClock.h"
#include "platform/classic/SimpleButton.h"
#include "screens/common/Openers.h"
#include "screens/hub/HubLayout.h"
#include "screens/hub/HubPopUps.h"
#include "screens/hub/VHRooms.h"

namespace vh {

namespace {

// The reveals' fade and the attack alert's rhythm, in seconds.
constexpr double kRevealFade = 0.35;
// A blink step lasts the pause and the step together, 0.6 seconds, so a full cycle of shown and
// hidden takes 1.2.
constexpr double kBlinkPause = 0.5;
constexpr double kBlinkStep = 0.1;
// The Duels building reveals its buttons from this level on.
constexpr int kCampaignLevel = 4;

// A long notice in the information dialog's large form.
void showLarge(ScreenBase& screen, const std::string& text) {
    // The flag is static and so shared by the information dialogs. It is raised just around this
    // call, so that later notices do not come up large as well.
    VHDialogInfo::showLarge = true;
    screen.showDialogInfo(text);
    VHDialogInfo::showLarge = false;
}

}  // namespace

// Fades in the sub-buttons that belong to one spot. The hiding has to come first, as it would
// otherwise act on the buttons raised here. A child that is not on the screen is skipped, so a
// spot with some of its parts missing still shows the rest.
void VHRooms::reveal(Spot spot) {
    hideFloatingButtons();
    setSpotLabelShown(spot, false);
    AnimClock* clock = tweens();
    for (const hub::SubButton& b : hub::subButtons()) {
        if (b.spot != spot) continue;
        // The banner goes under its text when both are raised.
        for (const char* n : {b.field, b.banner, b.text}) {
            auto o = childByName(n);
            if (!o) continue;
            // Nothing of the hub may cover the buttons of these two.
            if (spot == Spot::Home || spot == Spot::Market) addChild(o);
            o->setVisible(true);
            o->setAlpha(0);
            if (clock) {
                // A second click may come during the fade; the old tween is dropped so that two of
                // them do not drive the same alpha.
                clock->removeTweens(o.get());
                clock->tween(o, kRevealFade, easing::easeInOutQuad)->animate(TweenProp::Alpha, 1);
            }
        }
    }
}

void VHRooms::buyCardsClicked() {
    if (!parentVorhast || !(allowClicks || allowMarketClicks)) return;
    parentVorhast->playSound("btnLPressed");
    reveal(Spot::Market);
}

void VHRooms::btnMarketOffersClicked() {
    if (allowClicks) openFullScreen("VHMarketBuyEx", true);
}

void VHRooms::btnBuyPacksClicked() {
    if (allowClicks || allowShopClicks) openFullScreen("VHShopEx", true);
}

void VHRooms::homeClicked() {
    if (!parentVorhast || !(allowClicks || allowHomeClicks)) return;
    reveal(Spot::Home);
    // Without a running tutorial the step reads empty and matches none of the three, so the mark
    // is left alone.
    const std::string step = activeTutorialStep.value_or("");
    if (step == "WELCOME3" || step == "WELCOME4" || step == "WELCOME5") removeMark();
}

void VHRooms::skillsClicked() {
    if (!parentVorhast || !(allowClicks || allowTrainClicks)) return;
    if (parentVorhast->globalForbidenSkills) {
        openFullScreen("VHSkills", false);
    } else {
        showDialogInfo(parentVorhast->getNlsString("MSG_SKILLS_BEING_UPDATED"));
    }
}

void VHRooms::deckClicked() {
    if (allowClicks || allowDeckClicks) openFullScreen("VHDeckEx", true);
}

void VHRooms::albumClicked() {
    if (allowClicks) openFullScreen("VHAlbumEx", true);
}

void VHRooms::duelsClicked() {
    if (!parentVorhast || !(allowClicks || allowDuelClicks)) return;
    Vorhast& app = *parentVorhast;
    // From level 4 on the building takes two clicks: the first reveals its buttons, and the next
    // finds btnGoCamapaign shown and opens the list. Below level 4 the first click opens it
    // directly.
    if (app.globalPlayerLevel < kCampaignLevel || isShown("btnGoCamapaign")) {
        openDuelList();
        return;
    }
    // Exactly at level 4 the notice goes up before the reveal; campaignEnabledMessage keeps it
    // from coming again on later clicks.
    if (app.globalPlayerLevel == kCampaignLevel && !campaignEnabledMessage) {
        showDialogInfo(app.getNlsString("MSG_CAMPAIGN_MODE_ENABLED"));
        campaignEnabledMessage = true;
    }
    reveal(Spot::Duels);
}

void VHRooms::duelsClickedForLowLevel() {
    openDuelList();
}

// Tests no click flag itself, so callers that need one must check it first, as duelsClicked does.
// It returns false before touching any state when the classic VHDuels screen is not available;
// past that point comesFromMatch is cleared and a running tutorial is told that WELCOME2 is done,
// whether or not the pop-up then opens.
bool VHRooms::openDuelList() {
    if (!parentVorhast || !parentVorhast->screenFactory().hasClassic("VHDuels")) return false;
    DuelScreen::comesFromMatch = false;
    if (activeTutorialStep) tutorialStepDone("WELCOME2");
    return openPopUp("VHDuels", [this] {
        return openDuels(*parentVorhast, *this, {}, [this] { subWindowClosed(); });
    });
}

void VHRooms::campaignClicked() {
    if (allowClicks) openFullScreen("VHCampaignEx", true);
}

void VHRooms::matchesClicked() {
    if (allowClicks || allowDuelClicks) openMatchList();
}

bool VHRooms::openMatchList() {
    return openPopUp("VHMatches", [this] {
        // Two callbacks go along: closed tells the hub that the window has gone, while joined has
        // it check the tournament balloon.
        return openCallingBack(*parentVorhast, *this, "VHMatches",
                               {.closed = [this] { subWindowClosed(); },
                                .joined = [this] { checkTournamentBallon(); }});
    });
}

void VHRooms::btnTopClicked() {
    if (allowClicks) reveal(Spot::Rankings);
}

void VHRooms::btnGoPlayerTopClicked() {
    if (allowClicks) openPopUp("VHTops");
}

void VHRooms::btnGoKingdomTopClicked() {
    if (allowClicks) openPopUp("VHTopsKingdom");
}

void VHRooms::pjFrameImgClick() {
    if (!parentVorhast || !allowClicks) return;
    const std::string nick = parentVorhast->globalPlayer.value_or("");
    // The lambda holds nick by reference, so it must run before this method returns; an opener
    // kept for later would need a copy.
    openPopUp("VHPJView", [&] { return openCharacterSheet(*parentVorhast, *this, nick); });
}

void VHRooms::btnNewsClicked() {
    if (!(allowClicks || allowDuelClicks)) return;
    openNewsPopUp();
}

void VHRooms::btnPreferencesClicked() {
    if (!parentVorhast) return;
    openPopUp("VHConfig",
              [this] { return openConfig(*parentVorhast, *this, [this] { subWindowClosed(); }); });
}

void VHRooms::manualClicked() {
    if (!parentVorhast) return;
    // The Guide opens the manual at its start, whatever slide a card panel
    // asked for last.
    if (auto manual = openManual(*parentVorhast, std::nullopt)) rememberLaidOver(manual);
}

// No click flag is tested, so the exit answers even while allowClicks is off. The log-out is asked
// for before disconnectAll, and the transition comes last, once the chat and the helper screens
// have been unloaded.
void VHRooms::exitClicked() {
    if (!parentVorhast) return;
    Vorhast& app = *parentVorhast;
    forgetMarketAndAlbumSession();
    app.player().logOut();
    app.unloadSimpleChat();
    lastTopUpdate->reset();
    app.playSound("btnLPressed");
    app.unloadChat();
    app.unloadScreen("VHChatBallon");
    app.unloadScreen("VHTutorialMsg");
    app.disconnectAll();
    app.transitionTo("VHRooms", "VHLogin");
}

void VHRooms::kingdomClicked() {
    if (!parentVorhast || !allowClicks) return;
    // A member gets the kingdom buttons revealed; a player without a kingdom has nothing to choose
    // among and goes straight to VHKingdoms.
    if (parentVorhast->globalKingdomId) {
        reveal(Spot::Kingdoms);
    } else {
        openPopUp("VHKingdoms");
    }
}

void VHRooms::myKingdomClicked() {
    if (!parentVorhast || !allowClicks) return;
    openPopUp(parentVorhast->globalKingdomId ? "VHKingdom" : "VHKingdoms");
}

void VHRooms::conquestClicked() {
    if (allowClicks) openFullScreen("VHConquestMapEx", true);
}

void VHRooms::btnMessagesClicked() {
    if (allowClicks) openPopUp("VHMessages");
}

void VHRooms::btnFriendsClicked() {
    if (allowClicks) openPopUp("VHFriends");
}

void VHRooms::productionClicked() {
    if (!allowClicks) return;
    openPopUp("VHProduction", [this] { return openProduction(*parentVorhast, {}); });
}

void VHRooms::eventsClicked() {
    if (allowClicks) openPopUp("VHEvents");
}

void VHRooms::deathClicked() {
    if (!parentVorhast || !allowClicks) return;
    showLarge(*this, parentVorhast->getNlsString("ERROR_DEATH_BY_SIEGE_HELP"));
}

void VHRooms::checkIfIsDeath() {
    if (parentVorhast) setShown("btnDeath", parentVorhast->isPlayerDeath());
}

bool VHRooms::attacksUnderWay() const {
    // Sieges concern the hub only for a kingdom member: the alert sits on
    // the live-events button, which only members have.
    const Vorhast* app = parentVorhast;
    return app && app->globalKingdomId && (app->hasActiveAttacks || app->hasActiveAttacksOthers);
}

// May be called as often as the attack flags change. While a loop is running, a call changes at
// most the picture, because isFlickActive bars a second loop that would blink against the first.
// When the attacks end, the alert is hidden at once, but isFlickActive stays set until the pending
// step finishes and clears it.
void VHRooms::checkIfHasAttacks() {
    if (!parentVorhast) return;
    if (!attacksUnderWay()) {
        setShown("btnEvents2", false);
        return;
    }
    const bool own = parentVorhast->hasActiveAttacks;
    // An attack on the player's own side wins when both flags are set; the picture is exchanged
    // only when the kind changes.
    if (own != isAttackToMeActive) setAlertPicture(own);
    if (!isFlickActive) {
        isFlickActive = true;
        startBlinkStep(false);
    }
}

void VHRooms::setAlertPicture(bool own) {
    isAttackToMeActive = own;
    auto button = std::dynamic_pointer_cast<SimpleButton>(childByName("btnEvents2"));
    if (!button || !parentVorhast) return;
    const char* picture = own ? "sword_MO" : "sword_MO_others";
    // The size is read before the states are exchanged and put back afterwards, so that a picture
    // of other dimensions does not resize the button.
    const float w = button->width();
    const float h = button->height();
    auto& kit = parentVorhast->kit();
    button->setUpState(kit.picture(picture));
    button->setOverState(kit.picture(picture));
    button->setDownState(kit.picture(picture));
    button->setHitState(kit.picture(picture));
    button->setWidth(w);
    button->setHeight(h);
}

// One step of the blinking. With flip false the alert is simply shown, which gives the loop a
// known start; with flip true its visibility is turned over. From the start it is thus shown after
// 0.6 seconds, hidden after 1.2 and shown again after 1.8.
void VHRooms::startBlinkStep(bool flip) {
    AnimClock* clock = tweens();
    auto alert = childByName("btnEvents2");
    if (!clock || !alert) {
        // No step can follow without a clock or a button, so the flag is released and a later
        // checkIfHasAttacks can start anew.
        isFlickActive = false;
        return;
    }
    std::weak_ptr<VHRooms> weak = self<VHRooms>();
    // The tween animates no property and serves as a timer. It holds the hub weakly, because the
    // screen may be gone by the time the step completes.
    clock->tween(alert, kBlinkStep)->setDelay(kBlinkPause).onComplete([weak, flip] {
        auto hub = weak.lock();
        if (!hub || !hub->parentVorhast) return;
        if (auto a = hub->childByName("btnEvents2")) a->setVisible(flip ? !a->visible() : true);
        hub->completeBtnEvents2();
    });
}

// The attacks are checked again after each step, so the loop ends by itself within one step of
// their end. The button is hidden here once more, since the step that just finished may have made
// it visible.
void VHRooms::completeBtnEvents2() {
    if (!parentVorhast) return;
    if (attacksUnderWay()) {
        startBlinkStep(true);
        return;
    }
    setShown("btnEvents2", false);
    isFlickActive = false;
}

void VHRooms::checkPlayerResetMessage() {
    if (!parentVorhast || !parentVorhast->globalHasBeenReseted) return;
    parentVorhast->player().resetNoticeShown();
    showLarge(*this, parentVorhast->getNlsString("NOTIFY_P_RESET"));
}

}  // namespace vh
