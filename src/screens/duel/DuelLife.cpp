/*
 * Shows the players' life and the changes in card values on the duel screen. A maximum-life packet
 * builds a player's bar once; later life packets are accepted only after that, store the new
 * value, redraw the bar and, when asked, raise a callout with the difference. Card values are
 * compared with the text last stored per card and stat, and a visible card whose number moved gets
 * a floater such as "+2". Animation steps hold their pictures weakly, so a step whose picture has
 * gone simply ends.
 */
#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

#include "core/Vorhast.h"
#include "core/cardtypes/VHCardCriatureEx.h"
#include "core/cardtypes/VHCardInstanceEx.h"
#include "core/cardtypes/VHCardObjectEx.h"
#include "core/cardtypes/VHCardPowerEx.h"
#include "platform/anim/AnimClock.h"
#include "platform/gputext/BitmapTextField.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/runtime/Random.h"
#include "screens/duel/VHDuelEx.h"
#include "utils/TextNumbers.h"
#include "utils/gpuparticles/GpuParticles.h"

namespace vh {

namespace {

// The most frames the life fill may span (a life a hundred times its
// maximum).
constexpr double kLongestLifeFill = 100;
constexpr uint32_t kWhite = 0xFFFFFF;
constexpr uint32_t kGreen = 0x00EA00;
constexpr uint32_t kLossRed = 0xEB150D;
constexpr uint32_t kFallRed = 0xEB635E;
constexpr uint32_t kDefenceFall = 0x7F7FED;
constexpr uint32_t kRangePink = 0xFF59E6;

float centreX(const DisplayObject& o) {
    return o.x() + o.width() / 2;
}
float centreY(const DisplayObject& o) {
    return o.y() + o.height() / 2;
}

// A server's life value; text that is no number counts as 0.
double lifeNumber(std::string_view text) {
    // The whole trimmed text must be a number: "12x" stops the parse early and gives 0. from_chars
    // also reads "inf" and "nan", and the finite test turns those into 0, so the bar arithmetic
    // never meets them.
    text = withoutOuterBlanks(text);
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc{} || end != text.data() + text.size() || !std::isfinite(value)) return 0;
    return value;
}

// The shortest decimal form: 17, -3, 2.5.
std::string shortest(double value) {
    char buffer[32];
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return error == std::errc{} ? std::string(buffer, end) : "0";
}

int cutToInt(double value) {
    const double cut = std::trunc(value);
    return static_cast<int>(std::clamp(cut, static_cast<double>(std::numeric_limits<int>::min()),
                                       static_cast<double>(std::numeric_limits<int>::max())));
}

// Puts a piece at index at and moves at up by one, so calls in a row stack pieces from bottom to
// top. Removing a piece that lies below at would shift the indices, so the caller takes its pieces
// off before working out at.
void stackAt(Container& screen, const std::shared_ptr<DisplayObject>& piece, int& at) {
    screen.removeChild(piece.get());
    screen.addChildAt(piece, at);
    ++at;
}

}  // namespace

// ----- life bars -----

void VHDuelEx::processInitPlayerPv(const std::optional<std::string>& who,
                                   const std::optional<std::string>& pv) {
    // Both deck images are needed for either seat: the bar's width and column come from deck 0,
    // and the stacking index comes from deck 1.
    if (!parentVorhast || !who || deck.size() < 2 || !deck[0] || !deck[1]) return;
    const int seat = getPlayerIdx(*who);
    // A seat is set up once. A repeated maximum is ignored, so it cannot reset the life or add a
    // second bar.
    if (seat < 0 || (seat == 0 ? player0InitedPV : player1InitedPV)) return;
    Vorhast& app = *parentVorhast;
    const auto s = [&app](float design) { return app.scaleVNumber(design); };
    const auto i = static_cast<size_t>(seat);
    // The bar takes the ready label's place.
    if (i < playerState.size() && playerState[i]) playerState[i]->removeFromParent();
    if (playerLife.size() < 2) {
        playerLife.assign(2, 0);
        playerMaxLife.assign(2, 0);
        playerLifeBar.assign(2, nullptr);
        playerLifeBarMark.assign(2, nullptr);
        playerLifeText.assign(2, nullptr);
        playerLifeImg.assign(2, nullptr);
        playerLifeBackAll.assign(2, nullptr);
        for (size_t k = 0; k < 2; ++k) {
            playerLifeBackAll[k] = embedded("backText", "lifeBack" + std::to_string(k), 10, 10);
            playerLifeBackAll[k]->setTouchable(false);
        }
    }
    const double maximum = lifeNumber(pv.value_or(""));
    playerLife[i] = maximum;
    playerMaxLife[i] = maximum;

    const auto& lowDeck = *deck[0];
    const float w = lowDeck.width() - s(15);
    const float h = s(12);
    auto fill = embedded("lifeBar", "lifeBar" + std::to_string(seat), 1, 1);
    auto frame = embedded("lifeBarMark", "lifeBarMark" + std::to_string(seat), 1, 1);
    for (const auto& bar : {fill, frame}) {
        bar->setWidth(w);
        bar->setHeight(h);
        bar->setTouchable(false);
    }
    const float y = seat == 0 ? lowDeck.y() - s(15.5f) : deck[1]->y() + deck[1]->height();
    frame->setPosition(centreX(lowDeck) - w / 2, y);
    fill->setPosition(frame->x(), frame->y());
    auto text = label("lifeText" + std::to_string(seat), 100, 20, 13, kWhite, "");
    text->setVAlign(VAlign::Top);
    text->setPosition(centreX(*frame) - text->width() / 2,
                      centreY(*frame) - text->height() / 2 + s(3.5f));
    auto heart = embedded("life", "lifeHeart" + std::to_string(seat), 25, 25);
    heart->setTouchable(false);
    heart->setPosition(frame->x() - s(11), frame->y() - s(4.1f));
    auto& back = playerLifeBackAll[i];
    back->setPosition(frame->x() - s(3), frame->y() - s(3));
    back->setWidth(frame->width() + s(6));
    back->setHeight(frame->height() + s(6));
    // From the bottom: backing, fill, frame, label, heart, just above the
    // upper deck image.
    for (const auto& piece :
         {back, fill, frame, std::static_pointer_cast<DisplayObject>(text), heart}) {
        // All five come off before the deck's index is read, since removing a piece that lies
        // below the deck would move the deck down by one and leave the index stale.
        removeChild(piece.get());
    }
    int at = getBitmapIdx(deck[1].get()) + 1;
    for (const auto& piece :
         {back, fill, frame, std::static_pointer_cast<DisplayObject>(text), heart}) {
        stackAt(*this, piece, at);
    }
    playerLifeBar[i] = fill;
    playerLifeBarMark[i] = frame;
    playerLifeText[i] = text;
    playerLifeImg[i] = heart;
    (seat == 0 ? player0InitedPV : player1InitedPV) = true;
    drawLife(seat);
    if (!isObserver && *who == ownNick()) {
        myMaxLife = cutToInt(maximum);
        finalLife = cutToInt(maximum);
    }
}

void VHDuelEx::processSetPlayerPv(const std::optional<std::string>& who,
                                  const std::optional<std::string>& pv, bool callouts) {
    if (!parentVorhast || isUnloaded || !isRunning || !who) return;
    const int seat = getPlayerIdx(*who);
    // A life that arrives before the seat's maximum is dropped, as there is neither a bar to draw
    // nor a stored value to compare with.
    if (seat < 0 || !(seat == 0 ? player0InitedPV : player1InitedPV)) return;
    const auto i = static_cast<size_t>(seat);
    const double life = lifeNumber(pv.value_or(""));
    if (!isObserver && *who == ownNick()) finalLife = cutToInt(life);
    if (callouts) {
        // The old value must be read before the store below. Going from 20 to 17 calls out a loss
        // of 3, from 17 to 19.5 a gain of 2.5, and an equal value shows nothing.
        const double before = playerLife[i];
        if (life < before) showEffectPlayerLifeLose(*who, shortest(before - life));
        if (life > before) showEffectPlayerLifeIncrease(*who, shortest(life - before));
    }
    playerLife[i] = life;
    drawLife(seat);
}

void VHDuelEx::drawLife(int seat) {
    const auto i = static_cast<size_t>(seat);
    if (i >= playerLifeBar.size() || !playerLifeBar[i] || !playerLifeBarMark[i]) return;
    const double life = playerLife[i];
    const double maximum = playerMaxLife[i];
    // A maximum of nothing draws an empty fill rather than dividing by it.
    double width = 0;
    if (maximum > 0) {
        // Truncates twice, first to a whole percent and then to a whole width. Life 17 of 20 on a
        // frame 200 wide is 85 percent and 170; life 1 of 3 is 33 percent and 66, not 66.67.
        const double percent = std::trunc(life * 100 / maximum);
        const double frame = playerLifeBarMark[i]->width();
        // A life far past the maximum (a server's 1e307) would give an
        // infinite width, and the bar's scale would stay broken after it.
        width = std::clamp(std::trunc(percent * frame / 100), 0.0, kLongestLifeFill * frame);
    }
    playerLifeBar[i]->setWidth(static_cast<float>(width));
    // The text is not clamped as the fill is: a life of -3 with a maximum of 20 reads "-3/20" over
    // an empty fill.
    if (auto text = std::dynamic_pointer_cast<BitmapTextField>(playerLifeText[i])) {
        text->setText(shortest(life) + "/" + shortest(maximum));
    }
}

// ----- life callouts -----

void VHDuelEx::lifeCallout(const std::string& who, const std::string& text, uint32_t colour,
                           bool loss) {
    if (!parentVorhast) return;
    Vorhast& app = *parentVorhast;
    const auto s = [&app](float design) { return app.scaleVNumber(design); };
    // Names other than nick[0], unknown ones included, count as seat 1. Without a deck picture for
    // the seat there is no callout at all.
    const size_t seat = !nick.empty() && who == nick[0] ? 0 : 1;
    auto deckPicture = seat < realDeck.size() ? realDeck[seat] : nullptr;
    if (!deckPicture) return;

    auto system = GpuParticles::getParticleInstance(
        loss ? GpuParticles::BloodConfig : GpuParticles::LifeConfig,
        loss ? GpuParticles::BloodParticle : GpuParticles::LifeParticle, app, 0.5f, 0.5f);
    if (system) {
        system->setTouchable(false);
        system->setEmitterX(GpuParticles::getTraslatedX(centreX(*deckPicture), *system));
        system->setEmitterY(GpuParticles::getTraslatedY(centreY(*deckPicture), *system));
        system->start();
        addChild(system);
        if (AnimClock* c = clock()) c->attach(system);
        std::weak_ptr<ParticleSystem> weak = system;
        duelWait(loss ? 1 : 2.5, guarded([weak](VHDuelEx& d) {
                     if (auto p = weak.lock()) d.completeParticle(p);
                 }));
    }

    auto callout = content("ext/hitcallout.png", "hitCallout", 85, 75);
    callout->setTouchable(false);
    // Both seats' callouts centre on seat 0's bar when it exists, since the two bars share one
    // column; the height comes from the seat's own deck.
    const float column = !playerLifeBarMark.empty() && playerLifeBarMark[0]
                             ? centreX(*playerLifeBarMark[0])
                             : centreX(*deckPicture);
    callout->setPosition(column - callout->width() / 2,
                         centreY(*deckPicture) - callout->height() / 2);
    callout->setAlpha(0);
    auto number = label("hitNumber", 100, 40, 30, colour, text, true);
    number->setVAlign(VAlign::Center);
    number->setPosition(centreX(*callout) - number->width() / 2 - s(4),
                        centreY(*callout) - number->height() / 2 - s(2.5f));
    number->setAlpha(0);

    std::weak_ptr<DisplayObject> weakCallout = callout;
    // The picture fades in over 0.5 seconds, waits 1.5 and fades out over 1, which makes 3 seconds
    // in all. The number's three tweens take 0.5, 1.5 and 1, so the two vanish together.
    duelTween(callout, 0.5, easing::easeInOut)
        ->animate(TweenProp::Alpha, 1)
        .onComplete(guarded([weakCallout](VHDuelEx& d) {
            auto c = weakCallout.lock();
            if (!c) return;
            d.duelTween(c, 1, easing::easeInOut)
                ->setDelay(1.5)
                .animate(TweenProp::Alpha, 0)
                .onComplete(d.guarded([weakCallout](VHDuelEx& later) {
                    if (auto gone = weakCallout.lock()) later.completeImageDestroy(gone);
                }));
        }));
    std::weak_ptr<DisplayObject> weakNumber = number;
    const float x = number->x();
    const float y = number->y();
    duelTween(number, 0.5, easing::easeInOutBounce)
        ->animate(TweenProp::Alpha, 1)
        .animate(TweenProp::X, x + s(2))
        .animate(TweenProp::Y, y - s(1))
        .onComplete(guarded([weakNumber, x, y, s](VHDuelEx& d) {
            auto n = weakNumber.lock();
            if (!n) return;
            // The second leg swings back to the starting x but goes on upwards: if s(1) is 1, the
            // height runs y, y - 1, y - 2.
            d.duelTween(n, 1.5, easing::easeInOutBounce)
                ->animate(TweenProp::X, x)
                .animate(TweenProp::Y, y - s(2))
                .onComplete(d.guarded([weakNumber](VHDuelEx& later) {
                    auto m = weakNumber.lock();
                    if (!m) return;
                    later.duelTween(m, 1, easing::easeInOut)
                        ->animate(TweenProp::Alpha, 0)
                        .onComplete(later.guarded([weakNumber](VHDuelEx& last) {
                            if (auto gone = weakNumber.lock()) last.completeTextIndicator(gone);
                        }));
                }));
        }));
}

void VHDuelEx::showEffectPlayerLifeLose(const std::string& who, const std::string& amount) {
    if (!parentVorhast) return;
    // Three variants, the middle one half of the time.
    const int variant = static_cast<int>(std::round(parentVorhast->randomSource().next() * 2)) + 1;
    parentVorhast->playSound("damage" + std::to_string(variant));
    lifeCallout(who, "-" + amount, kLossRed, true);
}

void VHDuelEx::showEffectPlayerLifeIncrease(const std::string& who, const std::string& amount) {
    if (!parentVorhast) return;
    parentVorhast->playSound("skillUp");
    lifeCallout(who, "+" + amount, kGreen, false);
}

// ----- value floaters -----

namespace {

std::optional<std::string> skillOf(const VHCardInstanceEx& card, std::string_view code) {
    if (!card.skills) return std::nullopt;
    for (const auto& [name, value] : *card.skills) {
        if (name == code) return value;
    }
    return std::nullopt;
}

// The value label a floater rises over; none for a kind without it.
std::shared_ptr<BitmapTextField> valueLabel(const VHDuelEx::CardView& card, std::string_view stat) {
    if (auto c = std::dynamic_pointer_cast<VHCardCriatureEx>(card)) {
        if (stat == "SKILL-C-ATTACK") return c->attack;
        if (stat == "SKILL-C-DEFENSE") return c->defence;
        if (stat == "SKILL-C-RANGE") return c->range;
        if (stat == "SKILL-C-PV") return c->life;
        if (stat == "SKILL-C-INVPOWER") return c->power;
    } else if (auto p = std::dynamic_pointer_cast<VHCardPowerEx>(card)) {
        if (stat == "SKILL-P-POWER") return p->power;
    } else if (auto o = std::dynamic_pointer_cast<VHCardObjectEx>(card)) {
        if (stat == "SKILL-O-INVPOWER") return o->power;
        if (stat == "SKILL-O-ACTPOWER") return o->activationPower;
        if (stat == "SKILL-O-MAXUSES") return o->maxUses;
    }
    return nullptr;
}

// Range is pink both ways, so its direction shows only in the sign. For the three costs the
// colours swap: a drop from 5 to 3 is green.
uint32_t floaterColour(std::string_view stat, bool rise) {
    if (stat == "SKILL-C-RANGE") return kRangePink;
    // A cost that rises is bad news.
    if (stat == "SKILL-C-INVPOWER" || stat == "SKILL-O-INVPOWER" || stat == "SKILL-O-ACTPOWER") {
        return rise ? kFallRed : kGreen;
    }
    if (stat == "SKILL-C-DEFENSE") return rise ? kGreen : kDefenceFall;
    return rise ? kGreen : kFallRed;
}

}  // namespace

// Stores the card's present values as the baseline, overwriting older ones, so changes made before
// this call raise no floater.
void VHDuelEx::initializeValueTrigger(const CardView& card) {
    if (!card) return;
    const std::string id = card->objectId.value_or("");
    for (const auto& stat : skillsTrigger) {
        if (auto value = skillOf(*card, stat)) cardsValues[id + stat] = *value;
    }
}

bool VHDuelEx::checkValueTrigger(const CardView& card) {
    if (!card || !card->skills) return false;
    const std::string id = card->objectId.value_or("");
    bool changed = false;
    for (const auto& stat : skillsTrigger) {
        const auto value = skillOf(*card, stat);
        if (!value) continue;
        // The first time a card and stat are seen, the value is just recorded: there is nothing to
        // compare it with, so it counts as no change.
        auto [stored, isNew] = cardsValues.try_emplace(id + stat, *value);
        if (isNew) continue;
        // Values are compared as integers, so texts that cut to the same integer count as
        // unchanged and leave the stored text as it is.
        const int now = textToIntTruncated(*value);
        const int before = textToIntTruncated(stored->second);
        if (now == before) continue;
        // A defence going from 0 to -2 raises no floater, yet it is still stored and reported as
        // changed.
        const bool bothNoDefence = stat == "SKILL-C-DEFENSE" && now <= 0 && before <= 0;
        if (card->visible() && !bothNoDefence) {
            // The subtraction is done in long long because the difference of two ints can exceed
            // int, as in 2147483647 - (-1).
            showValueTrigger(card, stat, std::to_string(static_cast<long long>(now) - before));
        }
        // Stored for hidden cards too, so a change made while a card is not visible does not pop
        // up later.
        stored->second = *value;
        changed = true;
    }
    return changed;
}

void VHDuelEx::showValueTrigger(const CardView& card, const std::string& stat,
                                const std::string& change) {
    if (!parentVorhast || !card) return;
    auto over = valueLabel(card, stat);
    if (!over) return;
    Vorhast& app = *parentVorhast;
    const auto s = [&app](float design) { return app.scaleVNumber(design); };
    const bool fall = change.starts_with("-");
    auto floater = label("valueFloater", 30, 20, 14, floaterColour(stat, !fall),
                         fall ? change : "+" + change, true);
    floater->setVAlign(VAlign::Top);
    float x = card->x() + s(over->x() + over->width() / 2) - floater->width() / 2;
    // A smaller card draws its values nearer its left edge than the full
    // size the label's place is measured in.
    const float full = std::trunc(s(VHCardInstanceEx::cardsW));
    if (full > 0 && cardsW != full) {
        // With full 80, cardsW 60 and the floater 40 right of the card's edge, percent is 75 and d
        // is 25 * 40 / 100 = 10. The floater moves 10 left, plus a quarter of its own width.
        const float percent = cardsW * 100 / full;
        const float d = (100 - percent) * (x - card->x()) / 100;
        x -= std::abs(d);
        if (d > 0) x -= floater->width() / 4;
    }
    const float y = card->y() - s(stat == "SKILL-C-DEFENSE" ? 2 : 10);
    floater->setPosition(x, y);
    std::weak_ptr<DisplayObject> weak = floater;
    duelTween(floater, 1.5, easing::easeOut)
        ->animate(TweenProp::Y, y - s(15))
        .onComplete(guarded([weak](VHDuelEx& d) {
            if (auto f = weak.lock()) d.completeTextIndicator(f);
        }));
}

void VHDuelEx::valueSweep() {
    // While a card is attacking or defending, or rule processing is off, this sweep compares
    // nothing. It leaves the stored values alone, so a later sweep can still find the change.
    if (!parentVorhast || !doProcessRules || lastCardAttaking || lastCardDefending) return;
    bool changed = false;
    for (size_t seat = 0; seat < 2; ++seat) {
        for (const auto* table : {&playerCards, &playerHandCards}) {
            if (seat >= table->size()) continue;
            // A floater's label goes on the screen, not into the tables, but
            // a copy keeps the walk safe whatever a card's redraw does.
            const CardList cards = (*table)[seat];
            // checkValueTrigger stands left of || so that it runs for every card; the other way
            // round, the first change would stop the remaining cards from being checked.
            for (const auto& card : cards) changed = checkValueTrigger(card) || changed;
        }
    }
    if (changed) parentVorhast->playSound("wooshDefend");
}

// ----- the avoid burst -----

void VHDuelEx::processEffectAvoided(const APIPackage& p) {
    if (!parentVorhast) return;
    CardView card = getCardById(p.getParam("runeid").value_or(""));
    if (!card) return;
    const float cx = card->x() + cardsW / 2;
    const float cy = card->y() + cardsH / 2;
    auto burst = embedded("effectAvoid", "effectAvoid", 1, 1);
    burst->setTouchable(false);
    burst->setWidth(0);
    burst->setHeight(0);
    burst->setPosition(cx, cy);
    burst->setAlpha(1);
    std::weak_ptr<DisplayObject> weak = burst;
    // The picture starts as a point at the card's centre. x moves by half the final width and y by
    // half the final height, so it grows evenly around that point: with cardsW 80 it becomes 200
    // wide and moves 100 left.
    duelTween(burst, 1.2, easing::easeInOut)
        ->animate(TweenProp::Width, 2.5f * cardsW)
        .animate(TweenProp::Height, 2 * cardsH)
        .animate(TweenProp::X, cx - 1.25f * cardsW)
        .animate(TweenProp::Y, cy - cardsH)
        .animate(TweenProp::Alpha, 0)
        .onComplete(guarded([weak](VHDuelEx& d) {
            if (auto b = weak.lock()) d.completeEffectRemove(b);
        }));
}

// Life points and deaths.
void VHDuelEx::lifeRows() {
    using P = const APIPackage&;
    row("duel.evt.maxpv", Form::Pushed,
        [](VHDuelEx& d, P p) { d.processInitPlayerPv(p.getParam("nick"), p.getParam("pv")); });
    row("duel.evt.setpv", Form::Pushed, [](VHDuelEx& d, P p) {
        auto who = p.getParam("nick");
        auto pv = p.getParam("pv");
        // The mere presence of delay matters: its value is not read, and the wait is fixed at 2
        // seconds.
        if (!p.hasParam("delay")) {
            d.processSetPlayerPv(who, pv, true);
        } else {
            // who and pv are captured by copy because p is a reference that need not outlive this
            // call. The old life is read after the wait, so the callout shows the difference from
            // the life at that moment.
            d.duelWait(2, d.guarded([who, pv](VHDuelEx& later) {
                later.processSetPlayerPv(who, pv, true);
            }));
        }
    });
    row("duel.evt.playerisdeath", Form::Any, [](VHDuelEx& d, P p) { d.playerIsDeath(p); });
}

}  // namespace vh
