// Touch on the duel screen: taps, double taps, the drag of a hand card, the
// zoom of a card and the selection frames.

#include <algorithm>
#include <cmath>

#include "core/Vorhast.h"
#include "core/cardtypes/VHCardCriatureEx.h"
#include "core/cardtypes/VHCardInstanceEx.h"
#include "core/cardtypes/VHCardObjectEx.h"
#include "platform/anim/AnimClock.h"
#include "platform/display/Event.h"
#include "platform/gputext/BitmapTextField.h"
#include "platform/particles/ParticleSystem.h"
#include "screens/common/VHCardInfo.h"
#include "screens/duel/VHDuelEx.h"
#include "utils/TextNumbers.h"
#include "utils/gpuparticles/GpuParticles.h"

namespace vh {

namespace {

// Turns touches on the duel table into selections, requests to the server, drags and zooms. On a
// touch's start, onTouch first lets cardInstanceClicked find the card under the finger; resolveTap
// and resolveOpenTap then choose the action from turn, place of the card and speed of the tap. The
// remembered card, lastSelectedUnit, links the steps: the first tap sets it, a quick second tap or
// a drag needs it, and hideSelectors clears it. Code that hides the frames while still working on
// that card therefore takes its own copy first. A zoom saves the card's state, closes the board to
// clicks and puts the state back in zoomOut.
constexpr int kFailColour = 0xFF1B1B;
// A touch must travel this far (horizontal plus vertical) to become a drag.
constexpr float kDragThreshold = 30;

// Climbs from the touched object through its parents, so a touch on a picture or label inside a
// card counts as a touch on the card. The climb starts at the target itself, and a null target
// gives false.
bool isUnder(const DisplayObject* target, const DisplayObject* card) {
    for (const DisplayObject* o = target; o; o = o->parent().get()) {
        if (o == card) return true;
    }
    return false;
}

// A null card is never held, even if the list has an empty slot that would compare equal to it.
// Callers can thus pass a remembered card without testing it first.
bool listHolds(const VHDuelEx::CardList& list, const VHDuelEx::CardView& card) {
    return card && std::find(list.begin(), list.end(), card) != list.end();
}

// Power needed to play the card from the hand. Zero, also given for a card that is neither
// creature nor object, makes the callers skip the choice of power cards.
int cost(const VHDuelEx::CardView& card) {
    if (card->isCriature()) return skillCount(card->getSkillValue("SKILL-C-INVPOWER"));
    if (card->isObject()) return skillCount(card->getSkillValue("SKILL-O-INVPOWER"));
    return 0;
}

// The cast yields null for a card of another type, so such a card simply has no activation cost.
bool hasActivationCost(const VHDuelEx::CardView& card) {
    auto object = std::dynamic_pointer_cast<VHCardObjectEx>(card);
    return object && object->hasActivationPower();
}

}  // namespace

// ----- touch routing -----

void VHDuelEx::onTouch(Event& e) {
    // An open chat swallows every phase of the touch, the end included.
    if (!parentVorhast || isChatOpened) return;
    Vorhast& app = *parentVorhast;
    // Must run before the switch: it sets lastCardClickedOnMouseDown, which the Began case reads
    // to tell a touch on a card from one on the empty table. It returns at once for the other
    // phases.
    cardInstanceClicked(e);
    const Point at = e.stagePoint;
    switch (e.phase) {
        case TouchPhase::Began: {
            if (acceptClicks2) {
                if (auto pulse = startParticlesAt(GpuParticles::PulseConfig,
                                                  GpuParticles::PulseParticle, at.x, at.y)) {
                    // The timer holds the pulse weakly, so waiting does not keep alive a particle
                    // system that has gone by then.
                    std::weak_ptr<ParticleSystem> weak = pulse;
                    duelWait(0.2, guarded([weak](VHDuelEx& d) {
                                 if (auto s = weak.lock()) d.completeParticle(s);
                             }));
                }
                // The magnifier's rectangle counts whether it is shown or not.
                const bool onMagnifier = btnLupa && btnLupa->bounds().contains(at);
                // A touch on the magnifier must keep the selection, since btnZoomClicked zooms
                // lastSelectedUnit. It also leaves isMouseDown alone, so it starts no drag.
                if (!onMagnifier) {
                    // Touching the empty table drops the selection. A touched card has already
                    // become lastSelectedUnit in resolveTap, and clearing it here would make both
                    // a drag and a double tap impossible.
                    if (!lastCardClickedOnMouseDown) hideSelectors();
                    isMouseDown = 1;
                    lastMouseClickX = at.x;
                    lastMouseClickY = at.y;
                }
            }
            // The mark serves this one touch only; left set, the next touch on the empty table
            // would keep the frames.
            lastCardClickedOnMouseDown = nullptr;
            break;
        }
        case TouchPhase::Moved: {
            // Distance is the sum of both axes, not the straight line: 18 across and 13 up make 31
            // and pass a threshold of 30, while exactly 30 does not.
            const float travelled =
                std::abs(at.x - lastMouseClickX) + std::abs(at.y - lastMouseClickY);
            // Only a card of the player's own hand can begin a drag. Once lastDraggingUnit is set
            // this no longer matters, which is needed because hideSelectors below clears
            // lastSelectedUnit.
            const bool handCard = !isObserver && !playerHandCards.empty() &&
                                  listHolds(playerHandCards[0], lastSelectedUnit);
            if (travelled <= app.scaleVNumber(kDragThreshold) || isMouseDown != 1 || isZoomActive ||
                !acceptClicks2 || !(lastDraggingUnit || handCard)) {
                break;
            }
            // True on the first move past the threshold only, so the sound plays once per drag.
            if (!lastDraggingUnit) {
                app.playSound("popUp2");
                lastDraggingUnit = lastSelectedUnit;
            }
            CardView card = lastDraggingUnit;
            hideSelectors();
            addChild(card);
            // Read before the resize, so that the fonts are fitted again only when the height
            // really changed and not on each move.
            const float oldHeight = card->height();
            card->setWidth(cardsWDrag);
            card->setHeight(cardsHDrag);
            if (card->height() != oldHeight) card->fixFontSizes();
            // Keeps the middle of the card under the finger.
            card->setPosition(at.x - card->width() / 2, at.y - card->height() / 2);
            // The fire is built on the first drag and reused afterwards; the end of a touch only
            // stops it and takes it off the screen.
            if (!dragParticleSystem) {
                dragParticleSystem = GpuParticles::getParticleInstance(
                    GpuParticles::FireConfig, GpuParticles::FireParticle, app, 0.5f, 0.5f);
                if (dragParticleSystem) {
                    dragParticleSystem->setTouchable(false);
                    if (AnimClock* c = clock()) c->attach(dragParticleSystem);
                }
            }
            if (dragParticleSystem) {
                // No parent means that the fire is not on the screen yet, so it is started once
                // per drag. The test has to come before placeBelow, which gives it a parent.
                if (!dragParticleSystem->parent()) dragParticleSystem->start();
                dragParticleSystem->setEmitterX(
                    GpuParticles::getTraslatedX(at.x, *dragParticleSystem));
                dragParticleSystem->setEmitterY(
                    GpuParticles::getTraslatedY(at.y - app.scaleVNumber(55), *dragParticleSystem));
                // Repeated on each move because addChild(card) above changes the drawing order;
                // the fire has to stay just beneath the card.
                placeBelow(dragParticleSystem, card.get());
            }
            break;
        }
        case TouchPhase::Ended: {
            isMouseDown = 0;
            if (dragParticleSystem) {
                dragParticleSystem->stop();
                dragParticleSystem->removeFromParent();
            }
            if (!lastDraggingUnit) break;
            // The member is emptied before the drop is handled, so no later move can go on
            // dragging a card that is already being played.
            CardView card = std::move(lastDraggingUnit);
            lastDraggingUnit = nullptr;
            // Y grows downwards, so a smaller value lies above the pane. With the pane's top at
            // 600, a drop at 599 plays the card and one at 600 returns it to the hand.
            if (backCardsIns && at.y < backCardsIns->y()) {
                showSendingCommand();
                lastInvokedByDragging = true;
                // Closed before the request goes out, so that further taps do not act on the table
                // meanwhile. The refused case below has to open it again itself.
                setAcceptClicks(false);
                if (card->isPower()) {
                    closeSelectorPromptForInvocation();
                    sendDuelRequest("duel.advduel.invokerune",
                                    idParam() + "runeid=" +
                                        withoutRequestSeparators(card->objectId.value_or("")) +
                                        "&");
                } else if (!invokeCardWithPower(card, false)) {
                    // The invocation did not go ahead, so clicks come back and the card, still at
                    // drag size where the finger left it, is laid out in the hand again.
                    setAcceptClicks(true);
                    hideSelectors();
                    reorderHandCards(ownNick(), card);
                }
            } else {
                hideSelectors();
                reorderHandCards(ownNick(), card);
            }
            break;
        }
    }
}

// Withdraws an open selector prompt, on the server first and then on the screen. Callers run it
// before they send their own invocation, so the server gets the two requests in that order.
// Without a prompt, or for an observer, nothing is sent.
void VHDuelEx::closeSelectorPromptForInvocation() {
    if (isObserver || !isSelectorPromptShown()) return;
    sendDuelRequest("duel.advduel.removeselectors", idParam() + "norefresh=1");
    btnCloseSelectorsClicked();
}

// ----- tap resolution -----

void VHDuelEx::cardInstanceClicked(const Event& e) {
    if (!parentVorhast || e.phase != TouchPhase::Began) return;
    // While an own card is attacking, card taps are dropped before any state changes, so they
    // count neither as a selection nor as half of a double tap.
    if (lastCardAttaking && !playerCards.empty() && listHolds(playerCards[0], lastCardAttaking)) {
        return;
    }
    const DisplayObject* target = e.target.get();
    CardView card;
    bool inOwnHand = false;
    const auto find = [&](const CardList& list) {
        for (const auto& c : list) {
            if (c && isUnder(target, c.get())) return c;
        }
        return CardView{};
    };
    // The own hand is searched before the table, so a hand card wins. An observer has no own hand
    // and goes straight to the two seats.
    if (!isObserver && !playerHandCards.empty()) {
        card = find(playerHandCards[0]);
        inOwnHand = card != nullptr;
    }
    for (size_t seat = 0; !card && seat < 2 && seat < playerCards.size(); ++seat) {
        card = find(playerCards[seat]);
    }
    if (!card) return;
    const double now = static_cast<double>(parentVorhast->clock().nowMs());
    const bool quick = now - lastClickCardTime < clickCardMinInterval;
    // Cleared before resolving because the deeper methods only ever set it, at the points where a
    // double tap is used up.
    tapCountSpent = false;
    resolveTap(card, inOwnHand, quick);
    // A double tap that sent its request leaves nothing to pair the next touch with.
    lastClickCardTime = tapCountSpent ? -1e18 : now;
    tapCountSpent = false;
}

// Deals with what holds in either state of the board, then passes the tap on if clicks are open.
// The order matters: closing a zoom comes before the test of acceptClicks2, because zooming has
// turned clicks off.
void VHDuelEx::resolveTap(const CardView& card, bool inOwnHand, bool quick) {
    // During the mulligan the label offers the opposite of the card's present state: a card
    // already selected for discard gets the text for keeping it.
    if (inOwnHand && isMulliganActive() && isMyTurn()) {
        lastCardOnMulligan = card;
        if (auto text = std::dynamic_pointer_cast<BitmapTextField>(txtMark4Discard)) {
            text->setText(
                parentVorhast->getNlsString(card->isSelected ? "M_NODISCARD" : "M_DISCARD"));
        }
        repositionMark4Discard(card->x() + card->width() / 2,
                               card->y() - parentVorhast->scaleVNumber(19));
    }
    // Set even if the card proves invisible, so onTouch still sees a card touch and leaves the
    // selection in place.
    lastCardClickedOnMouseDown = card;
    lastInvokedByDragging = false;
    if (!card->visible()) return;
    if (isZoomActive && card == lastZoomedCard) {
        zoomOut();
        return;
    }
    // isAllowedClickOnCard lets single cards through while the board as a whole is closed.
    if (acceptClicks2 || isAllowedClickOnCard(card->objectId.value_or(""))) {
        resolveOpenTap(card, inOwnHand, quick);
        // Has to follow resolveOpenTap, which compares the card with the previous selection and
        // may clear it through hideSelectors. Set here, it lets the next quick tap on this card
        // count as the second.
        lastSelectedUnit = card;
        if (!lastCardAttaking && !lastCardDefending && isMyTurn() && btnLupa) {
            // Added again to bring the magnifier above cards that were raised by this tap.
            addChild(btnLupa);
            btnLupa->setVisible(true);
        }
        return;
    }
    if (isObserver || !isMyTurn()) {
        if (quick && card == lastSelectedUnitOutOfTurn) {
            // With the board closed the zoom cannot open now, so the wish is only noted. For a
            // player an attack in progress cancels even that; an observer may still ask.
            if (!isZoomActive && (!lastCardAttaking || isObserver))
                lastCardToZoomOnBackground = card;
        } else {
            lastSelectedUnitOutOfTurn = card;
        }
    }
}

// Picks the action by situation, the first match winning: own turn (hand card, open selector,
// power card, then other table cards), a defence to give, and last plain watching. The caller
// stores the card as selected afterwards, so a branch that does nothing on a single tap still
// prepares the double tap.
void VHDuelEx::resolveOpenTap(const CardView& card, bool inOwnHand, bool quick) {
    Vorhast& app = *parentVorhast;
    // Taken before anything else, since hideSelectors in the branches below would wipe the card it
    // compares with.
    const bool twice = quick && card == lastSelectedUnit;
    const bool mine = !isObserver && !playerCards.empty() && listHolds(playerCards[0], card);
    if (!isObserver && isMyTurn()) {
        if (inOwnHand) {
            if (twice) {
                tapCountSpent = true;
                if (card->isPower()) {
                    closeSelectorPromptForInvocation();
                    setPowerSelectionMode(false, nullptr, -1, false);
                    sendDuelRequest("duel.advduel.invokerune",
                                    idParam() + "runeid=" +
                                        withoutRequestSeparators(card->objectId.value_or("")) +
                                        "&");
                    showSendingCommand();
                } else if (cost(card) > 0) {
                    // A card with a cost goes through invokeCardWithPower, which deals with the
                    // power to pay; one without is only passed to setRemoteSelectedUnit.
                    showSendingCommand();
                    invokeCardWithPower(card, false);
                } else {
                    if (card->isCriature()) closeSelectorPromptForInvocation();
                    setRemoteSelectedUnit(card);
                }
                return;
            }
            // A dropped card above the pane waits for its invocation.
            if (backCardsIns && card->y() < backCardsIns->y()) return;
            // Clears the old frames first; in the other order it would hide the frame just drawn.
            hideSelectors();
            setSelectedHandUnit(card, true, true);
            if (card->isPower()) {
                if (isPowerSelectionActive) setPowerSelectionMode(false, nullptr, -1, false);
            } else if (cost(card) > 0) {
                setRemoteSelectedUnit(card);
                setPowerSelectionMode(true, nullptr, cost(card), false);
            } else {
                setPowerSelectionMode(false, nullptr, -1, false);
            }
            return;
        }
        // An open selector takes over the table cards. A single tap does no more than become
        // lastSelectedUnit, so the answer needs two quick taps on the same card.
        if (selectedSelector > -1) {
            if (!twice || lastSelectorType.empty() || lastSelectorEffect.empty()) return;
            answerSelector(card);
            return;
        }
        if (card->isPower()) {
            // With power selection on, a double tap activates an own power card. Otherwise the tap
            // lowers a raised pane and just frames the card.
            if (isPowerSelectionActive) {
                if (twice && mine) activatePower(card);
            } else if (!isPaneDown) {
                btnPaneMoveClicked();
            }
            setSelectedPower(card, false);
            return;
        }
        bool asSingle = !twice;
        // A tap that has to lower the pane is treated as a single one, even if it was the second,
        // so it selects a card and neither attacks nor activates.
        if (!isPaneDown) {
            commitPaneMove(false, false);
            asSingle = true;
        }
        if (!asSingle && card->isCriature()) {
            // A used or frozen creature, or one of the opponent's, ignores the double tap.
            if (mine && !card->isUsed && !card->isFreezed) {
                tapCountSpent = true;
                sendAttack(card);
                hideSelectors();
            }
            return;
        }
        // An opponent's object does not match here and falls through to plain selection.
        if (!asSingle && card->isObject() && mine) {
            if (hasActivationCost(card)) {
                tapCountSpent = true;
                showSendingCommand();
                invokeCardWithPower(card, true);
            }
            return;
        }
        setSelectedPlayingUnit(card);
        // Cards of the other side may be framed, but the power selection below is for own cards.
        if (!mine) return;
        if (card->isObject() && !card->isUsed) {
            if (hasActivationCost(card)) {
                setPowerSelectionMode(true, nullptr,
                                      skillCount(card->getSkillValue("SKILL-O-ACTPOWER")), false);
            } else {
                setPowerSelectionMode(false, nullptr, -1, false);
            }
            setRemoteSelectedUnit(card);
        } else if (card->hasSkill("SKILL-C-PROMOTEATTACK") ||
                   card->hasSkill("SKILL-C-PROMOTEDEFENSE")) {
            // A selection already under way is left as it is, so choosing such a creature does not
            // restart it.
            if (!isPowerSelectionActive) setPowerSelectionMode(true, nullptr, -1, false);
            setRemoteSelectedUnit(card);
        } else {
            hidePowerSelector();
            setPowerSelectionMode(false, nullptr, -1, false);
        }
        return;
    }
    if (!isObserver && isDefending) {
        if (!card->isCriature() || inOwnHand) return;
        // The first tap only frames the defender; the quick second one commits to it.
        if (!twice) {
            setSelectedPlayingUnit(card);
            return;
        }
        // Only an own creature free to fight meets the attack, and only once:
        // the server takes one answer per attack.
        if (defenceAnswered || !mine || card == lastCardAttaking || card->isUsed ||
            card->isFreezed) {
            return;
        }
        // A ranged attacker can be met only by a defender with the same skill. The refusal leaves
        // defenceAnswered false, so another creature can still be chosen.
        const bool rangedAttacker = lastCardAttaking && lastCardAttaking->hasSkill("SKILL-C-RANGE");
        if (rangedAttacker && !card->hasSkill("SKILL-C-RANGE")) {
            setEventText(app.getNlsString("VHDuel.MSG_ATTACKER_IS_RANGED"), kFailColour);
            return;
        }
        if (!isPaneDown) commitPaneMove(true, true);
        tutorialOnDefenceAnswered();
        tapCountSpent = true;
        // Set along with hiding the no-defender button, so neither another double tap nor that
        // button gives a second answer to this attack.
        defenceAnswered = true;
        show(btnNoDefender, false);
        show(btnNoDefenderLabel, false);
        sendDuelRequest(
            "duel.advduel.vorhast.defense",
            idParam() + "runeid=" + withoutRequestSeparators(card->objectId.value_or("")));
        showSendingCommand();
        hideSelectors();
        return;
    }
    // An observer, or the opponent's turn without a defence to give.
    if (quick && card == lastSelectedUnitOutOfTurn) {
        if (!isZoomActive && !lastCardAttaking) {
            if (isZoomable(card)) {
                setTimerRulesState(false);
                // btnZoomClicked takes its card from lastSelectedUnit, so this must come before
                // the call.
                lastSelectedUnit = card;
                btnZoomClicked();
                if (zoomBack) pausePumpWhileShown(zoomBack);
            }
        } else if (lastCardAttaking && isObserver && !isZoomActive) {
            lastCardToZoomOnBackground = card;
        }
        return;
    }
    lastSelectedUnitOutOfTurn = card;
}

// Sends the card as the answer to the open selector, after checking its type and that the effect
// would add something. Both refusals only show a text: the selector stays open and the tap is not
// spent. The caller has made sure that type and effect are not empty.
void VHDuelEx::answerSelector(const CardView& card) {
    Vorhast& app = *parentVorhast;
    const bool compatible =
        lastSelectorType == "ANY" ||
        (lastSelectorType == "vh_r_criature_definition" && card->isCriature()) ||
        (lastSelectorType == "vh_r_object_definition" && card->isObject()) ||
        (lastSelectorType == "vh_r_power_definition" && card->isPower());
    if (!compatible) {
        setEventText(app.getNlsString("VHDuel.STDDUELWARN_AVOID_EFFECT_INCOMPATIBLE_RUNE"),
                     kFailColour);
        return;
    }
    // A temporary skill is wasted on a card that has it for good: SKILL-O-TEMPORAL-MA, for
    // example, is refused for a card with SKILL-C-MULTIPLEATTACK.
    const bool hasIt =
        (lastSelectorEffect == "SKILL-O-TEMPORAL-MD" &&
         card->hasSkill("SKILL-C-MULTIPLEDEFENSE")) ||
        (lastSelectorEffect == "SKILL-O-TEMPORAL-MA" && card->hasSkill("SKILL-C-MULTIPLEATTACK")) ||
        (lastSelectorEffect == "SKILL-O-TEMPORAL-DEFENSIVE" && card->hasSkill("SKILL-C-DEFENSIVE"));
    if (hasIt) {
        setEventText(app.getNlsString("VHDuel.MSG_STDDUELWARN_AVOID_EFFECT_ALREADYHASSKILL"),
                     kFailColour);
        return;
    }
    tapCountSpent = true;
    sendDuelRequest("duel.advduel.activateselector",
                    idParam() + "runeid=" + withoutRequestSeparators(card->objectId.value_or("")) +
                        "&selectorid=" + std::to_string(selectedSelector) + "&");
    showSendingCommand();
}

// A hidden card may be enlarged only by its owner; a hidden card without an owner name stays
// closed to everybody.
bool VHDuelEx::isZoomable(const CardView& card) const {
    return !card->isHidden || (card->ownerName && *card->ownerName == ownNick());
}

// ----- zoom -----

void VHDuelEx::btnZoomClicked() {
    if (!parentVorhast || isZoomActive || !lastSelectedUnit) return;
    Vorhast& app = *parentVorhast;
    // Own copy of the pointer, because hideSelectors at the end clears lastSelectedUnit.
    CardView card = lastSelectedUnit;
    if (!isZoomable(card)) return;
    tutorialOnMagnifier();
    isZoomActive = true;
    app.playSound("popUp");
    if (txtMark4Discard) txtMark4Discard->setVisible(false);
    if (backMark4Discard) backMark4Discard->setVisible(false);
    isZoomActiveWasPlaing =
        isObserver || playerHandCards.empty() || !listHolds(playerHandCards[0], card);
    setAcceptClicks(false);
    if (!zoomBack) {
        zoomBack = embedded("backAttack", "zoomBack", 10, 10);
        zoomBack->setWidth(app.stageW);
        zoomBack->setHeight(app.stageH);
        zoomBack->setPosition(0, 0);
        zoomBack->setTouchable(false);
    }
    addChild(zoomBack);
    zoomBack->setVisible(true);
    // An observer's zoom holds the pump until it is closed.
    if (isObserver) pausePumpWhileShown(zoomBack);
    card->refreshMainValues();
    lastZoomedCard = card;
    // Read before the cross is removed in the next step, otherwise the saved value would be false
    // each time.
    lastZoomCardWasSelected = card->isSelected;
    card->setIsSelectedCross(false);
    lastZoomCardWasDizzed = card->childByName("dizzedImage") != nullptr;
    card->hideDescField();
    // Added after the backdrop, so the card lies above it.
    addChild(card);
    // Saved now because completeZoomIn resets both flags to show the card in its plain look.
    zoomCardWasUsed = card->isUsed;
    zoomCardWasFrez = card->isFreezed;
    const float w = std::floor(app.scaleVNumber(VHCardInstanceEx::cardsW)) *
                    static_cast<float>(zoomwMultiplier);
    const float h = std::floor(app.scaleVNumber(VHCardInstanceEx::cardsH)) *
                    static_cast<float>(zoomhMultiplier);
    duelTween(card, 0.5, easing::easeInOut)
        ->animate(TweenProp::X, app.scaleVNumber(10))
        .animate(TweenProp::Y, app.scaleVNumber(20))
        .animate(TweenProp::Width, w)
        .animate(TweenProp::Height, h)
        .onComplete(guarded([](VHDuelEx& d) { d.completeZoomIn(); }));
    hideSelectors();
}

// Runs when the half-second tween ends. The zoom may have been closed or the duel cancelled by
// then, in which case the card must not be changed any more.
void VHDuelEx::completeZoomIn() {
    if (!parentVorhast || isCancelled || !isZoomActive || !lastZoomedCard) return;
    Vorhast& app = *parentVorhast;
    CardView card = lastZoomedCard;
    if (auto creature = std::dynamic_pointer_cast<VHCardCriatureEx>(card)) {
        // Asked before the graphics are switched on, so zoomOut knows whether to hide them again.
        wasInvocationVisible = creature->isInvocationVisible();
        creature->showInvocationgraphics();
    }
    addChild(card);
    card->setIsUsed(false);
    card->isFreezed = false;
    card->showIsFreezed();
    card->showDescField();
    card->fixFontSizes();
    showCardInfo(*this, card);
    if (cardInfo) cardInfo->setAlpha(1);
    if (tapToCloseLabel) tapToCloseLabel->removeFromParent(true);
    tapToCloseLabel = label("tapToClose", 150, 15, 13, 0xFFFFFF, app.getNlsString("TAP_TO_CLOSE"));
    // Centres the label under the card: with the card at x 10 and 300 wide and a label of 150, x
    // becomes 10 + 150 - 75 = 85.
    tapToCloseLabel->setPosition(card->x() + card->width() / 2 - tapToCloseLabel->width() / 2,
                                 card->y() + card->height() + app.scaleVNumber(3));
}

// Undoes the zoom in turn: the card's saved state, its place in the layout, then backdrop and
// buttons. A second call returns early because isZoomActive is already false.
void VHDuelEx::zoomOut() {
    if (!parentVorhast || !isZoomActive) return;
    Vorhast& app = *parentVorhast;
    if (tapToCloseLabel) {
        tapToCloseLabel->removeFromParent(true);
        tapToCloseLabel = nullptr;
    }
    if (txtMark4Discard) txtMark4Discard->setVisible(false);
    if (backMark4Discard) backMark4Discard->setVisible(false);
    CardView card = lastZoomedCard;
    if (card) {
        card->setIsUsed(zoomCardWasUsed);
        card->isFreezed = zoomCardWasFrez;
        card->showIsFreezed();
        if (auto creature = std::dynamic_pointer_cast<VHCardCriatureEx>(card)) {
            if (wasInvocationVisible) {
                creature->showInvocationgraphics();
            } else {
                creature->hideInvocationgraphics();
            }
        }
        card->setIsSelectedCross(lastZoomCardWasSelected);
        if (lastZoomCardWasDizzed) card->setDizzed();
    }
    app.playSound("popUp2");
    isZoomActive = false;
    if (card) {
        const std::string owner = card->ownerName.value_or("");
        // Either layout may own the card, so an own card is offered to the table and the hand
        // alike.
        reorderPlayingCards(owner, card, false, true, true);
        if (!isObserver && owner == ownNick()) {
            reorderHandCards(owner, card);
            setPowerSelectionMode(false, card->isPower() ? card : nullptr, -1, false);
        }
        // A card that left the table while zoomed (destroyed, sent away) has
        // no layout whose end opens the board again.
        const auto held = [&card](const std::vector<CardList>& lists) {
            return std::any_of(lists.begin(), lists.end(),
                               [&card](const CardList& l) { return listHolds(l, card); });
        };
        if (!held(playerCards) && !held(playerHandCards) && !lastCardAttaking)
            setAcceptClicks(true);
    }
    hideSelectors();
    lastZoomedCard = nullptr;
    if (zoomBack) {
        zoomBack->setVisible(false);
        // Off the screen, so nothing waits on a closed zoom.
        zoomBack->removeFromParent();
    }
    // The backdrop and the card were added on top of these buttons, so they are raised again.
    for (const auto& b : {btnExpandUp, btnExpandDown}) {
        if (b) addChild(b);
    }
    hideCardInfo();
    tutorialOnZoomClosed();
}

// ----- selection -----

std::shared_ptr<ParticleSystem> VHDuelEx::startParticlesAt(const std::string& config,
                                                           const std::string& picture, float x,
                                                           float y) {
    if (!parentVorhast) return nullptr;
    auto system = GpuParticles::getParticleInstance(config, picture, *parentVorhast, 0.5f, 0.5f);
    if (!system) return nullptr;
    system->setTouchable(false);
    system->setEmitterX(GpuParticles::getTraslatedX(x, *system));
    system->setEmitterY(GpuParticles::getTraslatedY(y, *system));
    addChild(system);
    if (AnimClock* c = clock()) c->attach(system);
    system->start();
    return system;
}

void VHDuelEx::placeAbove(const std::shared_ptr<DisplayObject>& object,
                          const DisplayObject* below) {
    placeBeside(object, below, 1);
}

void VHDuelEx::placeBelow(const std::shared_ptr<DisplayObject>& object,
                          const DisplayObject* above) {
    placeBeside(object, above, 0);
}

// Puts the object directly above (after = 1) or below (after = 0) the reference in drawing order,
// adding it if it is not a child yet. If the reference is not a child, nothing happens.
void VHDuelEx::placeBeside(const std::shared_ptr<DisplayObject>& object,
                           const DisplayObject* reference, int after) {
    const int at = childIndex(reference);
    if (!object || at < 0) return;
    const int from = childIndex(object.get());
    if (from < 0) {
        addChildAt(object, at + after);
    } else {
        // Taking the object out first moves the reference down by one.
        setChildIndex(object.get(), (from < at ? at - 1 : at) + after);
    }
}

// Forgets the selected card as well as hiding the frames, which ends a started double tap unless
// the caller sets the card again.
void VHDuelEx::hideSelectors() {
    if (selectedUnitIns) selectedUnitIns->setVisible(false);
    if (selectedPlayingPowerIns) selectedPlayingPowerIns->setVisible(false);
    lastSelectedUnit = nullptr;
    if (btnLupa) btnLupa->setVisible(false);
}

void VHDuelEx::hidePowerSelector() {
    if (selectedPlayingPowerIns) selectedPlayingPowerIns->setVisible(false);
}

namespace {

// The frame starts a scaled 7 units left of and above the card, so its edge shows around a card
// drawn over it.
void frameOn(Vorhast& app, DisplayObject& frame, const DisplayObject& card) {
    frame.setPosition(card.x() - app.scaleVNumber(7), card.y() - app.scaleVNumber(7));
    frame.setVisible(true);
}

}  // namespace

// Frames a hand card and restacks the hand around it. With cards A, B, C, D and B chosen, the
// order from bottom to top becomes A, D, C, frame, B. A card not in the own hand is framed but
// moves nothing.
void VHDuelEx::setSelectedHandUnit(const CardView& card, bool raise, bool showFrame) {
    if (!parentVorhast || !card) return;
    if (showFrame && selectedUnitIns) frameOn(*parentVorhast, *selectedUnitIns, *card);
    if (!raise || playerHandCards.empty()) return;
    // Nearer cards lie over further ones; the chosen card is on top.
    const auto& hand = playerHandCards[0];
    auto chosen = std::find(hand.begin(), hand.end(), card);
    if (chosen == hand.end()) return;
    for (auto it = hand.begin(); it != chosen; ++it) {
        if (*it) addChild(*it);
    }
    if (selectedUnitIns) addChild(selectedUnitIns);
    addChild(card);
    // The later cards go in below the frame, each under the one before. Without a frame the chosen
    // card itself is the starting point.
    const DisplayObject* above = selectedUnitIns ? selectedUnitIns.get() : card.get();
    for (auto it = chosen + 1; it != hand.end(); ++it) {
        if (!*it) continue;
        placeBelow(*it, above);
        above = it->get();
    }
}

void VHDuelEx::setSelectedPlayingUnit(const CardView& card) {
    // Cards in the present fight keep their look and get no selection frame.
    if (!parentVorhast || !card || card == lastCardAttaking || card == lastCardDefending) return;
    if (!selectedUnitIns) return;
    frameOn(*parentVorhast, *selectedUnitIns, *card);
    // The frame goes right under its card, above whatever else lies there, so that it does not
    // cover the card's face.
    placeBelow(selectedUnitIns, card.get());
    tutorialOnFramingBoardCard();
}

// Uses a frame of its own, so a marked power card and a selected unit can be shown at the same
// time.
void VHDuelEx::setSelectedPower(const CardView& card, bool raise) {
    if (!parentVorhast || !card || !selectedPlayingPowerIns) return;
    frameOn(*parentVorhast, *selectedPlayingPowerIns, *card);
    placeBelow(selectedPlayingPowerIns, card.get());
    if (raise) addChild(card);
}

}  // namespace vh
