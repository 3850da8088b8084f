/*
 * Flies effect balls to cards and players and plays what happens where they land. A magic packet
 * or a skill visual picks its pictures from a table, works out a start point and calls launchBall
 * for each target it finds. The ball carries its code and target, and its arrival handler looks
 * the target up afresh, shows a burst and removes the ball. Landings of magic packets can also
 * move the hit card to the other player, a hand or the deck, and resume the packet pump; skill
 * visuals do neither.
 */
#include <algorithm>
#include <cmath>
#include <initializer_list>

#include "core/Vorhast.h"
#include "core/cardtypes/VHCardInstanceEx.h"
#include "platform/anim/AnimClock.h"
#include "screens/duel/VHDuelEx.h"

namespace vh {

namespace {

constexpr const char* kGoodBall = "effectGoodBall";
constexpr const char* kBadBall = "effectBadBall";
constexpr const char* kLifeBall = "effectLifeBall";
constexpr const char* kPoisonBall = "effectPoisonBall";
constexpr const char* kObjectBall = "effectActivateObject";
constexpr const char* kGood = "effectGoodEffect";
constexpr const char* kBad = "effectBadEffect";
constexpr const char* kLife = "effectLifeEffect";
constexpr const char* kPoison = "effectPoisonEffect";
constexpr const char* kStole = "effectStole";
constexpr const char* kAvoid = "effectAvoid";

enum class Move { None, Steal, ToHand, ToDeck };

// What a magic code shows: its ball and burst on a card and on a player,
// and the move of the card it hits.
struct MagicLook {
    std::initializer_list<std::string_view> codes;
    const char* cardBall;
    const char* cardBurst;
    const char* playerBall;
    const char* playerBurst;
    Move move = Move::None;
};

// Card and player looks may differ for one code: SKILL-O-RECALL sends a bad ball to a card but a
// good one to a player. magicLook takes the first entry that holds the code, so a code repeated in
// a later entry would have no effect there.
const MagicLook kMagicLooks[] = {
    {{"SKILL-O-PROMOTEATTACK", "SKILL-O-PROMOTEDEFENSE", "SKILL-O-INCREASEATTACK",
      "SKILL-O-INCREASEDEFENSE"},
     kGoodBall,
     kGood,
     kBadBall,
     kBad},
    {{"SKILL-O-LIVESOURCE", "SKILL-P-LIFE", "SKILL-O-LIVESOURCEAVATAR"},
     kLifeBall,
     kLife,
     kLifeBall,
     kLife},
    {{"SKILL-O-LIVESOURCECRIATURE", "SKILL-O-RANGELIVESOURCE-CRE"},
     kLifeBall,
     kLife,
     kBadBall,
     kBad},
    {{"SKILL-O-POISON", "SKILL-O-POISONAVATAR"}, kPoisonBall, kPoison, kPoisonBall, kPoison},
    {{"SKILL-O-POISONCRIATURE"}, kPoisonBall, kPoison, kBadBall, kBad},
    {{"SKILL-O-TEMPORAL-CRIATUREIMMUNITY", "SKILL-O-TEMPORAL-DEFENSIVE", "SKILL-O-TEMPORAL-MA",
      "SKILL-O-TEMPORAL-MD", "SKILL-O-TEMPORAL-OBJECTIMMUNITY", "SKILL-O-TEMPORAL-POWERIMMUNITY",
      "SKILL-O-TEMPORAL-RUNEIMMUNITY", "SKILL-O-TEMPORAL-SACRIFICE", "SKILL-O-FREEZECRIATURE",
      "SKILL-O-FREEZEOBJECT", "SKILL-O-FREEZEPOWER", "SKILL-O-FREEZERUNE", "SKILL-O-IMMUNITY",
      "SKILL-O-UNFREEZECARD"},
     kGoodBall,
     kGood,
     kBadBall,
     kBad},
    {{"SKILL-C-STOLECARD"}, kObjectBall, kStole, kBadBall, kBad, Move::Steal},
    {{"SKILL-O-SENTTOHAND"}, kObjectBall, kStole, kBadBall, kBad, Move::ToHand},
    {{"SKILL-O-SENTTORESERVE"}, kObjectBall, kStole, kBadBall, kBad, Move::ToDeck},
    {{"SKILL-O-REMOVERANGE", "SKILL-O-REMOVEINMUNITY"}, kBadBall, kStole, kBadBall, kBad},
    {{"SKILL-O-RECALL"}, kBadBall, kBad, kGoodBall, kGood},
    {{"SKILL-O-CREATUREDESTR", "SKILL-O-OBJECTDESTR", "SKILL-O-POWERDESTR", "SKILL-O-RUNEDESTR"},
     kBadBall,
     kBad,
     kBadBall,
     kBad},
    {{"GOOD"}, kBadBall, kGood, kBadBall, kGood},
    {{"LIFE"}, kBadBall, kLife, kBadBall, kLife},
    {{"POSION"}, kBadBall, kPoison, kBadBall, kPoison},
};
// Codes found in no entry of the table get these bad pictures, and the default Move::None leaves
// the card where it is.
const MagicLook kOtherMagic = {{}, kBadBall, kBad, kBadBall, kBad};

const MagicLook& magicLook(std::string_view code) {
    for (const auto& look : kMagicLooks) {
        if (std::find(look.codes.begin(), look.codes.end(), code) != look.codes.end()) return look;
    }
    return kOtherMagic;
}

// The codes whose balls the packets after them wait for.
bool pausesPump(std::string_view code) {
    // processMagicEvent pauses for these codes and resumeAfterBall resumes for them without asking
    // about other holds, so both must go by this one list.
    for (std::string_view c : {"SKILL-O-CREATUREDESTR", "SKILL-O-OBJECTDESTR", "SKILL-O-POWERDESTR",
                               "SKILL-O-RUNEDESTR", "SKILL-O-RECALL"}) {
        if (c == code) return true;
    }
    return false;
}

// What a skill visual of a kind shows: its ball, its burst on a card (and
// how many times the card's size it grows to) and on a player.
struct KindLook {
    std::string_view kind;
    const char* ball;
    const char* cardBurst;
    float cardGrowth;
    const char* playerBurst;
};

constexpr KindLook kKindLooks[] = {
    {"GOOD", kGoodBall, kGood, 3, kGood},
    {"FREEZE", kGoodBall, kGood, 3, kBad},
    {"BAD", kBadBall, kBad, 3, kBad},
    {"LIFE", kLifeBall, kLife, 3, kLife},
    {"POISON", kPoisonBall, kPoison, 3, kPoison},
    {"AVOIDED", kPoisonBall, kAvoid, 2, kAvoid},
};
// An unknown kind, the empty one included, looks just like BAD.
constexpr KindLook kOtherKind = {"", kBadBall, kBad, 3, kBad};

const KindLook& kindLook(std::string_view kind) {
    for (const auto& look : kKindLooks) {
        if (look.kind == kind) return look;
    }
    return kOtherKind;
}

}  // namespace

// ----- balls and bursts -----

std::shared_ptr<Tween> VHDuelEx::launchBall(const std::string& picture, float x, float y,
                                            const DisplayObject& target, double seconds,
                                            void (VHDuelEx::*arrival)(const EffectBall&),
                                            EffectBall ball) {
    const float size = std::floor(parentVorhast->scaleVNumber(50));
    auto image = embedded(picture, ball.code + ":" + ball.target, 1, 1);
    image->setWidth(size);
    image->setHeight(size);
    image->setPosition(x, y);
    image->setAlpha(0);
    image->setTouchable(false);
    // The picture must be in ball before the callback below copies ball, or the arrival handler
    // would have nothing for removeBall to take away.
    ball.picture = image;
    parentVorhast->playSound("ballMove");
    // Centres the ball on the target as it stands now: x 100 and width 80 with a size of 50 give
    // 100 + 40 - 25 = 115. A target that moves during the flight is not followed.
    const float toX = std::floor(target.x() + target.width() / 2 - size / 2);
    const float toY = std::floor(target.y() + target.height() / 2 - size / 2);
    // Alpha heads for 2 rather than 1, so it passes 1 halfway through the eased flight instead of
    // at its end.
    auto flight = duelTween(image, seconds, easing::easeIn);
    flight->animate(TweenProp::X, toX)
        .animate(TweenProp::Y, toY)
        .animate(TweenProp::Alpha, 2)
        .onComplete(guarded([arrival, ball](VHDuelEx& duel) { (duel.*arrival)(ball); }));
    return flight;
}

void VHDuelEx::burst(const std::string& picture, float cx, float cy, float w, float h, bool fade) {
    burst(picture, cx, cy, w, h, 1, 1.2, easing::easeOut, false,
          fade ? &VHDuelEx::completeEffectRemoveWithFade : &VHDuelEx::completeImageDestroy)
        ->setName("effectBurst");
}

void VHDuelEx::removeBall(const EffectBall& ball) {
    if (!ball.picture) return;
    if (AnimClock* c = clock()) c->removeTweens(ball.picture.get());
    ball.picture->removeFromParent(true);
}

// ----- magic events -----

void VHDuelEx::processMagicEvent(const APIPackage& p) {
    if (!parentVorhast) return;
    Vorhast& app = *parentVorhast;
    const std::string code = p.getParam("magiccode").value_or("");
    const MagicLook& look = magicLook(code);
    const float size = std::floor(app.scaleVNumber(50));
    float startX = 0;
    float startY = 0;
    const auto from = p.getParam("unitfrom");
    // A source card that is named but not found falls through to a player's deck. There a missing
    // or unknown name counts as seat 1, and without a deck image the start point stays at 0, 0.
    if (CardView source = from ? getCardById(*from) : nullptr) {
        startX = std::floor(source->x() + source->width() / 2 - size / 2);
        startY = std::floor(source->y() + source->height() / 2 - size / 2);
    } else {
        const auto who = p.getParam("from");
        const size_t seat = who && !nick.empty() && *who == nick[0] ? 0 : 1;
        if (seat < deck.size() && deck[seat]) {
            const auto& d = deck[seat];
            startX = std::floor(d->x() + d->width() / 2 - size / 2 - app.scaleVNumber(12));
            startY = std::floor(d->y() + d->height() / 2 - size / 2 - app.scaleVNumber(7));
        }
    }
    std::vector<std::shared_ptr<Tween>> flights;
    // One counter runs through both loops: with unitid.0 and unitid.1 present, the first loop
    // stops at n = 2 and the players are read from avatarid.2 on. Resetting n in between would
    // look for the wrong names.
    int n = 0;
    for (;; ++n) {
        const auto id = p.getParam("unitid." + std::to_string(n));
        if (!id) break;
        CardView card = getCardById(*id);
        // A card that is not found still uses up its number, so the ids after it are read.
        if (!card) continue;
        flights.push_back(launchBall(look.cardBall, startX, startY, *card, 0.7,
                                     &VHDuelEx::completeBallMove, {nullptr, code, *id}));
    }
    for (;; ++n) {
        const auto who = p.getParam("avatarid." + std::to_string(n));
        if (!who) break;
        const size_t seat = !nick.empty() && *who == nick[0] ? 0 : 1;
        if (seat >= realDeck.size() || !realDeck[seat]) continue;
        flights.push_back(launchBall(look.playerBall, startX - size / 2, startY - size / 2,
                                     *realDeck[seat], 0.7, &VHDuelEx::completeAvatarBallMove,
                                     {nullptr, code, *who}));
    }
    if (!pausesPump(code)) return;
    // The packets after a destroying or drawing code wait for its balls; one
    // that hits nothing on the table holds nothing.
    if (flights.empty()) setTimerRulesState(true);
    for (const auto& f : flights) pausePumpFor(f);
}

void VHDuelEx::completeBallMove(const EffectBall& ball) {
    if (!parentVorhast || isCancelled) return;
    playVariant("magicEffect", 1, 2);
    const MagicLook& look = magicLook(ball.code);
    // The id is resolved again at landing, because the card may have left during the 0.7 second
    // flight. In that case there is no burst and no move, but the ball is still removed.
    if (CardView card = getCardById(ball.target)) {
        // The burst is placed before magicMove runs, since that may send the card elsewhere.
        burst(look.cardBurst, card->x() + cardsW / 2, card->y() + cardsH / 2, 3 * cardsW,
              3 * cardsH, true);
        card->refreshMainValues();
        magicMove(ball.code, card);
    }
    removeBall(ball);
    if (isZoomActive) {
        // The zoom's close resumes a pump the ball leaves paused.
        if (zoomBack && isPumpPaused()) pausePumpWhileShown(zoomBack);
        return;
    }
    resumeAfterBall(ball.code);
}

void VHDuelEx::resumeAfterBall(const std::string& code) {
    // A ball of a code that did not pause the pump resumes it only when
    // nothing else (a fight, a layout, a zoom) holds it, so a ball landing
    // in a fight does not let the next packets in mid-fight.
    if (pausesPump(code) || !hasPumpHold()) setTimerRulesState(true);
}

void VHDuelEx::magicMove(const std::string& code, const CardView& card) {
    const Move move = magicLook(code).move;
    // Names 0 and 1 are both read below, so with fewer than two there is no move.
    if (move == Move::None || nick.size() < 2) return;
    Vorhast& app = *parentVorhast;
    const std::string owner = card->ownerName.value_or("");
    if (move == Move::Steal) {
        const size_t from = owner == nick[0] ? 0 : 1;
        const size_t to = 1 - from;
        // The resize comes before losing is taken, since growing the outer vector would invalidate
        // a reference into it.
        if (playerCards.size() < 2) playerCards.resize(2);
        playerCards[to].push_back(card);
        auto& losing = playerCards[from];
        if (auto it = std::find(losing.begin(), losing.end(), card); it != losing.end()) {
            losing.erase(it);
        }
        // The card changes hands in the data now, but the table is laid out 1 second later by
        // delayedStoleResults, so the card keeps its place while the burst starts.
        card->ownerName = nick[to];
        card->setIsUsed(false);
        // Runs in a cancelled duel too, never after the screen went.
        duelWait(1, guarded([](VHDuelEx& duel) { duel.delayedStoleResults(); }, true));
        return;
    }
    const float cx = card->x() + card->width() / 2;
    const float cy = card->y() + card->height() / 2;
    burst(kGood, cx, cy, card->width() * 2.5f, card->height() * 2.5f, true);
    const int seat = getPlayerIdx(owner);
    const bool mine = !isObserver && owner == ownNick();
    std::weak_ptr<VHCardInstanceEx> weak = card;
    if (move == Move::ToHand) {
        // The card is taken out of the lists before it is added to a hand, so that it is not held
        // in two at once.
        removeCardFromVectors(card);
        // A card of nobody seated has no hand to go back to: it only leaves.
        const int handSeat = seatOf(card->ownerName);
        if (handSeat < 0) {
            completeDestroyCard(card);
            return;
        }
        if (playerHandCards.size() < 2) playerHandCards.resize(2);
        playerHandCards[static_cast<size_t>(handSeat)].push_back(card);
        card->isInvoked = false;
        if (!mine) {
            reorderHandCards(owner, card);
            return;
        }
        const float toX = app.stageW / 2;
        // One card height below the stage, so that the card is wholly out of sight at the end.
        const float toY = app.stageH + card->height();
        duelWait(0.8, guarded([weak, toX, toY](VHDuelEx& duel) {
                     if (auto c = weak.lock()) {
                         duel.duelTween(c, 0.5, easing::easeInOut)
                             ->animate(TweenProp::X, toX)
                             .animate(TweenProp::Y, toY)
                             .animate(TweenProp::Alpha, 0);
                     }
                 }));
        // The flight ends at 0.8 + 0.5 = 1.3 seconds, so the information is asked for at 2, after
        // the card has left the screen. The id is copied, so this step does not depend on the card
        // still existing.
        duelWait(2, guarded([id = card->objectId.value_or("")](VHDuelEx& duel) {
                     duel.fetchCardInfo(id);
                 }));
        recountPlayingUnits();
        return;
    }
    // Back into the deck.
    const size_t deckSeat = seat == 0 ? 0 : 1;
    if (deckSeat < realDeck.size() && realDeck[deckSeat]) {
        // The card leaves the lists at once below, while its picture waits 0.8 seconds, shrinks
        // onto the deck for another 0.8 and is destroyed at about 1.6.
        std::weak_ptr<DisplayObject> weakDeck = realDeck[deckSeat];
        duelWait(0.8, guarded([weak, weakDeck](VHDuelEx& duel) {
                     auto c = weak.lock();
                     auto d = weakDeck.lock();
                     if (!c || !d) return;
                     duel.duelTween(c, 0.8, easing::easeInOut)
                         ->animate(TweenProp::X, d->x())
                         .animate(TweenProp::Y, d->y())
                         .animate(TweenProp::Width, d->width())
                         .animate(TweenProp::Height, d->height())
                         .animate(TweenProp::Alpha, 0)
                         .onComplete(duel.guarded([weak](VHDuelEx& later) {
                             if (auto gone = weak.lock()) later.completeDestroyCard(gone);
                         }));
                 }));
    }
    removeCardFromVectors(card);
    discountCard(static_cast<int>(deckSeat), owner, true);
    if (mine) recountPlayingUnits();
}

void VHDuelEx::delayedStoleResults() {
    // Tests only that the screen is still up, not isCancelled, as the wait that leads here is set
    // to run in a cancelled duel too.
    if (!parentVorhast || isUnloaded) return;
    for (size_t seat = 0; seat < 2 && seat < nick.size(); ++seat) {
        reorderPlayingCards(nick[seat], nullptr, false, true, true);
        rearrangePlayingCards(nick[seat]);
    }
    if (!isPaneDown) commitPaneMove(false, true);
    recountPlayingUnits();
    // The selectors on the screen are closed and then asked for anew, because a card has changed
    // sides since they were shown.
    btnCloseSelectorsClicked();
    sendDuelRequest("duel.advduel.getselectors", idParam());
}

void VHDuelEx::completeAvatarBallMove(const EffectBall& ball) {
    if (!parentVorhast || isCancelled) return;
    playVariant("magicEffect", 1, 2);
    // ball.target is a player's name here, not a card id; names other than nick[0] land on seat 1.
    const size_t seat = !nick.empty() && ball.target == nick[0] ? 0 : 1;
    if (seat < realDeck.size() && realDeck[seat]) {
        const auto& d = realDeck[seat];
        // The burst's centre is worked out from the table card's size, less 5 design units across,
        // and not from the deck picture's own width.
        burst(magicLook(ball.code).playerBurst,
              d->x() + cardsW / 2 - parentVorhast->scaleVNumber(5), d->y() + cardsH / 2, 3 * cardsW,
              3 * cardsH, true);
    }
    removeBall(ball);
    resumeAfterBall(ball.code);
}

// ----- skill visuals -----

void VHDuelEx::showLocaleMagicEvent(const std::optional<std::string>& sourceId,
                                    const std::optional<std::string>& sourceNick,
                                    const std::optional<std::string>& targetIds,
                                    const std::optional<std::string>& targetNick,
                                    const std::string& kind) {
    if (!parentVorhast) return;
    Vorhast& app = *parentVorhast;
    const KindLook& look = kindLook(kind);
    const float size = std::floor(app.scaleVNumber(50));
    float startX = 0;
    float startY = 0;
    // sourceNick wins over sourceId when both are given. A source that cannot be resolved ends the
    // call with no balls, where processMagicEvent would fall back to another start point.
    if (!sourceNick) {
        CardView source = sourceId ? getCardById(*sourceId) : nullptr;
        if (!source) return;
        startX = std::floor(source->x() + source->width() / 2 - size / 2);
        startY = std::floor(source->y() + source->height() / 2 - size / 2);
    } else {
        const int seat = getPlayerIdx(*sourceNick);
        if (seat < 0 || static_cast<size_t>(seat) >= deck.size() || !deck[seat]) return;
        const auto& d = deck[static_cast<size_t>(seat)];
        startX = std::floor(d->x() + d->width() / 2 - size / 2 - app.scaleVNumber(12));
        startY = std::floor(d->y() + d->height() / 2 - size / 2 - app.scaleVNumber(7));
    }
    if (targetIds) {
        size_t at = 0;
        while (at <= targetIds->size()) {
            // find gives npos after the last comma, and min turns that into the end of the text.
            // "12,,7" yields "12", "" and "7": the empty piece is skipped, and after the last one
            // at is past the size, which ends the loop.
            const size_t comma = std::min(targetIds->find(',', at), targetIds->size());
            const std::string id = targetIds->substr(at, comma - at);
            at = comma + 1;
            CardView card = id.empty() ? nullptr : getCardById(id);
            if (!card) continue;
            launchBall(look.ball, startX, startY, *card, 0.5, &VHDuelEx::completeLocaleBallMove,
                       {nullptr, kind, id});
        }
    }
    // This is no else branch: one call can send balls to cards and to a player. Those to cards fly
    // for 0.5 seconds, the one to the player for 0.7.
    if (targetNick) {
        const size_t seat = !nick.empty() && *targetNick == nick[0] ? 0 : 1;
        if (seat < realDeck.size() && realDeck[seat]) {
            launchBall(look.ball, startX - size / 2, startY - size / 2, *realDeck[seat], 0.7,
                       &VHDuelEx::completeLocaleAvatarBallMove, {nullptr, kind, *targetNick});
        }
    }
}

void VHDuelEx::completeLocaleBallMove(const EffectBall& ball) {
    if (!parentVorhast || isCancelled) return;
    playVariant("magicEffect", 1, 2);
    // ball.code holds a kind such as "FREEZE" here, not a magic code, so it has to be looked up
    // with kindLook.
    const KindLook& look = kindLook(ball.code);
    if (CardView card = getCardById(ball.target)) {
        // The burst grows to 3 times the card's size, or 2 for AVOIDED, where a card 80 wide gets
        // a burst of 160.
        burst(look.cardBurst, card->x() + card->width() / 2, card->y() + card->height() / 2,
              card->width() * look.cardGrowth, card->height() * look.cardGrowth, false);
    }
    removeBall(ball);
}

void VHDuelEx::completeLocaleAvatarBallMove(const EffectBall& ball) {
    if (!parentVorhast || isCancelled) return;
    playVariant("magicEffect", 1, 2);
    const size_t seat = !nick.empty() && ball.target == nick[0] ? 0 : 1;
    if (seat < realDeck.size() && realDeck[seat]) {
        const auto& d = realDeck[seat];
        burst(kindLook(ball.code).playerBurst, d->x() + cardsW / 2 - parentVorhast->scaleVNumber(5),
              d->y() + cardsH / 2, 3 * cardsW, 3 * cardsH, false);
    }
    // Unlike the magic landings, this one does not touch the pump, since showLocaleMagicEvent did
    // not pause it.
    removeBall(ball);
}

}  // namespace vh
