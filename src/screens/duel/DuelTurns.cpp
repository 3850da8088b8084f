/*
 * Carries a duel from its start event through turn changes, the turn clock, End Turn and the deck
 * counters. turnRows binds event and answer names to handlers, which write the shared state:
 * activePlayer, myCurrentTurn, the remaining seconds and the cards left per seat. The clock tick,
 * the mulligan offer and the banners then work from that state. The running event comes first,
 * because it clears the waiting-room controls, starts the timers and asks for the skill values on
 * which the mulligan offer depends.
 */
#include <algorithm>
#include <cmath>

#include "core/Vorhast.h"
#include "core/cardtypes/VHCardInstanceEx.h"
#include "core/cardtypes/VHCardPowerEx.h"
#include "core/tutorial/VHTutorialMsg.h"
#include "platform/anim/AnimClock.h"
#include "platform/gputext/BitmapTextField.h"
#include "platform/particles/ParticleSystem.h"
#include "screens/duel/DuelReplyRows.h"
#include "screens/duel/VHDuelEx.h"
#include "utils/RequestText.h"
#include "utils/TextNumbers.h"
#include "utils/gpuparticles/GpuParticles.h"

namespace vh {

namespace {

constexpr uint32_t kBannerRed = 0xE02A15;
constexpr uint32_t kClockRed = 0xFF1B1B;
constexpr uint32_t kWhite = 0xFFFFFF;
// Below this many seconds the turn clock is red and warns.
constexpr int kRedSeconds = 16;
// clockClicks is 0 on the tick that turns the clock red and grows by one on each later tick, so a
// running duel sounds the warning at 15, 14, 13, 12 and 11 seconds and then falls silent.
constexpr double kRedWarnings = 5;

// Leaves the caller's pointer set; a caller that must not find the object again has to reset it.
void dropControl(std::shared_ptr<DisplayObject>& control) {
    if (control) control->removeFromParent(true);
}

}  // namespace

// ----- the running duel -----

void VHDuelEx::processDuelRunning(const APIPackage&) {
    if (!parentVorhast) return;
    Vorhast& app = *parentVorhast;
    cleanDecksStuff();
    for (auto* c : {&btnRanked, &btnRankedLabel, &btnConcedeTurn, &btnConcedeTurnLabel}) {
        dropControl(*c);
    }
    // The first-turn marker is raised again by name on a late event: it goes
    // for good.
    for (auto* c : {&concededTurnBack, &concededTurnText}) {
        dropControl(*c);
        c->reset();
    }
    // Starts the lesson here only if a turn has already been given out and it is the own one.
    if (!activePlayer.empty() && isMyTurn()) launchTutorialStep("DUELSTARTED1");
    app.playMusic(Vorhast::AMBIENT_BATTLE);
    isRunning = true;
    fetchPlayerOppInfo();
    for (const char* arrow : {"btnExpandR", "btnExpandL", "btnExpandCBR", "btnExpandCBL"}) {
        if (auto a = childByName(arrow)) a->removeFromParent(true);
    }
    // A repeated event refreshes what stands above, but must not hide the menu, start the timers
    // or ask for the skills a second time.
    if (isRunningInitialized) return;
    setMenuVisibilty(false);
    if (isObserver) {
        // The layouts still measure the hand rows by the pane.
        for (const auto& c : {backCardsIns, btnPaneMove}) {
            if (c) c->removeFromParent();
        }
    } else {
        show(backCardsIns, true);
        show(btnPaneMove, true);
    }
    for (auto* c :
         {&btnStart, &btnStartLabel, &btnReady, &btnReadyLabel, &btnKick, &btnKickLabel,
          &backReadyIns, &startingDuelLabel, &waitingPlayersLabel, &waitingAvrTimeLabel}) {
        dropControl(*c);
    }
    if (timerTurnTime) timerTurnTime->start();
    if (timer) timer->start();
    if (!isObserver) {
        // The nick goes into a key=value& string, so separators inside it would split the
        // parameter. The answer comes back through its row in turnRows to processPlayerSkills.
        sendDuelRequest("duel.advduel.getplayerskillsvalues",
                        idParam() + "nick=" + withoutRequestSeparators(ownNick()) + "&");
    }
    isRunningInitialized = true;
}

// ----- turn change -----

void VHDuelEx::showBanner(const std::string& text, std::string_view backdrop) {
    if (!parentVorhast) return;
    Vorhast& app = *parentVorhast;
    auto back = embedded(backdrop, "bannerBack", 380, 31);
    back->setTouchable(false);
    auto banner = label("banner", 380, 31, 28, kBannerRed, text);
    banner->setVAlign(VAlign::Top);
    // Backdrop and text make the same run as two separate objects: in from beyond the left edge, a
    // stop at the centre, out past the right edge. On a stage 800 wide, an object 380 wide starts
    // at X -380, rests at 210 and ends at 800.
    const auto run = [&](const std::shared_ptr<DisplayObject>& o, bool isText) {
        o->setPosition(-o->width(), app.stageH / 2 - o->height() / 2);
        // Both callbacks hold the object weakly, so the run does not keep a removed banner alive;
        // if it is gone when a stage ends, the chain simply stops.
        std::weak_ptr<DisplayObject> weak = o;
        duelTween(o, 1.2, easing::easeOutElastic)
            ->animate(TweenProp::X, app.stageW / 2 - o->width() / 2)
            .onComplete(guarded([weak, isText](VHDuelEx& d) {
                auto arrived = weak.lock();
                if (!arrived || !d.parentVorhast) return;
                d.duelTween(arrived, 0.5, easing::easeInOut)
                    ->setDelay(1.2)
                    .animate(TweenProp::X, d.parentVorhast->stageW)
                    .onComplete(d.guarded([weak, isText](VHDuelEx& later) {
                        auto gone = weak.lock();
                        if (!gone) return;
                        if (isText) {
                            later.completeTextIndicator(gone);
                        } else {
                            later.completeEffectRemove(gone);
                        }
                    }));
            }));
    };
    run(back, false);
    run(banner, true);
}

bool VHDuelEx::mulliganOffered() const {
    // setActivePlayer asks this before it raises myCurrentTurn, so a count of 1 there means the
    // second own turn is just starting and the offer still stands. The allowance arrives with the
    // skills answer and is spent by molligansDone: with 2 allowed, one done still offers another,
    // two do not.
    return isMyTurn() && !isObserver && myCurrentTurn < 2 && molliganValue > 0 &&
           molligansDone < molliganValue;
}

void VHDuelEx::setActivePlayer(const std::string& who, const std::optional<std::string>& time) {
    selectedSelector = -1;
    if (!parentVorhast || isUnloaded) return;
    Vorhast& app = *parentVorhast;
    // Stored before anything below asks whose turn it is.
    activePlayer = who;
    if (mulliganOffered()) showMulliganControls();
    reinitExpandPositions();
    const std::string turnText = duelText("ITS_XXX_TURN", {Vorhast::filterNickName(who)});
    // discountCard raises requestedDeathMode together with its own banner. The flag holds back one
    // turn banner, so that the two do not run over each other; the event text still names the
    // turn.
    if (!requestedDeathMode) showBanner(turnText, "backDisabledR");
    requestedDeathMode = false;
    lastInvokedByDragging = false;
    // The combat explanation reads this pair, and tutorialPausesCombat gives up without an
    // attacker, so cards of the previous turn must not linger here.
    lastCardAttaking = nullptr;
    lastCardDefending = nullptr;
    app.playSound("end_turn");
    zoomOut();
    setEventText(turnText, -1);
    autoPaneUp = true;
    currentTurnTime = textToIntTruncated(time.value_or(""));
    // Mark for a single sound at half time: 45 seconds give 22, and timeTurnTimeActions sets it to
    // -1 once it has sounded.
    currentTurnTimeHalf = currentTurnTime / 2;
    if (isMyTurn() && !isObserver) {
        show(btnExpandUp, true);
        show(btnExpandDown, true);
        if (app.globalPlayerLevel > 2) {
            show(btnAttackWithAll, true);
            show(btnAttackWithAllCancel, false);
        }
        // Counts own turns, after the mulligan check above has used the old value. The tutorial
        // hooks choose their step by it.
        ++myCurrentTurn;
        if (isPaneDown) btnPaneMoveClicked(false);
        show(btnEndTurn, true);
        show(btnEndTurnLabel, true);
        setAcceptClicks(true);
        if (app.globalPlayerLevel == 1 && myCurrentTurn == 2) {
            // Choosing between a temporary and an element yields a copy, which the reference keeps
            // alive; it does not follow later changes to the hand.
            const auto& hand = playerHandCards.empty() ? CardList{} : playerHandCards[0];
            const bool holdsPower = std::any_of(
                hand.begin(), hand.end(), [](const CardView& c) { return c && c->isPower(); });
            launchTutorialStep(holdsPower ? "INVOKEPOWER2" : "INVOKECREATURE2");
        }
    } else {
        for (const auto& c : {btnExpandUp, btnExpandDown, btnAttackWithAll, btnAttackWithAllCancel})
            show(c, false);
        if (attackAllTime && attackAllTime->running()) attackAllTime->stop();
        // btnEndTurnClicked switched the clicks off when it sent its request; the turn passing on
        // switches them back on.
        setAcceptClicks(true);
        if (isPowerSelectionActive) setPowerSelectionMode(false, nullptr, -1, false);
        show(btnEndTurn, false);
        show(btnEndTurnLabel, false);
        if (!isPaneDown) btnPaneMoveClicked(false);
    }
    const int seat = getPlayerIdx(who);
    // The cards laid out anew belong to the player who is not starting the turn: for seat 0 that
    // is nick[1]. A name without a seat gives a negative index and skips this and the power reset
    // below.
    if (seat >= 0 && nick.size() > 1) {
        const std::string& other = nick[seat == 0 ? 1 : 0];
        rearrangePlayingCards(other);
        reorderPlayingCards(other, nullptr, false, true, true);
    }
    if (seat >= 0 && static_cast<size_t>(seat) < playerCards.size()) {
        for (const auto& card : playerCards[static_cast<size_t>(seat)]) {
            if (auto power = std::dynamic_pointer_cast<VHCardPowerEx>(card))
                power->resetPowerUses();
        }
    }
}

void VHDuelEx::processPlayerSkills(const APIPackage& p) {
    for (int i = 0; i < p.getRowCnt(); ++i) {
        const auto* row = p.getRow(i);
        // Column 1 holds the code and column 2 the value, so a shorter row cannot be read. An
        // unknown code is ignored, and a limit the reply does not mention keeps its old value.
        if (!row || row->size() < 3) continue;
        const std::string_view code = (*row)[1];
        const int value = textToIntTruncated((*row)[2]);
        if (code == "SKILL-A-MAXCRIATURESPAWN") maxCriatures = value;
        if (code == "SKILL-A-MAXPOWERSPAWN") maxPowers = value;
        if (code == "SKILL-A-MAXOBJECTSPAWN") maxObjects = value;
        if (code == "SKILL-A-MULLIGAN") molliganValue = value;
    }
    recountPlayingUnits();
    // The answer can arrive after the own turn has begun, when setActivePlayer found no allowance
    // yet, so the offer is tested again.
    if (mulliganOffered()) showMulliganControls();
}

// ----- the turn clock -----

void VHDuelEx::timeTurnTimeActions() {
    if (!parentVorhast) return;
    Vorhast& app = *parentVorhast;
    auto clockLabel = std::dynamic_pointer_cast<BitmapTextField>(turnTimeIconLabel);
    // A negative time means no clock: label, sounds and particles are left alone, while valueSweep
    // still runs. Counting down stops at 0 and therefore never reaches that state by itself.
    if (currentTurnTime > -1) {
        currentTurnTime = std::max(0, currentTurnTime - 1);
        if (currentTurnTimeHalf != -1 && currentTurnTime <= currentTurnTimeHalf) {
            app.playSound("clock1");
            currentTurnTimeHalf = -1;
        }
        if (currentTurnTime < kRedSeconds) {
            if (!clockIsRed) {
                clockIsRed = true;
                if (clockLabel) clockLabel->setColor(kClockRed);
                clockClicks = 0;
            } else {
                clockClicks += 1;
            }
            if (clockClicks < kRedWarnings && isRunning) app.playSound("clock1");
            // The name serves as the flag that the effect is already there, so later red ticks do
            // not add another.
            if (!childByName("clockParticle") && clockLabel) {
                auto system = GpuParticles::getParticleInstance(GpuParticles::DeathModeConfig,
                                                                GpuParticles::DeathModeParticle,
                                                                app, 0.25f, 0.25f);
                if (system) {
                    system->setEmitterX(GpuParticles::getTraslatedX(
                        clockLabel->x() + clockLabel->width() / 2, *system));
                    system->setEmitterY(GpuParticles::getTraslatedY(
                        clockLabel->y() + clockLabel->height() / 2, *system));
                    system->setTouchable(false);
                    system->setAlpha(0.75f);
                    system->setName("clockParticle");
                    // Inserted beneath the label so that the digits stay on top; the max keeps the
                    // index from falling below 0 when the label is the lowest child.
                    addChildAt(system, std::max(0, childIndex(clockLabel.get()) - 1));
                    system->start();
                    if (AnimClock* c = clock()) c->attach(system);
                }
            }
        } else {
            clockIsRed = false;
            if (clockLabel) clockLabel->setColor(kWhite);
            auto system = std::dynamic_pointer_cast<ParticleSystem>(childByName("clockParticle"));
            if (system) {
                // The old effect gives up its name before it is wound down, otherwise a clock
                // turning red again would take it for a live one.
                system->setName("kkk." + std::to_string(currentTurnTime));
                completeParticle(system);
            }
        }
        if (clockLabel) clockLabel->setText(std::to_string(currentTurnTime));
    }
    valueSweep();
}

// ----- End Turn and the first turn -----

void VHDuelEx::btnEndTurnClicked() {
    if (!parentVorhast) return;
    parentVorhast->playSound("btnPressed");
    // allowClickOnEndTurn lets the press through while a tutorial step holds acceptClicks2 down.
    // With no active step the last comparison is true and blocks nothing. A press that does not
    // act still closes the selectors below.
    const bool acts = isMyTurn() && !isObserver && (acceptClicks2 || allowClickOnEndTurn) &&
                      activeTutorialStep != "TUT_ZOOM_INFO";
    if (acts) {
        if (activeTutorialStep == "ENDTURN1" || activeTutorialStep == "REMEMBERENDTURN") {
            tutorialStepDone(*activeTutorialStep);
        }
        if (isMenuVisible) setMenuVisibilty(false);
        // Clicks and button go before the answer is known, so a second press cannot send the
        // request twice; the endturn row gives them back on a false rc.
        setAcceptClicks(false);
        autoPaneUp = true;
        btnCloseSelectorsClicked();
        sendDuelRequest("duel.advduel.endturn", idParam());
        showSendingCommand();
        show(btnEndTurn, false);
        show(btnEndTurnLabel, false);
        if (!isPaneDown) btnPaneMoveClicked(false);
    }
    setPowerSelectionMode(false, nullptr, -1, false);
    hideSelectors();
}

void VHDuelEx::btnConcedeTurnClicked() {
    // Changes nothing on the screen itself; the concededturn event does that through concededTurn.
    sendDuelRequest("duel.concedeturn", idParam());
}

// ----- deck counters and death mode -----

void VHDuelEx::processTotalCards(const APIPackage& p) {
    const auto who = p.getParam("nick");
    if (!who) return;
    const int seat = getPlayerIdx(*who);
    if (seat < 0) return;
    const auto s = static_cast<size_t>(seat);
    const std::string count = p.getParam("count").value_or("");
    if (s < playerCardsLeftCnt.size() && playerCardsLeftCnt[s]) {
        // Showing the counter also arms the death mode, which discountCard starts only from a
        // visible counter.
        playerCardsLeftCnt[s]->setVisible(true);
        if (auto f = std::dynamic_pointer_cast<BitmapTextField>(playerCardsLeftCnt[s])) {
            f->setText("(" + count + ")");
        }
    }
    // Kept apart from the label, which a seat may lack, because discountCard calculates with this
    // number.
    if (s < playerCardsLeftCntNumber.size())
        playerCardsLeftCntNumber[s] = textToIntTruncated(count);
}

void VHDuelEx::discountCard(int seat, const std::string& who, bool backToDeck) {
    if (!parentVorhast || seat < 0) return;
    const auto s = static_cast<size_t>(seat);
    // Only a count above 0 moves, which keeps it from going negative. Written as a negation, the
    // test also turns away NaN.
    if (s >= playerCardsLeftCntNumber.size() || !(playerCardsLeftCntNumber[s] > 0)) return;
    double& left = playerCardsLeftCntNumber[s];
    left += backToDeck ? 1 : -1;
    auto counter = s < playerCardsLeftCnt.size() ? playerCardsLeftCnt[s] : nullptr;
    if (auto f = std::dynamic_pointer_cast<BitmapTextField>(counter)) {
        f->setText('(' + std::to_string(static_cast<long long>(left)) + ")");
    }
    // Only the step to exactly 0 goes on: with one card left, drawing it starts the death mode.
    // Hiding the counter below bars another start until a new total shows it again.
    if (left != 0 || !counter || !counter->visible()) return;
    Vorhast& app = *parentVorhast;
    requestedDeathMode = true;
    app.playSound("critical");
    counter->setVisible(false);
    showBanner(duelText("MSG_DEATH_MODE", {Vorhast::filterNickName(who)}), "backDisabled");
    if (s < deck.size() && deck[s]) {
        duelTween(deck[s], 3, easing::easeInOut)->animate(TweenProp::Alpha, 0);
        auto death = content("ext/duel_death.png", "deathIns." + std::to_string(seat), 95, 122);
        death->setAlpha(0);
        death->setTouchable(false);
        // Taken out and put back at the deck's own index, which lifts the deck one place: the new
        // picture fades in underneath while the deck fades out above it.
        removeChild(death.get());
        addChildAt(death, std::max(0, childIndex(deck[s].get())));
        updateDeathModeDim(seat);
        duelTween(death, 3, easing::linear)->animate(TweenProp::Alpha, 1);
    }
    if (VHTutorialMsg::isStepDone("DEATHMODE") < 1 && app.globalPlayerLevel == 1) {
        launchTutorialStep("DEATHMODE");
    }
    const std::optional<std::string> seatNick =
        !nick.empty() && who == nick[0] ? nick[0] : std::optional<std::string>{};
    seatParticle(seatNick, GpuParticles::DeathModeConfig, GpuParticles::DeathModeParticle, 2,
                 0.45f);
}

// Turns and the running duel.
void VHDuelEx::turnRows() {
    using P = const APIPackage&;
    row("duel.evt.duelrunning", Form::Pushed, [](VHDuelEx& d, P p) {
        if (!d.isObserver) d.fetchPlayingCards();
        d.processDuelRunning(p);
    });
    row("duel.evt.beginteamturn", Form::Any,
        [](VHDuelEx& d, P p) { d.turnBegins(p, p.getParam("team")); });
    row("duel.evt.beginplayerturn", Form::Any, [](VHDuelEx& d, P p) {
        // The mulligan controls belong to the own turn, so they go before a turn of anyone else
        // begins.
        if (d.isObserver || p.getParam("nick") != d.ownNick()) d.unloadMulligan();
        d.turnBegins(p, p.getParam("nick"));
    });
    row("duel.evt.vorhast.updateturntime", Form::Any, [](VHDuelEx& d, P p) {
        d.currentTurnTime = textToIntTruncated(duelrows::text(p, "time"));
        // Sets the half-time mark afresh too, so its sound can play once more for the new time.
        d.currentTurnTimeHalf = d.currentTurnTime / 2;
    });
    row("duel.evt.concededturn", Form::Any, [](VHDuelEx& d, P p) { d.concededTurn(p); });
    row("duel.advduel.endturn", Form::Answer, [](VHDuelEx& d, P p) {
        // Set on a refusal as well; only the button and the clicks depend on rc.
        d.stopShowingMulligan = true;
        if (!p.rc()) {
            d.setAcceptClicks(true);
            show(d.btnEndTurn, true);
            show(d.btnEndTurnLabel, true);
        }
    });
    row("duel.advduel.getplayerskillsvalues", Form::Collection,
        [](VHDuelEx& d, P p) { d.processPlayerSkills(p); });
    row("duel.evt.totalrunes", Form::Any, [](VHDuelEx& d, P p) { d.processTotalCards(p); });
}

}  // namespace vh
