/*
 * Queues the duel's server packets and hands them to processRule one at a time, so a step that
 * animates can pause the pump while later packets wait. dataReceived filters and appends,
 * timerRulesActions takes one packet out, and setTimerRulesState stops or restarts the timer
 * between them. A pause records what it waits for in pumpHolds_, and stallGuardTick asks for a
 * restart once none of those holds is alive. The steps share the remaining helpers: card and seat
 * lookup, requests tagged with this screen, tweens tracked in tweens_, and callbacks that check
 * the duel is still live.
 */
#include "screens/duel/VHDuelEx.h"

#include <algorithm>
#include <cmath>

#include "core/ChatPanels.h"
#include "core/Vorhast.h"
#include "core/cardtypes/VHCardInstanceEx.h"
#include "platform/anim/AnimClock.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/runtime/Guarded.h"
#include "screens/common/VHCardInfo.h"
#include "utils/gpuparticles/GpuParticles.h"

namespace vh {

VHDuelEx::VHDuelEx(Vorhast* app) : DuelScreen(app) {
    registerRows();
    // Without an app these timers stay null, so setTimerRulesState and unLoad test the pointers
    // before using them.
    if (!app) return;
    // Made with the screen, started only when their time comes.
    timerRules2 = std::make_unique<Timer>(app->timers(), kPumpMs);
    timer = std::make_unique<Timer>(app->timers(), 30000);
    timerTurnTime = std::make_unique<Timer>(app->timers(), 1000);
    stallGuard_ = std::make_unique<Timer>(app->timers(), kPumpMs);
}

VHDuelEx::~VHDuelEx() = default;

// ----- life cycle -----

void VHDuelEx::startLoad() {
    if (!parentVorhast) return;
    parentVorhast->unloadScreen("VHDuelResult");
    // This link from the chat back to the screen lasts until unLoad resets it.
    if (auto chat = parentVorhast->globalVHChat) chat->parentVHScreenEx = self();
    setName(kName);
    updateCardSizeSelectedValues();
    // Rounds down so that card sizes are whole numbers: a scaled factor of 1.4 turns 122 into 170,
    // not 170.8.
    const auto scaled = [this](float design, float factor) {
        return std::floor(design * parentVorhast->scaleVNumber(factor));
    };
    cardsWCombat = scaled(95, 1.4f);
    cardsHCombat = scaled(122, 1.4f);
    cardsWInvoked = scaled(95, 1.9f);
    cardsHInvoked = scaled(122, 1.9f);
    cardsWDrag = scaled(95, 1.5f);
    cardsHDrag = scaled(122, 1.5f);
}

void VHDuelEx::startAnim() {
    myOriginalX = x();
    myOriginalY = y();
}

void VHDuelEx::unLoad() {
    // leaveDuel notes whether campaignHeroQuest has a value before it switches screens, because
    // the switch unloads this one and empties both values here.
    campaignHero->reset();
    campaignHeroQuest->reset();
    if (attackAllTime && attackAllTime->running()) attackAllTime->stop();
    attackRequestsPending = 0;
    if (Vorhast* app = parentVorhast) {
        if (doProcessRules) app->switchToMyRoom();
        app->unloadPreviousVHScreen("VHChatBallon");
        if (auto chat = app->globalVHChat) {
            chat->parentVHScreenEx.reset();
            app->hiddeChat();
            app->unsetChatDuelId();
            chat->switchToChatMode();
        }
        if (cardInfo) cardInfo->removeFromParent();
    }
    for (auto* t : {timer.get(), timerTurnTime.get(), timerHero.get()}) {
        if (t) t->stop();
    }
    setTimerRulesState(false);
    // A late setTimerRulesState(true) could still start this timer after the unload. With an empty
    // handler its ticks do nothing.
    if (timerRules2) timerRules2->onTick({});
    if (stallGuard_) stallGuard_->stop();
    // Card views let go of their pictures before the children go.
    for (const auto& child : std::vector(children())) {
        // The loop walks a copy of the child list, so a card that changes the list while being
        // disposed cannot invalidate the iteration.
        if (auto card = std::dynamic_pointer_cast<VHCardInstanceEx>(child)) {
            runGuarded([&] { card->disposeCard(); });
        }
    }
    pumpHolds_.clear();
    DuelScreen::unLoad();
}

// ----- the pump -----

void VHDuelEx::dataReceived(const APIPackage& package) {
    if (!doProcessRules || !parentVorhast) return;
    // Exec packets skip the ownership check and go straight to the queue; only answers have to
    // belong to a request of this screen.
    if (!package.isExec()) {
        const AnswerLedger& answers = parentVorhast->answers();
        // An answer to someone else's request (a duel this screen replaced, a
        // screen before it) must not seat that duel's players or build its cards.
        if (!answers.isDeliveringAnswerFor(weak_from_this())) {
            askAgainAfterAnswerToGoneDuel(answers);
            return;
        }
        if (package.rule() == "duel.getduelinfo") {
            // askAgainAfterAnswerToGoneDuel may send the request a second time, so two answers can
            // arrive. The flag lets only the first one into the queue.
            if (duelInfoAnswered) return;
            duelInfoAnswered = true;
        }
    }
    pendingRules.push_back(package);
}

void VHDuelEx::askAgainAfterAnswerToGoneDuel(const AnswerLedger& answers) {
    // A server may never answer the information of a duel that was left
    // while it loaded: the answer then paired with that duel's request is
    // this one's. Asked again, the server's next answer pairs with this
    // duel's first request, whether the gone duel's answer came late or
    // never; a second answer for this duel is dropped above.
    const AnswerMatch* match = answers.delivering();
    if (!match || match->rule != "duel.getduelinfo" || match->tag.isOwnedBy(weak_from_this())) {
        return;
    }
    // Asks again only while this duel's own request is still waiting and no information has been
    // accepted, so a stray answer that comes later causes no further request.
    if (duelInfoAnswered || !answers.isAwaiting(match->rule, weak_from_this())) return;
    fetchDuelInfo();
}

// Takes at most one packet per call, so a pause made while handling it leaves the rest queued.
// Until initializedBaseData is set, only rules in kSetupRules may pass, even out of turn: with A,
// B and a setup packet queued, the setup packet goes first, and A and B wait in their order. If no
// setup packet is there yet, nothing is taken.
void VHDuelEx::timerRulesActions() {
    if (!parentVorhast || pendingRules.empty()) return;
    auto take = pendingRules.begin();
    if (!initializedBaseData) {
        take = std::find_if(pendingRules.begin(), pendingRules.end(), [](const APIPackage& p) {
            const auto& rule = p.rule();
            return rule &&
                   std::find(kSetupRules.begin(), kSetupRules.end(), *rule) != kSetupRules.end();
        });
        if (take == pendingRules.end()) return;
    }
    // Copied out before the erase, which destroys the queued element. processRule then works on
    // the member and not on an entry of the queue.
    processingRule = *take;
    pendingRules.erase(take);
    processRule(*processingRule);
}

// Turning the pump off keeps the holds already recorded, so overlapping pauses add up. Turning it
// on is a request: the tutorial can refuse it, and a card waiting to be zoomed is shown instead of
// starting the timer.
void VHDuelEx::setTimerRulesState(bool on) {
    printStackTraceVH();
    if (!timerRules2) return;
    if (!on) {
        timerRules2->stop();
        return;
    }
    // Tested before the clear, so a refused start leaves the recorded holds in place.
    if (tutorialHoldsPump()) return;
    pumpHolds_.clear();
    // During an attack the waiting card is left in its field, and a later start shows it.
    if (!lastCardToZoomOnBackground || lastCardAttaking) {
        timerRules2->start();
        return;
    }
    // Emptied before the zoom opens, so the next start does not show the same card again.
    CardView waiting = std::move(lastCardToZoomOnBackground);
    lastCardToZoomOnBackground = nullptr;
    // Looked up again by id, because the card may have left the duel since it was stored. If it is
    // not found, the pump simply starts.
    CardView card = waiting->objectId ? getCardById(*waiting->objectId) : nullptr;
    // A hidden card with no known owner counts as foreign too. The player's own face-down card may
    // be zoomed.
    const bool foreignFaceDown =
        card && card->isHidden && (!card->ownerName || *card->ownerName != ownNick());
    if (card && !card->isDestroyed && !foreignFaceDown) {
        lastSelectedUnit = card;
        btnZoomClicked();
        // The zoom holds the pump until it is closed.
        if (zoomBack) pumpHolds_.holdOnScreen(zoomBack);
        // If btnZoomClicked left no zoomBack, no hold was recorded, and a pump that stands still
        // is picked up by stallGuardTick.
        return;
    }
    timerRules2->start();
}

void VHDuelEx::pausePumpFor(std::weak_ptr<const void> hold) {
    setTimerRulesState(false);
    pumpHolds_.hold(std::move(hold));
}

void VHDuelEx::pausePumpWhileShown(std::weak_ptr<const DisplayObject> control) {
    setTimerRulesState(false);
    pumpHolds_.holdOnScreen(std::move(control));
}

// Extends a pause already in force. A hold recorded while the pump runs would wrongly prolong the
// next pause.
void VHDuelEx::holdPausedPumpFor(std::weak_ptr<const void> hold) {
    if (isPumpPaused()) pumpHolds_.hold(std::move(hold));
}

// pumpStarted_ tells a paused pump from one that has not begun, so the stall guard does not start
// it early.
bool VHDuelEx::isPumpPaused() const {
    return pumpStarted_ && timerRules2 && !timerRules2->running();
}

// A tween counts for as long as something owns it, since tweens_ holds only weak references.
bool VHDuelEx::hasRunningTween() const {
    return std::any_of(tweens_.begin(), tweens_.end(), [](const auto& t) { return !t.expired(); });
}

// While a pause's tween exists each tick returns early; once it is gone, the next tick asks for a
// restart. A pause with no hold at all is resumed in the same way, so code that needs the pump to
// stand still for longer must record one.
void VHDuelEx::stallGuardTick() {
    if (!parentVorhast || isCancelled || loadedResults || !isPumpPaused()) return;
    if (pumpHolds_.anyAlive()) return;
    setTimerRulesState(true);
}

// ----- helpers -----

AnimClock* VHDuelEx::clock() const {
    return parentVorhast ? parentVorhast->gpuAnimClock().get() : nullptr;
}

std::shared_ptr<Tween> VHDuelEx::duelTween(const std::shared_ptr<DisplayObject>& target,
                                           double seconds, double (*ease)(double)) {
    AnimClock* c = clock();
    // A tween on no clock is returned instead of null, so callers can chain animate and onComplete
    // without a test.
    if (!c) return std::make_shared<Tween>(target, seconds, ease);
    // Dropping expired entries at each new tween keeps the list from growing throughout the duel.
    std::erase_if(tweens_, [](const auto& t) { return t.expired(); });
    auto t = c->tween(target, seconds, ease);
    tweens_.push_back(t);
    return t;
}

std::shared_ptr<Tween> VHDuelEx::duelWait(double seconds, std::function<void()> then) {
    AnimClock* c = clock();
    // Without a clock the callback is dropped, not called at once.
    if (!c) return std::make_shared<Tween>(std::weak_ptr<Tweenable>{}, seconds);
    std::erase_if(tweens_, [](const auto& t) { return t.expired(); });
    auto t = c->wait(seconds, std::move(then));
    tweens_.push_back(t);
    return t;
}

// The wrapper refers to the screen weakly, so a pending callback does not keep a closed duel
// alive. Once locked, the screen stays alive until the step returns, even if the step leaves the
// duel. evenCancelled admits a cancelled duel, but not an unloaded one.
std::function<void()> VHDuelEx::guarded(std::function<void(VHDuelEx&)> step, bool evenCancelled) {
    return
        [weak = std::weak_ptr<VHDuelEx>(self<VHDuelEx>()), step = std::move(step), evenCancelled] {
            auto duel = weak.lock();
            if (!duel || !duel->parentVorhast || duel->isUnloaded) return;
            if (duel->isCancelled && !evenCancelled) return;
            step(*duel);
        };
}

std::string VHDuelEx::ownNick() const {
    return parentVorhast ? parentVorhast->globalPlayer.value_or("") : "";
}

// Any name other than the first counts as seat 1, even an unknown one. With nicks A and B, C gives
// 1 here but -1 from seatOf.
int VHDuelEx::getPlayerIdx(std::string_view who) const {
    if (nick.empty()) return -1;
    return who == nick[0] ? 0 : 1;
}

int VHDuelEx::seatOf(const std::optional<std::string>& who) const {
    if (!who || who->empty()) return -1;
    const auto at = std::find(nick.begin(), nick.end(), *who);
    // Only the first two entries are seats, so a match further on gives -1 as well.
    return at == nick.end() || at - nick.begin() > 1 ? -1 : static_cast<int>(at - nick.begin());
}

// Returns a copy, so the tables may change while a caller walks it. A negative seat gives an empty
// list, so a result of seatOf can be passed in unchecked.
VHDuelEx::CardList VHDuelEx::seatCards(int seat) const {
    CardList cards;
    if (seat < 0) return cards;
    const auto s = static_cast<size_t>(seat);
    if (s < playerCards.size()) cards = playerCards[s];
    if (s < playerHandCards.size()) {
        cards.insert(cards.end(), playerHandCards[s].begin(), playerHandCards[s].end());
    }
    return cards;
}

VHDuelEx::CardView VHDuelEx::getCardById(std::string_view id) const {
    // A view without an objectId matches nothing, not even an empty id.
    const auto matches = [id](const CardView& c) { return c && c->objectId == id; };
    for (const auto* tables : {&playerCards, &playerHandCards}) {
        for (const auto& seat : *tables) {
            auto it = std::find_if(seat.begin(), seat.end(), matches);
            if (it != seat.end()) return *it;
        }
    }
    // A card leaving play is still on the screen while it moves.
    for (const auto& child : children()) {
        auto card = std::dynamic_pointer_cast<VHCardInstanceEx>(child);
        if (matches(card)) return card;
    }
    return nullptr;
}

// The view stays a child of the screen, so getCardById can still find it until it is taken off.
void VHDuelEx::removeCardFromVectors(const CardView& card) {
    for (auto* tables : {&playerCards, &playerHandCards}) {
        for (auto& seat : *tables) std::erase(seat, card);
    }
}

void VHDuelEx::sendDuelRequest(const std::string& rule, const std::string& params,
                               const std::string& purpose) {
    if (!parentVorhast) return;
    // The weak reference marks this screen as the owner, which dataReceived relies on to recognise
    // its own answers.
    parentVorhast->sendRequest(rule, params, {weak_from_this(), purpose});
}

void VHDuelEx::fetchDuelInfo() {
    sendDuelRequest("duel.getduelinfo", idParam());
}

void VHDuelEx::fetchDuelPlayers() {
    sendDuelRequest("duel.getduelplayers", idParam());
}

void VHDuelEx::fetchPlayingCards() {
    sendDuelRequest("duel.advduel.getplayingrunes",
                    "id=" + withoutRequestSeparators(duelId.value_or("")));
}

void VHDuelEx::fetchPlayerInfo() {
    sendDuelRequest("player.getplayerinfo", "");
}

bool VHDuelEx::isTutorialSkipped() const {
    return parentVorhast && parentVorhast->duelTutorialSkipped;
}

void VHDuelEx::setTutorialSkipped(bool skipped) {
    if (parentVorhast)
        parentVorhast->player().setTutorialSkipped(PlayerState::Tutorial::Duel, skipped);
}

void VHDuelEx::completeMulliganCard(const CardView& card) {
    if (!parentVorhast || isCancelled) return;
    // Asking for the restart first means the next packet need not wait for the card's removal.
    setTimerRulesState(true);
    completeDestroyCard(card);
}

void VHDuelEx::unfreezeCard(const std::optional<std::string>& id) {
    if (!id) return;
    CardView card = getCardById(*id);
    if (!card) return;
    // All three states end together, whichever of them held the card.
    card->isFreezed = false;
    card->isStuned = false;
    card->isPetrified = false;
    card->showIsFreezed();
}

// ----- clean-up of passing visuals -----

namespace {

// Off the clock, off the screen and disposed; a visual already gone is no
// fault.
void takeAway(AnimClock* clock, const std::shared_ptr<DisplayObject>& object) {
    if (!object) return;
    try {
        // Tweens go first, so none is left working on a disposed object.
        if (clock) clock->removeTweens(object.get());
        if (auto system = std::dynamic_pointer_cast<ParticleSystem>(object)) {
            system->stop(true);
            if (clock) clock->remove(system.get());
        }
        object->removeFromParent(true);
    } catch (...) {
    }
}

}  // namespace

void VHDuelEx::completeTextIndicator(const std::shared_ptr<DisplayObject>& label) {
    if (!parentVorhast || isCancelled) return;
    takeAway(clock(), label);
}

void VHDuelEx::completeImageDestroy(const std::shared_ptr<DisplayObject>& image) {
    if (!parentVorhast || isCancelled) return;
    takeAway(clock(), image);
}

void VHDuelEx::completeParticle(const std::shared_ptr<ParticleSystem>& system) {
    if (!parentVorhast || isCancelled || !system) return;
    // The live particles finish their course before the system goes.
    system->stop();
    std::weak_ptr<ParticleSystem> weak = system;
    // A weak reference is enough here: if the system is already gone when the wait ends, nothing
    // remains to be done.
    duelWait(3.3, guarded([weak](VHDuelEx& duel) {
                 if (auto s = weak.lock()) duel.completeCommitParticle(s);
             }));
}

void VHDuelEx::completeCommitParticle(const std::shared_ptr<ParticleSystem>& system) {
    if (!parentVorhast || isCancelled) return;
    takeAway(clock(), system);
}

void VHDuelEx::completeEffectRemoveWithFade(const std::shared_ptr<DisplayObject>& picture) {
    if (!parentVorhast || isCancelled || !picture) return;
    std::weak_ptr<DisplayObject> weak = picture;
    // The picture is removed only when the fade completes, after 0.7 seconds.
    duelTween(picture, 0.7, easing::easeOut)
        ->animate(TweenProp::Alpha, 0)
        .onComplete(guarded([weak](VHDuelEx& duel) {
            if (auto p = weak.lock()) duel.completeEffectRemove(p);
        }));
}

void VHDuelEx::completeEffectRemove(const std::shared_ptr<DisplayObject>& object) {
    if (!parentVorhast || isCancelled) return;
    takeAway(clock(), object);
}

// Emits for the given seconds, then completeParticle stops it and waits another 3.3 before
// removal: 2 seconds of emission means about 5.3 on screen.
void VHDuelEx::seatParticle(const std::optional<std::string>& nickOfSeat, const std::string& config,
                            const std::string& picture, double seconds, float scale) {
    if (!parentVorhast) return;
    // A missing or unknown nick falls to seat 1.
    const size_t seat = (!nick.empty() && nickOfSeat == nick[0]) ? 0 : 1;
    auto system = GpuParticles::getParticleInstance(config, picture, *parentVorhast, scale, scale);
    if (!system) return;
    system->setTouchable(false);
    // The emitter is centred on the seat's deck: a deck at x 100 and 60 wide gives 130 before
    // translation. Without a deck the emitter keeps the position it was created with.
    if (seat < realDeck.size() && realDeck[seat]) {
        const auto& d = realDeck[seat];
        system->setEmitterX(GpuParticles::getTraslatedX(d->x() + d->width() / 2, *system));
        system->setEmitterY(GpuParticles::getTraslatedY(d->y() + d->height() / 2, *system));
    }
    system->start();
    addChild(system);
    if (AnimClock* c = clock()) c->attach(system);
    std::weak_ptr<ParticleSystem> weak = system;
    duelWait(seconds, guarded([weak](VHDuelEx& duel) {
                 if (auto s = weak.lock()) duel.completeParticle(s);
             }));
}

}  // namespace vh
