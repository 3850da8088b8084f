/*
 * Moves cards through a duel: drawn into a hand, invoked onto a board, activated, refreshed and
 * destroyed. Server messages enter through the rows bound at the end, whose handlers find or build
 * a card view, shift it between the hand and board lists, and start its tweens, sounds and
 * particles. Animated steps continue in delayed callbacks that hold cards weakly, so a card that
 * is gone ends its own chain. An invocation hands its owner and card on through lastInvokeOwner
 * and lastInvokedCard, which must be set before its completion runs.
 */
#include <algorithm>
#include <array>
#include <cmath>

#include "cards/CardDefinition.h"
#include "core/Vorhast.h"
#include "core/cardtypes/CardKinds.h"
#include "core/cardtypes/VHCardCriatureEx.h"
#include "core/cardtypes/VHCardObjectEx.h"
#include "core/cardtypes/VHCardPowerEx.h"
#include "platform/anim/AnimClock.h"
#include "platform/gputext/BitmapTextField.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/runtime/Random.h"
#include "screens/duel/DuelReplyRows.h"
#include "screens/duel/VHDuelEx.h"
#include "utils/gpuparticles/GpuParticles.h"

namespace vh {

namespace {

constexpr int kWhiteText = -1;
// Where the server's face-down draws enter the screen's stack: above the
// table's furniture, below the cards in play.
constexpr int kFaceDownStackIndex = 7;

bool hasAnySkill(const VHCardInstanceEx& card, std::initializer_list<std::string_view> codes) {
    return std::any_of(codes.begin(), codes.end(),
                       [&](std::string_view c) { return card.hasSkill(c); });
}

// The three codes differ only in their middle letter, and any one of them is enough, so callers
// need not know the card's kind.
bool isHiddenCard(const VHCardInstanceEx& card) {
    return hasAnySkill(card, {"SKILL-C-HIDDEN", "SKILL-O-HIDDEN", "SKILL-P-HIDDEN"});
}

bool isImmune(const VHCardInstanceEx& card) {
    return hasAnySkill(card, {"SKILL-C-IMMUNITY", "SKILL-O-IMMUNITY", "SKILL-P-IMMUNITY"});
}

// A creature goes in front of its board's other cards, the rest after them.
void joinBoard(VHDuelEx::CardList& board, const VHDuelEx::CardView& card, bool atFront) {
    // Order in the list matters to the layout: with a board of A, B, a creature C gives C, A, B,
    // while an object C gives A, B, C.
    board.insert(atFront ? board.begin() : board.end(), card);
}

// Sort key for a hand: powers first, objects last, and whatever is neither in between.
// processNewCard gives an empty entry the middle rank too.
int kindRank(const VHCardInstanceEx& card) {
    if (card.isPower()) return 0;
    if (card.isObject()) return 2;
    return 1;
}

template <class Kind>
Kind* as(const VHDuelEx::CardView& card) {
    // A null card and a card of another kind both give null, so callers can make one test for the
    // two cases.
    return dynamic_cast<Kind*>(card.get());
}

}  // namespace

// ----- shared pieces -----

VHDuelEx::CardView VHDuelEx::buildCardView(const std::string& code,
                                           const std::optional<std::string>& id,
                                           const std::optional<std::string>& owner,
                                           const std::optional<std::string>& back) {
    // Returns null when no view can be made, and callers must test for that before they touch a
    // list. The finished view is in no list and not yet on the screen: placing it is the caller's
    // job.
    const auto& services = parentVorhast->cardViews();
    if (!services) return nullptr;
    // A face-up card's id goes into every request about it: without a plain
    // one the card, and the event that brought it, is dropped.
    if (code != "NONE" && !(id && isPlainToken(*id))) return nullptr;
    // A kind without a place on any board would hold the table closed until
    // the next turn: it is shown as the unknown card.
    const std::string shown = code == "NONE" || hasKnownKind(services->getCardDefinition(code))
                                  ? code
                                  : makeUnknownCardDefinition()->value("DEFINITION_CODE");
    CardView card = makeCardView(services, shown);
    // A back code from the server names a file only when it is a plain name.
    if (back && !back->empty() && *back != kDefault && isPlainCode(*back)) {
        card->useCardBack = back;
    }
    // From here the card is built from the code that is shown, but it keeps the server's id. A
    // card replaced by the unknown one is therefore still found by later events.
    card->contructCard(shown);
    card->objectId = id;
    card->ownerName = owner;
    card->initMe();
    parentVorhast->scaleObject(*card);
    card->fixFontSizes();
    card->loadCardTexture();
    return card;
}

std::string VHDuelEx::soundVariant(std::string_view base, int first, int last) {
    // The random source is made on first use and then kept for later draws.
    if (!flowDraws) flowDraws = std::make_shared<SystemRandom>();
    // Rounding to the nearest number keeps both ends reachable. With first 1, last 3 and a draw of
    // 0.8 the sum is 2.6, which gives variant 3; a draw below 0.25 gives variant 1.
    const double draw = first + flowDraws->next() * (last - first);
    return std::string(base) + std::to_string(static_cast<int>(std::lround(draw)));
}

std::shared_ptr<DisplayObject> VHDuelEx::burst(std::string_view picture, float cx, float cy,
                                               float w, float h, float alpha, double seconds,
                                               double (*ease)(double), bool fades, BurstEnd then) {
    auto image = embedded(picture, std::string(picture), 0, 0);
    image->setTouchable(false);
    // The picture starts with no size at its centre point, and position and size then change in
    // one tween, so the centre stays put. With cx 100 and w 40, x runs from 100 to 80 while the
    // width runs from 0 to 40.
    image->setWidth(0);
    image->setHeight(0);
    image->setPosition(cx, cy);
    image->setAlpha(alpha);
    // The callback holds the picture weakly, so it does not keep it alive by itself. If the
    // picture is gone when the tween ends, the follow-up method is skipped.
    std::weak_ptr<DisplayObject> weak = image;
    auto grow = duelTween(image, seconds, ease);
    grow->animate(TweenProp::X, cx - w / 2)
        .animate(TweenProp::Y, cy - h / 2)
        .animate(TweenProp::Width, w)
        .animate(TweenProp::Height, h)
        .onComplete(guarded([weak, then](VHDuelEx& d) {
            if (auto grown = weak.lock()) (d.*then)(grown);
        }));
    if (fades) grow->animate(TweenProp::Alpha, 0);
    return image;
}

std::shared_ptr<ParticleSystem> VHDuelEx::flowParticle(const std::string& config,
                                                       const std::string& picture, float x, float y,
                                                       float scaleX, float scaleY, double seconds) {
    auto system =
        GpuParticles::getParticleInstance(config, picture, *parentVorhast, scaleX, scaleY);
    // Callers must be ready for null: the effect is then left out and the rest of their work goes
    // on.
    if (!system) return nullptr;
    system->setTouchable(false);
    // The emitter is placed in the system's own coordinates, which is why the stage position is
    // translated first, and this is done before the system starts.
    system->setEmitterX(GpuParticles::getTraslatedX(x, *system));
    system->setEmitterY(GpuParticles::getTraslatedY(y, *system));
    system->start();
    addChild(system);
    if (AnimClock* c = clock()) c->attach(system);
    // Zero seconds sets no end here. The caller then has to call completeParticle itself, as
    // flyToCentre does when its trail arrives.
    if (seconds > 0) {
        std::weak_ptr<ParticleSystem> weak = system;
        duelWait(seconds, guarded([weak](VHDuelEx& d) {
                     if (auto s = weak.lock()) d.completeParticle(s);
                 }));
    }
    return system;
}

void VHDuelEx::fetchCardInfo(const std::optional<std::string>& id) {
    // Both ids are joined into a query string, so separators are stripped to keep one value from
    // adding further fields. A missing id is sent as empty. The answer comes back through the row
    // of the same name to processRuneInjectRefresh.
    sendDuelRequest("duel.advduel.getruneinfo",
                    "runeid=" + withoutRequestSeparators(id.value_or("")) +
                        "&id=" + withoutRequestSeparators(duelId.value_or("")));
}

// ----- invoking -----

VHDuelEx::CardView VHDuelEx::processInvokeCard(const std::optional<std::string>& who,
                                               const std::optional<std::string>& code,
                                               const std::optional<std::string>& id, bool animate) {
    if (!parentVorhast) return nullptr;
    // An animated invocation stops the timer rules at once, so each early return below has to
    // switch them on again. Otherwise a dropped event would leave them off.
    if (animate) setTimerRulesState(false);
    isZoomActiveWasPlaing = false;
    lastInvokeOwner = who;
    const std::string owner = who.value_or("");
    const int seat = getPlayerIdx(owner);
    if (seat < 0) {
        if (animate) setTimerRulesState(true);
        return nullptr;
    }
    const auto s = static_cast<size_t>(seat);
    if (playerCards.size() < 2) playerCards.resize(2);
    if (playerHandCards.size() < 2) playerHandCards.resize(2);
    auto& hand = playerHandCards[s];
    const bool own = !isObserver && owner == ownNick();

    CardView card;
    // The player's own card already exists face up in the hand, so that same view is moved to the
    // board. In the other cases a new view is built from the code.
    if (animate && own) {
        for (const auto& c :
             {selectPowersRequiredPBack, std::shared_ptr<DisplayObject>(selectPowersRequiredPValue),
              selectPowersRequiredPLabel}) {
            if (c && c->visible()) c->setVisible(false);
        }
        // The test on id itself matters: both ids are optional, and two missing ones compare
        // equal, so an event without an id could otherwise pick a card that has none.
        auto it = std::find_if(hand.begin(), hand.end(),
                               [&](const CardView& c) { return c && id && c->objectId == id; });
        if (it == hand.end()) {
            // Nothing to place: the event is dropped and the duel goes on.
            setTimerRulesState(true);
            setAcceptClicks(true);
            return nullptr;
        }
        card = *it;
        hand.erase(it);
        // Tweens left over from the hand would go on moving the card during its flight to the
        // centre, so they are dropped before it joins the board.
        if (AnimClock* c = clock()) c->removeTweens(card.get());
        card->setVisible(true);
        card->setAlpha(1);
        joinBoard(playerCards[0], card, card->isCriature());
        card->ownerName = owner;
        hideSelectors();
        tutorialOnOwnInvocation(card);
        recountPlayingUnits();
    } else {
        const auto& back = seat == 0 ? lastCardBackDown : lastCardBackUp;
        card = buildCardView(code.value_or(""), id, who, back);
        if (!card) {
            if (animate) setTimerRulesState(true);
            return nullptr;
        }
        // The new view starts where the front card of the hand lies, so that its flight seems to
        // come out of that hand.
        if (!hand.empty() && hand.front()) {
            card->setPosition(hand.front()->x(), hand.front()->y());
        }
        addChild(card);
        joinBoard(playerCards[s], card, seat == 1 || card->isCriature());
        // The hand gives up one entry for the card now on the board. A card that went back to the
        // hand when destroyed kept its id and is matched by it; for the rest, the front entry
        // goes. A hand of five becomes four either way.
        if (animate && !hand.empty()) {
            auto it = std::find_if(hand.begin(), hand.end(),
                                   [&](const CardView& c) { return c && id && c->objectId == id; });
            if (it != hand.end()) {
                CardView returned = *it;
                hand.erase(it);
                returned->removeFromParent();
            } else {
                // The face-down card that stood for it.
                CardView faceDown = hand.front();
                // The entry is erased even when it is empty, so the number of cards in the hand
                // stays right.
                hand.erase(hand.begin());
                if (faceDown) {
                    faceDown->disposeCard();
                    faceDown->removeFromParent();
                }
            }
        }
    }

    // An own card taken from the hand had its value triggers set up in processNewCard, so this is
    // for the cards of others and for an observer's view.
    if (isObserver || owner != ownNick()) initializeValueTrigger(card);
    if (owner == ownNick() && card->hasSkill("SKILL-O-AUTOACTIVATE")) {
        invokeCardWithPower(card, true);
    }
    const bool hidden = isHiddenCard(*card);
    if (hidden) {
        const auto& mine = parentVorhast->globalCardBack;
        // Only an own hidden card takes the player's chosen back. One from another seat keeps the
        // back it was built with.
        if (own && !mine.empty() && mine != kDefault && isPlainCode(mine)) card->useCardBack = mine;
        card->setIsHidden(true);
    } else {
        card->setIsHidden(false);
    }
    setTimerRulesState(false);
    setAcceptClicks(false);
    if (animate) {
        parentVorhast->playSound(soundVariant("invocation", 1, 3));
        const auto shown = Vorhast::filterNickName(owner);
        // A hidden card gets the text without a name, so the event line does not give away what
        // was invoked.
        setEventText(hidden ? duelText("XXX_INVOKED_CARD_H", {shown})
                            : duelText("XXX_INVOKED_CARD", {shown, card->getCardName()}),
                     kWhiteText);
        card->hideDescField();
    }
    if (own && !isPaneDown) commitPaneMove(false, true);
    addChild(card);
    // Must come before the calls below: without animation completeInvokedCard runs at once, and
    // its second phase reads this field to see whether a power came.
    lastInvokedCard = card;

    if (animate && !lastInvokedByDragging) {
        flyToCentre(card, own);
    } else if (animate) {
        // The card stays where the drag left it until its board takes it.
        auto hold = std::make_shared<int>();
        // Neither callback reads hold. Capturing it keeps the shared value alive through both
        // waits, 0.35 seconds together, and the pause of the pump is tied to that value.
        pausePumpFor(hold);
        std::weak_ptr<VHCardInstanceEx> weak = card;
        duelWait(0.1, guarded([weak, hold](VHDuelEx& d) {
                     d.duelWait(0.25, d.guarded([weak, hold](VHDuelEx& later) {
                         if (auto c = weak.lock()) later.completeInvokedCard(c, false);
                     }));
                 }));
    } else {
        completeInvokedCard(card, false);
    }
    // The drag flag counts for one invocation only. Left set, it would make the next card skip its
    // flight.
    lastInvokedByDragging = false;
    bringUpTopControls();
    return card;
}

// Enlarges the card in the middle of the stage, then passes it to completeInvokedCard. The target
// is a top left corner, so half the card's size is taken off: a stage 1000 wide and a card 200
// wide give x 400, with the centre at 500.
void VHDuelEx::flyToCentre(const CardView& card, bool ownCard) {
    const Vorhast& app = *parentVorhast;
    const float w = cardsWInvoked;
    const float h = cardsHInvoked;
    const float x = app.stageW / 2 - w / 2;
    const float y = app.stageH / 2 - h / 2;
    const double seconds = ownCard ? 0.3 : 0.5;

    if (auto fire = flowParticle(GpuParticles::MagicFireConfig, GpuParticles::MagicFireParticle,
                                 card->x() + card->width() / 2, card->y() + card->height() / 2,
                                 0.5f, 0.5f, 0)) {
        if (AnimClock* c = clock()) {
            std::weak_ptr<ParticleSystem> weakFire = fire;
            // The emitter travels to the card's target centre with the same time and easing as the
            // card, so the fire stays under it. The end of this tween also ends the fire, which
            // was started without a time limit.
            auto trail = c->tween(fire->emitter(), seconds, easing::easeInOut);
            trail->animate(TweenProp::X, GpuParticles::getTraslatedX(x + w / 2, *fire))
                .animate(TweenProp::Y, GpuParticles::getTraslatedY(y + h / 2, *fire))
                .onComplete(guarded([weakFire](VHDuelEx& d) {
                    if (auto f = weakFire.lock()) d.completeParticle(f);
                }));
        }
    }

    // The fonts are fitted to the width the card will have on arrival, since its present width is
    // about to change with every step of the tween.
    card->fixFontSizesWithWidth(w);
    // The flight and its waits hold the pump until the board's layout
    // takes the card.
    auto hold = std::make_shared<int>();
    pausePumpFor(hold);
    std::weak_ptr<VHCardInstanceEx> weak = card;
    duelTween(card, seconds, easing::easeInOut)
        ->animate(TweenProp::X, x)
        .animate(TweenProp::Y, y)
        .animate(TweenProp::Width, w)
        .animate(TweenProp::Height, h)
        .onComplete(guarded([weak, hold](VHDuelEx& d) {
            auto c = weak.lock();
            // When the card is gone the chain stops here, and hold is released along with the
            // callbacks.
            if (!c) return;
            c->showDescField();
            d.duelWait(0.25, d.guarded([weak, hold](VHDuelEx& later) {
                if (auto again = weak.lock()) later.completeInvokedCard(again, true);
            }));
        }));
}

// Sets how long an invoked card stays in view before the board takes it. After a flight, another
// player's card takes 0.5 + 0.25 + 0.7 = 1.45 seconds from start to layout, and an own card 0.3 +
// 0.25 + 0.2 = 0.75. Without animation the layout follows at once.
void VHDuelEx::completeInvokedCard(const CardView& card, bool animated) {
    if (!parentVorhast || isCancelled || !card) return;
    if (!animated) {
        completeInvokedCardPhase2(card);
        return;
    }
    card->showDescField();
    const bool own = !isObserver && card->ownerName == ownNick();
    auto hold = std::make_shared<int>();
    pausePumpFor(hold);
    std::weak_ptr<VHCardInstanceEx> weak = card;
    duelWait(own ? 0.2 : 0.7, guarded([weak, hold](VHDuelEx& d) {
                 if (auto c = weak.lock()) d.completeInvokedCardPhase2(c);
             }));
}

void VHDuelEx::completeInvokedCardPhase2(const CardView& card) {
    // This is reached from timers, so the screen may have been cancelled since the invocation
    // began and has to be tested again.
    if (!parentVorhast || isCancelled || !card) return;
    if (zoomBack) zoomBack->setVisible(false);
    card->fixFontSizes();
    // The owner is read from the field that processInvokeCard set, not from the card, so a new
    // caller has to set that field as well.
    const std::string owner = lastInvokeOwner.value_or("");
    if (!isObserver && owner == ownNick()) {
        const bool power = lastInvokedCard && lastInvokedCard->isPower();
        // The own powers stay where they are unless a power came.
        reorderPlayingCards(owner, card, false, power, true);
    } else if (getPlayerIdx(owner) == 1) {
        reorderPlayingCards(owner, card, false, true, true);
    } else {
        // This branch serves the lower seat when it is not the player's own, as for an observer.
        // Clicks are switched back on here, before the layout starts.
        setAcceptClicks(true);
        reorderPlayingCards(owner, card, false, true, true);
        rearrangePlayingCards(owner);
    }
}

// ----- drawing -----

VHDuelEx::CardView VHDuelEx::processNewCard(const std::optional<std::string>& who,
                                            const std::optional<std::string>& code,
                                            const std::optional<std::string>& id, bool playSound,
                                            const std::optional<std::string>& isMulligan) {
    if (!parentVorhast) return nullptr;
    const std::string owner = who.value_or("");
    const int seat = getPlayerIdx(owner);
    if (seat < 0) return nullptr;
    const auto s = static_cast<size_t>(seat);
    if (playerHandCards.size() < 2) playerHandCards.resize(2);
    auto& hand = playerHandCards[s];
    // A seat without a deck picture gives null, and a new card then stays where it was built
    // instead of starting on the deck.
    const auto deckOf = [this](size_t i) { return i < realDeck.size() ? realDeck[i] : nullptr; };
    const auto onDeck = [this](VHCardInstanceEx& card, const std::shared_ptr<DisplayObject>& d) {
        if (!d) return;
        card.setPosition(d->x(), d->y());
        card.setWidth(d->width() - parentVorhast->scaleVNumber(8));
        card.setHeight(d->height() - parentVorhast->scaleVNumber(8.5f));
    };

    CardView card;
    if (!isObserver && owner == ownNick()) {
        // An own draw is shown face up and needs its code. Testing it before discountCard keeps a
        // dropped event from changing the count.
        if (!code) return nullptr;
        discountCard(seat, owner, false);
        setAcceptClicks(false);
        setTimerRulesState(false);
        card = buildCardView(*code, id, who, parentVorhast->globalCardBack);
        if (!card) {
            // Clicks and timer rules were switched off just above, so a card that cannot be built
            // has to bring both back.
            setAcceptClicks(true);
            setTimerRulesState(true);
            return nullptr;
        }
        onDeck(*card, deckOf(s));
        addChild(card);
        hand.push_back(card);
        // The sort must be stable to keep cards of one kind in the order they were drawn. Power C,
        // creature A, object B plus a new creature D become C, A, D, B.
        std::stable_sort(hand.begin(), hand.end(), [](const CardView& a, const CardView& b) {
            return (a ? kindRank(*a) : 1) < (b ? kindRank(*b) : 1);
        });
        // Each card is raised to the top in hand order, which leaves the last one uppermost. Cards
        // whose parent is not this screen are passed over, since they have no child index here.
        for (const auto& c : hand) {
            if (c && c->parent().get() == this) setChildIndex(c.get(), numChildren() - 1);
        }
        hideSelectors();
        initializeValueTrigger(card);
        processDuelRunning(APIPackage());
        // With the pane down the hand is not laid out here. The card is left in vhCardHandListen
        // and the pane's move is started instead.
        if (isPaneDown) {
            vhCardHandListen = card;
            commitPaneMove(false, false);
        } else {
            reorderHandCards(owner, card);
        }
        fetchCardInfo(id);
    } else {
        // A mulligan swaps one card for another, so the count is not discounted for it.
        if (!isMulligan) discountCard(seat, owner, false);
        // The card of another seat is built without code or id. It cannot be found by id later,
        // which is why processInvokeCard falls back on the front of the hand.
        card =
            buildCardView("NONE", std::nullopt, who, seat == 0 ? lastCardBackDown : lastCardBackUp);
        if (!card) return nullptr;
        onDeck(*card, deckOf(s));
        // The index is cut to the number of children, because a screen with fewer than seven has
        // no such place.
        addChildAt(card, std::min(kFaceDownStackIndex, numChildren()));
        hand.push_back(card);
        if (isMulligan) {
            // The new card was added at the end, so the one leaving is taken from the front. A
            // hand of five grows to six and is five again at once, though the old card stays
            // visible until its tween ends.
            CardView back = hand.front();
            hand.erase(hand.begin());
            if (back) {
                auto tween = duelTween(back, 0.8, easing::easeInOut);
                tween->setDelay(0.8).animate(TweenProp::Alpha, 0);
                // Without a deck picture the old card only fades where it lies. The callback still
                // runs, so it is removed and the hand is laid out in both cases.
                if (auto d = deckOf(s)) {
                    tween->animate(TweenProp::X, d->x())
                        .animate(TweenProp::Y, d->y())
                        .animate(TweenProp::Width, d->width())
                        .animate(TweenProp::Height, d->height());
                }
                std::weak_ptr<VHCardInstanceEx> weak = back;
                tween->onComplete(guarded([weak, owner](VHDuelEx& d) {
                    if (auto c = weak.lock()) d.completeDestroyCardAndReorderHand(c, owner);
                }));
            }
        } else {
            reorderHandCards(owner, nullptr);
        }
        if (playSound) parentVorhast->playSound("popUp2");
    }
    bringUpTopControls();
    return card;
}

// ----- destroying -----

void VHDuelEx::destroyCard(const std::optional<std::string>& id,
                           const std::optional<std::string>& handRune) {
    if (!parentVorhast || !id) return;
    CardView card;
    for (const auto* tables : {&playerCards, &playerHandCards}) {
        for (const auto& seatList : *tables) {
            auto it = std::find_if(seatList.begin(), seatList.end(),
                                   [&](const CardView& c) { return c && c->objectId == id; });
            // Boards are searched before hands and the first match is kept, so a later list cannot
            // replace it.
            if (it != seatList.end() && !card) card = *it;
        }
    }
    if (!card) return;
    // The card leaves the lists first, so that layouts and trigger checks during its exit no
    // longer count it. The local pointer keeps it alive meanwhile.
    removeCardFromVectors(card);
    if (card->isCardHidden()) card->setIsHidden(false);

    const std::string owner = card->ownerName.value_or("");
    if (card->hasSkill("SKILL-C-DRENATEPVONDIE")) {
        std::optional<std::string> other;
        // The effect goes to the other seat: for an owner equal to nick[1] that is nick[0],
        // otherwise nick[1]. With fewer than two names there is no target.
        if (nick.size() >= 2) other = owner == nick[1] ? nick[0] : nick[1];
        showLocaleMagicEvent(id, std::nullopt, std::nullopt, other, "POISON");
    }
    if (card->hasSkill("SKILL-C-ADDPVONDIE")) {
        showLocaleMagicEvent(id, std::nullopt, std::nullopt, owner, "LIFE");
    }
    card->isDestroyed = true;

    // A card of nobody seated has no hand to go back to: it only leaves.
    const bool toHand = seatOf(card->ownerName) >= 0 &&
                        hasAnySkill(*card, {"SKILL-C-GOTOHANDONDIE", "SKILL-O-GOTOHANDONDIE",
                                            "SKILL-P-GOTOHANDONDIE"});
    // The hand wins over the deck when a card carries skills for both, so exactly one of the three
    // exits below is taken.
    const bool toDeck =
        !toHand && hasAnySkill(*card, {"SKILL-C-GOTORESERVEONDIE", "SKILL-O-GOTORESERVEONDIE",
                                       "SKILL-P-GOTORESERVEONDIE"});
    const float cx = card->x() + card->width() / 2;
    const float cy = card->y() + card->height() / 2;
    if (toHand || toDeck) {
        goodEffectBurst(*card);
    } else {
        flowParticle(GpuParticles::DestroyConfig, GpuParticles::DestroyParticle, cx, cy, 0.5f, 0.5f,
                     0.5);
    }
    card->hideDescField();
    parentVorhast->playSound(soundVariant("destruction", 1, 2));

    const int seat = getPlayerIdx(owner);
    // An owner without a seat gives a negative number, which would turn into a huge index when
    // cast. It is raised to 0 first.
    const auto s = static_cast<size_t>(std::max(seat, 0));
    const float stageW = parentVorhast->stageW;
    const float stageH = parentVorhast->stageH;
    std::weak_ptr<VHCardInstanceEx> weak = card;
    const auto thenGone = guarded([weak](VHDuelEx& d) {
        if (auto c = weak.lock()) d.completeDestroyCard(c);
    });
    if (toHand) {
        // The same view goes back to the hand, so its marks from the time on the board are reset
        // instead of a new card being built.
        card->isFirstTimeRefresh = true;
        card->isInvoked = false;
        if (playerHandCards.size() <= s) playerHandCards.resize(s + 1);
        playerHandCards[s].push_back(card);
        if (!isObserver && owner == ownNick()) {
            duelTween(card, 0.5, easing::easeInOut)
                ->setDelay(0.8)
                .animate(TweenProp::X, stageW / 2)
                .animate(TweenProp::Y, stageH + card->height())
                .animate(TweenProp::Alpha, 0);
            // The slide out at the bottom is over after 0.8 + 0.5 = 1.3 seconds, so the card's
            // data is asked for once it is out of sight.
            duelWait(2, guarded([id](VHDuelEx& d) { d.fetchCardInfo(id); }));
        } else {
            reorderHandCards(owner, card);
        }
        if (card == lastCardAttaking || card == lastCardDefending) card->setIsUsed(true);
    } else if (toDeck) {
        auto tween = duelTween(card, 0.8, easing::easeInOut);
        tween->setDelay(0.8).animate(TweenProp::Alpha, 0);
        if (s < realDeck.size() && realDeck[s]) {
            const auto& d = realDeck[s];
            tween->animate(TweenProp::X, d->x())
                .animate(TweenProp::Y, d->y())
                .animate(TweenProp::Width, d->width())
                .animate(TweenProp::Height, d->height());
        }
        tween->onComplete(thenGone);
        // The flag is true here and false for draws, because this card goes back to the deck
        // instead of leaving it.
        discountCard(seat, owner, true);
    } else {
        // With no way back, the card slides out past the right edge and is disposed of when the
        // tween ends, 0.9 seconds from now.
        duelTween(card, 0.5, easing::easeIn)
            ->setDelay(0.4)
            .animate(TweenProp::X, stageW + 20)
            .animate(TweenProp::Y, stageH / 2 - card->height() / 2)
            .onComplete(thenGone);
    }

    for (int i = 0; i < 2; ++i) {
        for (const auto& other : seatCards(i)) {
            // The two cards in combat are passed over, as in processRuneInjectRefresh, so their
            // values are not touched in the middle of a fight.
            if (!other || other == card || other == lastCardAttaking ||
                other == lastCardDefending) {
                continue;
            }
            checkValueTrigger(other);
        }
    }
    if (!isObserver && owner == ownNick()) recountPlayingUnits();
    // Only the presence of handRune counts, not its text: it asks for a fresh layout of the own
    // hand.
    if (handRune) reorderHandCards(ownNick(), nullptr);
}

void VHDuelEx::completeDestroyCard(const CardView& card) {
    if (!parentVorhast || isCancelled || !card) return;
    // Tweens go before the card is disposed of, so that none keeps writing to it afterwards.
    if (AnimClock* c = clock()) c->removeTweens(card.get());
    card->disposeCard();
    card->removeFromParent();
}

void VHDuelEx::completeDestroyCardAndReorderHand(const CardView& card,
                                                 const std::string& ownerNick) {
    if (!parentVorhast || isCancelled) return;
    completeDestroyCard(card);
    reorderHandCards(ownerNick, nullptr);
}

// ----- activation and refresh -----

void VHDuelEx::processActivateCard(const APIPackage& p) {
    CardView card = getCardById(p.getParam("id").value_or(""));
    if (!card || !parentVorhast) return;
    // The used mark runs in opposite directions: activating a power sets it, while activating a
    // creature clears it. An object gets it only when its animation is over.
    if (card->isObject()) {
        activateObject(card);
    } else if (auto* power = as<VHCardPowerEx>(card)) {
        power->discountDuelUse();
        parentVorhast->playSound("powerActivated");
        card->setIsUsed(true);
        power->discountUse();
        card->setIsHidden(false);
        flowParticle(GpuParticles::Pulse2Config, GpuParticles::Pulse2Particle,
                     card->x() + card->width() / 2, card->y() + card->height() / 2, 0.5f, 0.5f,
                     0.5);
    } else {
        card->setIsUsed(false);
    }
}

void VHDuelEx::activateObject(const CardView& card) {
    parentVorhast->playSound(soundVariant("magicEffect", 3, 5));
    // Power selection ends after 0.7 seconds, while the card is still growing. The growth takes 1
    // second and the use is booked 0.5 seconds after that.
    duelWait(0.7, guarded([](VHDuelEx& d) { d.setPowerSelectionMode(false, nullptr, -1, true); }));
    addChild(card);
    const float cx = card->x() + card->width() / 2;
    const float cy = card->y() + card->height() / 2;
    const float w = std::floor(parentVorhast->scaleVNumber(95 * 1.3f));
    const float h = std::floor(parentVorhast->scaleVNumber(122 * 1.3f));
    flowParticle(GpuParticles::StarsConfig, GpuParticles::StarsParticle, cx, cy, 0.5f, 0.5f, 0.5);
    std::weak_ptr<VHCardInstanceEx> weak = card;
    // The centre was taken before the tween, so the card grows around it. The size is rounded down
    // to whole units: a scaled width of 123.5 becomes 123.
    duelTween(card, 1, easing::easeInOut)
        ->animate(TweenProp::X, cx - w / 2)
        .animate(TweenProp::Y, cy - h / 2)
        .animate(TweenProp::Width, w)
        .animate(TweenProp::Height, h)
        .onComplete(guarded([weak](VHDuelEx& d) {
            auto c = weak.lock();
            if (!c) return;
            c->fixFontSizes();
            d.duelWait(0.5, d.guarded([weak](VHDuelEx& later) {
                auto used = weak.lock();
                if (!used) return;
                // The marks are changed only now, so the card does not look spent during its own
                // effect. The board is laid out afterwards to bring it back to its place.
                used->setIsUsed(true);
                used->setIsHidden(false);
                if (auto* object = as<VHCardObjectEx>(used)) object->discountUse();
                const auto owner = used->ownerName.value_or("");
                later.reorderPlayingCards(owner, nullptr, false, false, true);
                later.rearrangePlayingCards(owner);
            }));
        }));
}

void VHDuelEx::processDeActivateCard(const APIPackage& p) {
    CardView card = getCardById(p.getParam("id").value_or(""));
    if (!card || !parentVorhast) return;
    // The mirror of activation: a power becomes available again and returns early, while the other
    // kinds are marked as used.
    if (auto* power = as<VHCardPowerEx>(card)) {
        parentVorhast->playSound("powerActivated");
        card->setIsUsed(false);
        power->discountUse();
        return;
    }
    card->setIsUsed(true);
    if (p.hasParam("dizz") && card->isCriature()) card->setDizzed();
}

void VHDuelEx::processDiscountPowerUse(const APIPackage& p) {
    CardView card = getCardById(p.getParam("id").value_or(""));
    if (!card || !parentVorhast) return;
    auto* power = as<VHCardPowerEx>(card);
    if (power) parentVorhast->playSound("powerActivated");
    // The burst is centred on a card of the standard size cardsW by cardsH, not on the card's
    // present size. It plays for any kind, but the sound and the discount are for powers only.
    burst("effectActivatePower", card->x() + cardsW / 2, card->y() + cardsH / 2, 4 * cardsW,
          3 * cardsH, 2.5f, 1.2, easing::easeInOut, true, &VHDuelEx::completeEffectRemove);
    if (power) power->discountUse();
}

void VHDuelEx::processSetCriaturePv(const APIPackage& p) {
    CardView card = getCardById(p.getParam("runeid").value_or(""));
    // A card that was not found also ends here, because the cast of a null pointer is null.
    auto* creature = as<VHCardCriatureEx>(card);
    if (!creature) return;
    // The maximum goes first, so that the new life is set with the new maximum already in place. A
    // value missing from the message leaves its side unchanged.
    if (auto maximum = p.getParam("maxpv")) creature->updateCriatureMaxPv(skillNumber(*maximum));
    if (auto life = p.getParam("pv")) creature->updateCriaturePv(*life);
}

void VHDuelEx::processRuneInjectRefresh(const APIPackage& p) {
    CardView card = getCardById(p.getParam("id").value_or(""));
    if (!card || !parentVorhast) return;
    const bool inCombat = card == lastCardAttaking || card == lastCardDefending;
    // This has to be read before the refresh, which may change the skills. Afterwards there would
    // be nothing to compare with, and a lost immunity would go unnoticed.
    const bool wasImmune = isImmune(*card);
    card->refreshCardWithPkg(p);
    if (p.rule() == "duel.advduel.getruneinfo" && !p.isExec()) card->refreshMainValues();
    // A refresh can only reveal a card, never hide it: the mark is cleared once the hidden skill
    // is gone and is not set here.
    if (card->isHidden && !isHiddenCard(*card)) card->setIsHidden(false);
    if (p.hasParam("combo")) {
        burst("effectCombo", card->x() + cardsW / 2, card->y() + cardsH / 2, 5 * cardsW,
              2.5f * cardsH, 3, 1.2, easing::easeInOut, true, &VHDuelEx::completeImageDestroy);
        if (!inCombat) card->refreshMainValues();
    }
    if ((p.hasParam("beginturn") || p.hasParam("inmmediate")) && !inCombat) {
        card->refreshMainValues();
    }
    // What follows shows the loss of immunity, so it needs a card outside combat that was immune
    // before the refresh and is not now.
    if (inCombat || !wasImmune || isImmune(*card)) return;

    parentVorhast->playSound("fushOut");
    const float w = card->width();
    const float h = card->height();
    if (auto fire = flowParticle(GpuParticles::MagicFireConfig, GpuParticles::MagicFireParticle,
                                 card->x() + w / 2, card->y() + h - parentVorhast->scaleVNumber(10),
                                 0.5f, 1, 1)) {
        fire->setAlpha(1);
    }
    auto mark = content("ext/card_p_immune.png", "lostImmunity", 0, 0);
    mark->setTouchable(false);
    mark->setWidth(0);
    mark->setHeight(0);
    mark->setPosition(card->x() + w / 2 + parentVorhast->scaleVNumber(5),
                      card->y() + h / 2 + parentVorhast->scaleVNumber(20));
    mark->setAlpha(0.7f);
    std::weak_ptr<DisplayObject> weak = mark;
    // The mark opens from the card's middle to nine tenths of its size. On a card 100 wide it ends
    // from 5 to 95, moved right by the scaled 5, and it rises as it grows, from 20 below the
    // middle to 15 above its centred place.
    duelTween(mark, 1.5, easing::easeOut)
        ->animate(TweenProp::X, card->x() + 0.05f * w + parentVorhast->scaleVNumber(5))
        .animate(TweenProp::Y, card->y() + 0.05f * h - parentVorhast->scaleVNumber(15))
        .animate(TweenProp::Width, 0.9f * w)
        .animate(TweenProp::Height, 0.9f * h)
        .onComplete(guarded([weak](VHDuelEx& d) {
            if (auto m = weak.lock()) d.completeImageDestroy(m);
        }));
}

// Cards: drawn, invoked, destroyed, changed and discarded.
void VHDuelEx::cardRows() {
    using P = const APIPackage&;
    row("duel.evt.shownewrune", Form::Any, [](VHDuelEx& d, P p) {
        const auto who = p.getParam("nick");
        CardView card = d.processNewCard(who, p.getParam("definition_code"), p.getParam("id"), true,
                                         p.getParam("ismulligan"));
        // The freeze marks are taken over only for an own face-up draw. They are all set before
        // showIsFreezed, so that it can see petrify and stun as well.
        if (card && !d.isObserver && who == d.ownNick() && p.hasParam("freezed")) {
            card->isFreezed = true;
            if (p.hasParam("petrify")) card->isPetrified = true;
            if (p.hasParam("stun")) card->isStuned = true;
            card->showIsFreezed();
        }
    });
    row("duel.evt.invokerune", Form::Pushed, [](VHDuelEx& d, P p) {
        d.processInvokeCard(p.getParam("nick"), p.getParam("definition_code"), p.getParam("id"),
                            true);
    });
    row("duel.evt.destroyrune", Form::Any, [](VHDuelEx& d, P p) {
        // Another player's hand card lies here face down without an id, so destroyCard could not
        // find it. Such a message goes to opponentHandCardLeaves, and so does any hand card while
        // observing.
        if ((!d.isObserver && p.getParam("nick") == d.ownNick()) || !p.hasParam("handrune")) {
            d.destroyCard(p.getParam("runeid"), p.getParam("handrune"));
        } else {
            d.opponentHandCardLeaves(p);
        }
    });
    row("duel.evt.activaterune", Form::Any, [](VHDuelEx& d, P p) { d.processActivateCard(p); });
    row("duel.evt.deactivaterune", Form::Any, [](VHDuelEx& d, P p) { d.processDeActivateCard(p); });
    row("duel.evt.setcriaturepv", Form::Any, [](VHDuelEx& d, P p) { d.processSetCriaturePv(p); });
    row("duel.evt.runeinjectrefresh", Form::Any,
        [](VHDuelEx& d, P p) { d.processRuneInjectRefresh(p); });
    // It shares its handler with the event above; the handler tells the two apart by the rule
    // name.
    row("duel.advduel.getruneinfo", Form::Any,
        [](VHDuelEx& d, P p) { d.processRuneInjectRefresh(p); });
    row("duel.evt.freezerune", Form::Any, [](VHDuelEx& d, P p) {
        CardView card = d.getCardById(duelrows::text(p, "id"));
        if (!card) return;
        card->isFreezed = true;
        if (p.hasParam("petrify")) card->isPetrified = true;
        if (p.hasParam("stun")) card->isStuned = true;
    });
    row("duel.evt.unfreezerune", Form::Any, [](VHDuelEx& d, P p) {
        // The id is copied into the callback because the message is only borrowed for this call,
        // while the callback runs a second later. The card is looked up then, not now.
        d.duelWait(
            1, d.guarded([id = p.getParam("cardid")](VHDuelEx& later) { later.unfreezeCard(id); }));
    });
    row("duel.evt.unfreezerunes", Form::Any, [](VHDuelEx& d, P p) { d.unfreezeSeat(p); });
    row("duel.evt.activaterunes", Form::Any, [](VHDuelEx& d, P p) { d.activateSeat(p); });
    row("duel.advduel.invokerune", Form::Answer, [](VHDuelEx& d, P p) {
        // When the request fails, the hand is laid out again and clicks return, so the player can
        // go on. On success the card itself is moved by the row for duel.evt.invokerune, and only
        // an open mulligan is closed here.
        if (!p.rc()) {
            d.reorderHandCards(d.ownNick(), nullptr);
            d.setAcceptClicks(true);
        } else if (d.isMulliganActive()) {
            d.unloadMulligan();
        }
    });
    row("duel.advduel.discardcards", Form::Any, [](VHDuelEx& d, P p) { d.discardAnswer(p); });
    row("duel.evt.handfull", Form::Any, [](VHDuelEx& d, P p) { d.handFull(p); });
}

}  // namespace vh
