/*
 * Plays one fight on the duel table as a chain of timed steps. combatRows routes the events: an
 * attack flies its card out through processAttack and completeAttackMove, then the chain rests
 * until processCombatResult brings the numbers. That flies in the defender, if there is one, and
 * completeDefenseMove2 schedules the blows, each card's end and the closing in endCombat and
 * completeEndCombat. The steps share lastCardAttaking, lastCardDefending, the damage and life
 * fields and combatResultPackage, so these must stay set until the closing. Flights and waits go
 * to pausePumpFor, and callbacks hold weak pointers that they lock before use.
 */
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <initializer_list>

#include "core/Vorhast.h"
#include "core/cardtypes/VHCardCriatureEx.h"
#include "core/cardtypes/VHCardInstanceEx.h"
#include "platform/anim/AnimClock.h"
#include "platform/gputext/BitmapTextField.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/runtime/Random.h"
#include "screens/duel/DuelEffects.h"
#include "screens/duel/DuelReplyRows.h"
#include "screens/duel/VHDuelEx.h"
#include "utils/gpuparticles/GpuParticles.h"

namespace vh {

namespace {

constexpr uint32_t kAttackRed = 0xEB150D;
constexpr uint32_t kCriticalPink = 0xDC31C6;
constexpr uint32_t kDefenceBlue = 0x4A4AED;
// Colour of a hit number when the card still has life left; a hit that takes the life to 0 or less
// uses kAttackRed.
constexpr uint32_t kUnderWay = 0xE032B5;

// Gives null for an empty view as well as for a card that is no creature, so callers test the
// result once. The pointer owns nothing and is good only while the card view lives.
VHCardCriatureEx* creature(const VHDuelEx::CardView& card) {
    return dynamic_cast<VHCardCriatureEx*>(card.get());
}

void setLabel(const std::shared_ptr<BitmapTextField>& label, const std::string& text) {
    if (label) label->setText(text);
}

// "SKILL-C-ATTACK" plus its extra factor, written into the card's own
// skills so the fight's numbers and the card's agree.
void addFactor(VHDuelEx::CardView& card, const char* skill, const char* factor,
               std::shared_ptr<BitmapTextField> label) {
    // With an attack skill of 5 and a factor of 2, both the skill and the label become 7. The sum
    // replaces the skill, so a second call would add the factor on top of the 7.
    const double extra = skillNumber(card->getSkillValue(factor));
    // Written as a negated test so that a factor that is not a number also leaves the skill and
    // the label alone.
    if (!(extra > 0)) return;
    const std::string sum = effects::numberText(skillNumber(card->getSkillValue(skill)) + extra);
    effects::setSkill(*card, skill, sum);
    setLabel(label, sum);
}

}  // namespace

// ----- the attack -----

void VHDuelEx::playVariant(const std::string& sound, int first, int last) {
    // Picks one of the numbered sounds by rounding a draw between first and last. For 1 to 3, a
    // random 0.3 gives 1.6 and so sound 2. Rounding gives the two end numbers half the share of a
    // middle one, while 1 to 2 splits evenly.
    if (!parentVorhast) return;
    // Made on first use and kept, so a source that was set beforehand is used instead.
    // showHitIntensity draws from the same one.
    if (!combatRandom) combatRandom = std::make_shared<SystemRandom>();
    const double draw = first + combatRandom->next() * (last - first);
    parentVorhast->playSound(sound + std::to_string(static_cast<int>(std::lround(draw))));
}

// Relies on addChild moving an object that is already a child to the top of the drawing order. An
// empty pointer is ignored, so optional buttons can be passed straight in.
void VHDuelEx::toTop(const std::shared_ptr<DisplayObject>& object) {
    if (object) addChild(object);
}

void VHDuelEx::below(const std::shared_ptr<DisplayObject>& object, const DisplayObject& other) {
    // Out first, so the other's index is where the object goes.
    object->removeFromParent();
    // With the object at 2 and the other at 5, taking the object out moves the other to 4;
    // inserting at 4 pushes it back to 5, just above. An index taken before the removal would put
    // the object on top instead. If the other is not a child, the object goes to the very back.
    addChildAt(object, std::max(0, childIndex(&other)));
}

std::shared_ptr<DisplayObject> VHDuelEx::backdrop(std::shared_ptr<DisplayObject>& slot,
                                                  const std::string& name) {
    // The picture is built once and kept in the slot the caller passes; later fights just show it
    // again. Its width and height are therefore those of the first fight, and the caller sets y
    // each time because that depends on the seat.
    if (!slot) {
        slot = embedded("backAttack", name, 1, 1);
        slot->setTouchable(false);
        slot->setX(0);
        slot->setWidth(parentVorhast->stageW);
        slot->setHeight(hDividerIns ? hDividerIns->y() : parentVorhast->stageH / 2);
    }
    slot->setVisible(true);
    return slot;
}

// Runs a step after a wait and has the pump paused for that wait. Several steps may be scheduled
// together; their times all count from the moment of scheduling, not from one another.
void VHDuelEx::combatStep(double seconds, std::function<void(VHDuelEx&)> step) {
    pausePumpFor(duelWait(seconds, guarded(std::move(step))));
}

void VHDuelEx::processAttack(const APIPackage& p) {
    if (!parentVorhast) return;
    // Looked up first: an attack by a card not on the table would close the
    // board, and nothing but the next turn would open it again.
    CardView card = getCardById(p.getParam("id").value_or(""));
    if (!card) return;
    Vorhast& app = *parentVorhast;
    const auto s = [&app](float v) { return app.scaleVNumber(v); };
    // Marks all five numbers as not reported. processCombatResult fills in those the result
    // carries, and the blows later test against kNoValue, so without this reset a fight could show
    // damage from the one before.
    defenderDamangeRc = defenderFinalLife = attackerDamangeRc = attackerFinalLife =
        attackerDamageDoneTotal = effects::kNoValue;
    // A flame still burning from an attack that got no result carries this name; it goes before
    // completeAttackMove adds another one under the same name.
    if (auto old = childByName("attackParticleSystem")) completeEffectRemove(old);
    playVariant("attackEffect", 1, 2);
    setAcceptClicks(false);
    show(btnLupa, false);
    isLastAttackCritical = p.hasParam("iscritical");
    const std::string who = p.getParam("nick").value_or("");
    std::string line = duelText("IS_ATTACKING", {Vorhast::filterNickName(who)}) + "! ";
    if (isLastAttackCritical) line += '(' + app.getNlsString("CRITICAL_ATTACK") + "!)";
    setEventText(line, 0xFF1B1B);
    autoPaneUp = false;
    setPowerSelectionMode(false, nullptr, -1, true);
    // An empty defender is what sends completeDefenseMove and completeDefenseMove2 down the path
    // for an undefended attack, so the card of the last fight must not remain here.
    lastCardDefending = nullptr;
    const int seat = getPlayerIdx(who);
    defenceAnswered = false;
    if (who == ownNick()) {
        tutorialOnOwnAttack();
        isAttacking = true;
        isDefending = false;
    } else {
        // An observer also lands here, since the attacker's name is not theirs. That is why
        // isDefending alone does not offer the no-defender button; completeAttackMove tests
        // isObserver too.
        isAttacking = false;
        isDefending = true;
        if (!isPaneDown) commitPaneMove(false, true);
    }
    card->refreshMainValues();
    lastCardAttaking = card;
    reinitExpandPositions();
    auto* fighter = creature(card);
    addFactor(card, "SKILL-C-ATTACK", "SKILL-C-XTRATTACKGFACTOR",
              fighter ? fighter->attack : nullptr);
    // Has to follow addFactor, which writes the same label. The critical value goes on the label
    // alone, not into the skill, and a package without that value leaves the label blank.
    if (isLastAttackCritical && fighter) {
        setLabel(fighter->attack, p.getParam("iscriticalvalue").value_or(""));
    }

    auto back = backdrop(backAttackIns, "backAttackIns");
    const float dividerY = hDividerIns ? hDividerIns->y() : app.stageH / 2;
    back->setY(seat == 1 ? -s(3) : dividerY + s(12));
    // Backdrop first, card second: each call puts its object on top, so the other order would hide
    // the card behind the backdrop.
    toTop(back);
    toTop(card);

    const float w = cardsWCombat;
    const float h = cardsHCombat;
    const float d = hDividerIns ? hDividerIns->y() + hDividerIns->height() / 2 : app.stageH / 2;
    const float deckRight = !deck.empty() && deck[0] ? deck[0]->x() + deck[0]->width() : 0;
    // The card ends half its width left of the deck's right edge, plus a margin. At a scale of 1,
    // a right edge of 200 and a width of 100 give 200 - 50 + 32 = 182. Without a deck the edge
    // counts as 0.
    const float spotX = deckRight - w / 2 + s(32);
    // Seat 1 fights above the divider line, the other seat 110 units lower. At a scale of 1, with
    // the line at 400 and a height of 120, seat 1 gets 400 - 60 - 40 = 300 and the other 410.
    const float spotY = d - h / 2 - h / 3 + (seat == 1 ? 0 : s(110));
    // The description stays hidden while the card changes size in flight; completeAttackMove shows
    // it again and then fits the fonts to the new size.
    card->hideDescField();

    const auto ease = isLastAttackCritical ? easing::easeInBack : easing::easeInOut;
    auto trail = GpuParticles::getParticleInstance(
        isLastAttackCritical ? GpuParticles::FireConfig : GpuParticles::MagicFireConfig,
        isLastAttackCritical ? GpuParticles::FireParticle : GpuParticles::MagicFireParticle, app,
        isLastAttackCritical ? 0.8f : 0.5f, isLastAttackCritical ? 0.8f : 0.5f);
    // The trail is optional decoration. Without a particle instance the card still flies, because
    // the chain hangs on the card's own tween.
    if (trail) {
        trail->setTouchable(false);
        trail->setEmitterX(GpuParticles::getTraslatedX(card->x() + card->width() / 2, *trail));
        trail->setEmitterY(GpuParticles::getTraslatedY(card->y() + card->height() / 2, *trail));
        addChild(trail);
        trail->start();
        if (AnimClock* c = clock()) c->attach(trail);
        std::weak_ptr<ParticleSystem> weak = trail;
        // Same duration and easing as the card's flight, with the card's centre as start and
        // target, so the emitter stays on the card all the way. Change one and the other must
        // follow.
        duelTween(trail, 0.45, ease)
            ->animate(TweenProp::X, GpuParticles::getTraslatedX(spotX + w / 2, *trail))
            .animate(TweenProp::Y, GpuParticles::getTraslatedY(spotY + h / 2, *trail))
            .onComplete(guarded([weak](VHDuelEx& duel) {
                if (auto t = weak.lock()) duel.completeParticle(t);
            }));
    }
    auto flight = duelTween(card, 0.45, ease);
    flight->animate(TweenProp::X, spotX)
        .animate(TweenProp::Y, spotY)
        .animate(TweenProp::Width, w)
        .animate(TweenProp::Height, h)
        .onComplete(guarded([](VHDuelEx& duel) { duel.completeAttackMove(); }));
    pausePumpFor(flight);
}

// Floats a short text up from the given top, centred on the card, and removes it when the tween
// ends. It does not pause the pump, so the fight goes on beneath it.
void VHDuelEx::combatCallout(const CardView& card, const std::string& text, uint32_t colour,
                             float h, float top, double seconds) {
    Vorhast& app = *parentVorhast;
    auto callout = label("combatCallout", 130, h, 17, colour, text);
    callout->setX(card->x() + card->width() / 2 - callout->width() / 2);
    callout->setY(top);
    // Starting at 2 makes the fade to 0 pass 1 halfway through, so the text holds full strength
    // for the first half and fades in the second.
    callout->setAlpha(2);
    std::weak_ptr<BitmapTextField> weak = callout;
    duelTween(callout, seconds, easing::easeInOut)
        ->animate(TweenProp::Y, callout->y() - app.scaleVNumber(70))
        .animate(TweenProp::Alpha, 0)
        .onComplete(guarded([weak](VHDuelEx& duel) {
            if (auto l = weak.lock()) duel.completeTextIndicator(l);
        }));
}

// Runs when the attacking card has landed, and opens the time in which the defending player may
// answer. It schedules no next step of the fight: processCombatResult carries on from here.
void VHDuelEx::completeAttackMove() {
    if (!parentVorhast || isCancelled || !lastCardAttaking) return;
    Vorhast& app = *parentVorhast;
    const auto s = [&app](float v) { return app.scaleVNumber(v); };
    CardView card = lastCardAttaking;
    hideSelectors();
    card->showDescField();
    card->fixFontSizes();
    if (card->isHidden) card->setIsHidden(false);

    if (auto burning = GpuParticles::getParticleInstance(
            GpuParticles::FireConfig, GpuParticles::FireParticle, app, 0.5f, 0.5f)) {
        burning->setTouchable(false);
        burning->setAlpha(0.75f);
        // The flame is found again by this name when the result arrives, when the attack is
        // dropped or when a new attack begins.
        burning->setName("attackParticleSystem");
        burning->setEmitterX(GpuParticles::getTraslatedX(card->x() + card->width() / 2, *burning));
        burning->setEmitterY(
            GpuParticles::getTraslatedY(card->y() + card->height() - s(10), *burning));
        addChild(burning);
        burning->start();
        if (AnimClock* c = clock()) c->attach(burning);
    }
    const float centreY = card->y() + card->height() / 2;
    combatCallout(card, app.getNlsString("ATTACKING") + "!", kAttackRed, 35,
                  centreY - app.scaleVNumber(35), 2.5);
    if (isLastAttackCritical) {
        app.playSound("critical");
        combatCallout(card, app.getNlsString("CRITICAL_ATTACK") + "!", kCriticalPink, 35,
                      card->y() + s(10), 1.5);
    }
    if (isDefending && !isObserver) {
        show(btnNoDefender, true);
        show(btnNoDefenderLabel, true);
        toTop(btnNoDefender);
        toTop(btnNoDefenderLabel);
    }
    // The timer runs and clicks are taken while an answer is awaited. processCombatResult stops
    // the timer again and processAttack had closed the clicks, so both belong to this stage.
    setTimerRulesState(true);
    setAcceptClicks(true);
    show(btnEndTurn, false);
    show(btnEndTurnLabel, false);

    // Observers and the attacker have nothing to answer; what follows concerns the defending
    // player.
    if (isObserver || card->ownerName == ownNick()) return;
    // A ranged attacker can be met only by a creature with range of its own. If it has range 1 and
    // the one free creature has 0, canDefend is false; against an attacker with range 0 that same
    // creature would count. Used and frozen creatures do not count in either case.
    const bool ranged = skillNumber(card->getSkillValue("SKILL-C-RANGE")) > 0;
    const bool canDefend =
        !playerCards.empty() &&
        std::any_of(playerCards[0].begin(), playerCards[0].end(), [ranged](const CardView& c) {
            return c && c->isCriature() && !c->isUsed && !c->isFreezed &&
                   (!ranged || skillNumber(c->getSkillValue("SKILL-C-RANGE")) > 0);
        });
    // Called before canDefend is looked at, so the tutorial hears of the attack in both cases.
    // When it returns true, the automatic answer below is held back.
    const bool leftToPlayer = tutorialOnOpponentAttackArrived();
    if (!canDefend) {
        // With no creature able to defend, the no-defender answer is given as if the button had
        // been pressed, so the player need not do it.
        if (!leftToPlayer) btnNoDefenderClicked();
        return;
    }
    if (btnExpandUp && turnTimeIconLabel) {
        btnExpandUp->setX(turnTimeIconLabel->x() + turnTimeIconLabel->width() / 2 -
                          btnExpandUp->width() / 2);
        btnExpandUp->setY(turnTimeIconLabel->y() - s(15));
        btnExpandUp->setVisible(true);
        toTop(btnExpandUp);
    }
}

// ----- the result and the defender -----

void VHDuelEx::processCombatResult(const APIPackage& p) {
    if (!parentVorhast) return;
    Vorhast& app = *parentVorhast;
    const auto s = [&app](float v) { return app.scaleVNumber(v); };
    // Overwrites a field only when the package holds a readable number, so a missing one keeps the
    // kNoValue set by processAttack and its hit is not shown.
    const auto store = [&p](double& field, std::string_view key) {
        if (auto v = effects::numberOf(p.getParam(key))) field = *v;
    };
    store(defenderDamangeRc, "damagedone2defender");
    store(defenderFinalLife, "defendercurrentlife");
    store(attackerDamangeRc, "damagedone2attacker");
    store(attackerFinalLife, "attackercurrentlife");
    // The damaged player's name is taken together with the total. The name is not reset between
    // attacks, so test the total before using it, as the strike does.
    if (p.hasParam("damagedone.0")) {
        store(attackerDamageDoneTotal, "damagedone.0");
        attackerDamageDoneTo = p.getParam("damagedoneplayer.0").value_or("");
    }
    if (!lastCardAttaking) return;
    if (!isObserver && lastCardAttaking->ownerName != ownNick() && btnExpandUp) {
        if (btnExpandDown) btnExpandUp->setX(btnExpandDown->x());
        btnExpandUp->setVisible(false);
    }
    if (auto burning =
            std::dynamic_pointer_cast<ParticleSystem>(childByName("attackParticleSystem"))) {
        // The next attack looks for a burning one by this name.
        burning->setName("");
        completeParticle(burning);
    }
    tutorialOnDefenceAnswered();
    setTimerRulesState(false);
    combatResultPackage = p;
    const int seat = getPlayerIdx(p.getParam("nick").value_or(""));
    const auto defender = p.getParam("defender");
    // Three cases leave the attack undefended: no defender named, the word avatar, or an id that
    // finds no card. An id naming the attacker itself is treated the same way.
    CardView card = defender && *defender != "avatar" ? getCardById(*defender) : nullptr;
    if (card == lastCardAttaking) card = nullptr;
    if (!card) {
        completeDefenseMove();
        return;
    }
    auto* fighter = creature(card);
    addFactor(card, "SKILL-C-DEFENSE", "SKILL-C-XTRDEFENSEGFACTOR",
              fighter ? fighter->defence : nullptr);
    if (isLastDefenseCritical) {
        if (fighter && fighter->defence) {
            // Doubles what the label shows, after any factor was added: defence 3 with a factor of
            // 1 reads 4 and then 8, while the skill stays at 4. The flag comes from the defence
            // event, which must therefore arrive before the result.
            setLabel(fighter->defence,
                     effects::numberText(2 * skillNumber(fighter->defence->text())));
        }
        app.playSound("critical");
    }
    auto back = backdrop(backDefenseIns, "backDefenseIns");
    const float dividerY = hDividerIns ? hDividerIns->y() : app.stageH / 2;
    // The halves are the reverse of those in processAttack: here seat 1 puts the backdrop under
    // the divider and the other seat puts it at the top.
    back->setY(seat == 1 ? dividerY + s(12) : -s(4));
    // Placing one beneath the other needs an index, so this happens only while the attack backdrop
    // is a child of this screen.
    if (backAttackIns && backAttackIns->parent().get() == this) below(back, *backAttackIns);
    lastCardDefending = card;
    // The two cards overlap, and the one lower on the screen lies on top. For seat 1 the defender
    // comes in below the attacker and is raised; otherwise it comes in above and is slipped
    // behind.
    if (seat == 1) {
        toTop(card);
    } else {
        below(card, *lastCardAttaking);
    }
    const float destX = lastCardAttaking->x();
    // At a scale of 1 and an attacker at 300, the defender lands at 430 for seat 1 and at 185
    // otherwise.
    const float destY = lastCardAttaking->y() + (seat == 1 ? s(130) : -s(115));
    playVariant("defendEffect", 1, 2);
    card->hideDescField();
    auto flight = duelTween(card, 0.45, easing::easeInOut);
    flight->animate(TweenProp::X, destX)
        .animate(TweenProp::Y, destY)
        .animate(TweenProp::Width, cardsWCombat)
        .animate(TweenProp::Height, cardsHCombat)
        .onComplete(guarded([](VHDuelEx& duel) { duel.completeDefenseMove(); }));
    pausePumpFor(flight);
}

// Reached directly when nobody defends, or at the end of the defender's flight. Both ways go on
// through combatStep, with a wait of 0 in the first case, so completeDefenseMove2 is scheduled the
// same way.
void VHDuelEx::completeDefenseMove() {
    if (!parentVorhast || isCancelled) return;
    Vorhast& app = *parentVorhast;
    CardView card = lastCardDefending;
    if (!card) {
        combatStep(0, [](VHDuelEx& duel) { duel.completeDefenseMove2(); });
        return;
    }
    if (card->isHidden) card->setIsHidden(false);
    card->fixFontSizes();
    card->refreshMainValues();
    const float centreY = card->y() + card->height() / 2;
    combatCallout(card, app.getNlsString("DEFENDING") + "!", kDefenceBlue, 35,
                  centreY - app.scaleVNumber(35), 2.5);
    if (isLastDefenseCritical) {
        if (auto* fighter = creature(card); fighter && fighter->defence) {
            setLabel(fighter->defence,
                     effects::numberText(2 * skillNumber(fighter->defence->text())));
        }
        card->showDescField();
        card->fixFontSizes();
        combatCallout(card, app.getNlsString("CRITICAL_DEFENSE") + "!", kCriticalPink, 30,
                      centreY - app.scaleVNumber(60), 1.5);
    }
    combatStep(pauseAfterDefenderArrives, [](VHDuelEx& duel) { duel.completeDefenseMove2(); });
}

// ----- the fight -----

bool VHDuelEx::isDestroyedInCombat(const CardView& card) const {
    // The test for a missing id matters: an absent parameter would compare equal to an absent id,
    // and a card without one would count as destroyed.
    if (!card || !card->objectId || !combatResultPackage) return false;
    for (const char* key : {"runedestroy.1", "runedestroy.0"}) {
        if (combatResultPackage->getParam(key) == card->objectId) return true;
    }
    return false;
}

// Moves a card back from the opponent and then forward past its starting place. The two parts take
// 0.25 and 0.15 seconds, 0.4 in all, which is when completeDefenseMove2 lets the blows land; keep
// these times together.
void VHDuelEx::combatLunge(const CardView& card) {
    Vorhast& app = *parentVorhast;
    // Away from the divider, then past the card's place towards the other card.
    const float away = getPlayerIdx(card->ownerName.value_or("")) == 1 ? -1.0f : 1.0f;
    const float startY = card->y();
    std::weak_ptr<VHCardInstanceEx> weak = card;
    const float back = startY + away * app.scaleVNumber(retroYMov);
    const float forward = back - away * app.scaleVNumber(forwardYMov);
    duelTween(card, 0.25, easing::easeInOut)
        ->animate(TweenProp::Y, back)
        .onComplete(guarded([weak, forward](VHDuelEx& duel) {
            if (auto c = weak.lock()) {
                duel.duelTween(c, 0.15, easing::easeInOut)->animate(TweenProp::Y, forward);
            }
        }));
}

void VHDuelEx::completeDefenseMove2() {
    if (!parentVorhast || isCancelled || !lastCardAttaking) return;
    show(btnNoDefender, false);
    show(btnNoDefenderLabel, false);
    // When the tutorial holds the fight, nothing below is scheduled: no hit, no end for either
    // card and no closing. The no-defender button is already gone by then.
    if (tutorialPausesCombat()) return;
    CardView attacker = lastCardAttaking;
    CardView defender = lastCardDefending;
    show(btnLupa, false);
    if (skillNumber(attacker->getSkillValue("SKILL-C-DRENATELIFE-ATK")) > 0) {
        showLocaleMagicEvent(attacker->objectId, std::nullopt, std::nullopt, attacker->ownerName,
                             "LIFE");
    }
    // Every id is followed by a comma. With 12 under the first key and 7 under the second, the
    // text is "12,7,"; with nothing destroyed it is empty.
    lastAttackDestroyedIds.clear();
    if (combatResultPackage) {
        for (const char* key : {"runedestroy.1", "runedestroy.0"}) {
            if (auto id = combatResultPackage->getParam(key)) lastAttackDestroyedIds += *id + ",";
        }
    }
    if (defender) skillVisuals(attacker, defender);

    // Zero damage counts as reported and gets its callout; kNoValue does not.
    const auto has = [](double v) { return v > effects::kNoValue; };
    std::weak_ptr<VHCardInstanceEx> weakAttacker = attacker;
    std::weak_ptr<VHCardInstanceEx> weakDefender = defender;
    const auto hitAttacker = [weakAttacker, has](VHDuelEx& duel) {
        auto a = weakAttacker.lock();
        if (a && has(duel.attackerDamangeRc)) {
            duel.showHitEffect(a, duel.attackerDamangeRc, duel.attackerFinalLife);
        }
    };
    const auto hitDefender = [weakDefender, has](VHDuelEx& duel) {
        auto d = weakDefender.lock();
        if (d && has(duel.defenderDamangeRc)) {
            duel.showHitEffect(d, duel.defenderDamangeRc, duel.defenderFinalLife);
        }
    };
    // The attacking card strikes: its own hit, its sword and the shake.
    const auto strike = [hitAttacker, has](VHDuelEx& duel) {
        hitAttacker(duel);
        duel.completeShowAttackedSword();
        if (has(duel.attackerDamageDoneTotal)) duel.showHitIntensity(duel.attackerDamageDoneTotal);
    };
    const auto attackerEnds = [](VHDuelEx& duel) { duel.completeAttackerMove(); };
    const auto defenderEnds = [](VHDuelEx& duel) { duel.completeDefenderMove(); };

    // Undefended: one lunge, the strike as it ends, and the attacker's end after half the usual
    // pause. No step is scheduled for a defender.
    if (!defender) {
        playVariant("whoosCombat", 1, 2);
        combatLunge(attacker);
        combatStep(0.4, strike);
        combatStep(0.4 + pauseAfterCombar / 2, attackerEnds);
        return;
    }
    const bool attackerFalls = isDestroyedInCombat(attacker);
    const bool defenderFalls = isDestroyedInCombat(defender);
    // Both survive: a shield and a hit on each card, with no sword and no shake. Both ends fall at
    // the same moment.
    if (!attackerFalls && !defenderFalls) {
        showShieldDefense(defender);
        combatLunge(attacker);
        combatStep(0.4, [hitAttacker, hitDefender](VHDuelEx& duel) {
            hitAttacker(duel);
            hitDefender(duel);
        });
        combatStep(pauseAfterCombarAlone, attackerEnds);
        combatStep(pauseAfterCombarAlone, defenderEnds);
        return;
    }
    // Steps at one instant run attacker first: they are put on the clock first.
    if (defenderFalls) {
        playVariant("whoosCombat", 1, 2);
        combatLunge(attacker);
    }
    if (attackerFalls) {
        playVariant("whoosCombat", 1, 2);
        combatLunge(defender);
    }
    // The two lambdas have different types, so one is wrapped to give the conditional a common
    // type. The attacker gets the full strike only if the defender falls; otherwise just its own
    // hit is shown.
    combatStep(0.4, defenderFalls ? std::function<void(VHDuelEx&)>(strike) : hitAttacker);
    combatStep(0.4, [attackerFalls, hitDefender](VHDuelEx& duel) {
        if (attackerFalls) duel.completeShowDefenderSword();
        hitDefender(duel);
    });
    // A card that struck down the other ends after this hold, the other kind after
    // pauseAfterCombarAlone. completeEndCombat clears lastCardDefending 1.2 seconds after the
    // attacker's end, so the defender's end must come before that or it will do nothing.
    const double strikerHold = 0.4 + pauseAfterCombar;
    combatStep(defenderFalls ? strikerHold : pauseAfterCombarAlone, attackerEnds);
    combatStep(attackerFalls ? strikerHold : pauseAfterCombarAlone, defenderEnds);
}

void VHDuelEx::skillVisuals(const CardView& attacker, const CardView& defender) {
    // One row per visual: the side whose skill causes it, up to two skills of which either is
    // enough, and the event to show. The target is the opposing card unless onItself is set, and
    // an empty second skill is skipped.
    struct Visual {
        bool fromDefender;
        std::array<const char*, 2> skills;
        bool onlyWhenDefenderFalls;
        const char* kind;
        bool immunityAvoids;
        bool onItself;
    };
    static constexpr Visual kVisuals[] = {
        {true, {"SKILL-C-DRENATEDEFENSEONDIE", nullptr}, true, "POISON", true, false},
        {true, {"SKILL-C-DRENATEATTACKONDIE", nullptr}, true, "POISON", true, false},
        {true,
         {"SKILL-C-DRENATEDEFENSEON-D", "SKILL-C-DRENATEATTACKON-D"},
         false,
         "POISON",
         true,
         false},
        {true, {"SKILL-C-ALWAYSKILL-D", "SKILL-C-ALWAYSKILL-AD"}, false, "POISON", true, false},
        {true, {"SKILL-C-STOPSALLDAMAGE", nullptr}, false, "GOOD", false, true},
        {true, {"SKILL-C-REMOVEINMONFIGHT", nullptr}, false, "BAD", false, false},
        {true, {"SKILL-C-REMOVERANGEONFIGHT", nullptr}, false, "BAD", true, false},
        {true, {"SKILL-C-DRENATEPVCREONFIGHT", nullptr}, false, "POISON", true, false},
        {true, {"SKILL-C-FREEZEONFIGHT", nullptr}, false, "FREEZE", true, false},
        {true, {"SKILL-C-PETRIFYONFIGHT", nullptr}, false, "FREEZE", true, false},
        {true, {"SKILL-C-STUNONFIGHT", nullptr}, false, "FREEZE", false, false},
        {false, {"SKILL-C-ALWAYSKILL-A", "SKILL-C-ALWAYSKILL-AD"}, false, "POISON", true, false},
        {false,
         {"SKILL-C-DRENATEDEFENSEON-A", "SKILL-C-DRENATEATTACKON-A"},
         false,
         "POISON",
         true,
         false},
        {false, {"SKILL-C-REMOVEINMONFIGHT", nullptr}, false, "BAD", false, false},
        {false, {"SKILL-C-REMOVERANGEONFIGHT", nullptr}, false, "BAD", true, false},
        {false, {"SKILL-C-DRENATEPVCREONFIGHT", nullptr}, false, "POISON", true, false},
        {false, {"SKILL-C-FREEZEONFIGHT", "SKILL-C-PETRIFYONFIGHT"}, false, "FREEZE", true, false},
        {false, {"SKILL-C-STUNONFIGHT", nullptr}, false, "FREEZE", false, false},
    };
    const bool defenderFalls = isDestroyedInCombat(defender);
    // Every matching row shows its visual, in table order. A defender that both freezes and
    // petrifies matches two rows, while an attacker with both matches a single shared row.
    for (const auto& v : kVisuals) {
        const CardView& source = v.fromDefender ? defender : attacker;
        const CardView& target = v.onItself ? source : (v.fromDefender ? attacker : defender);
        const bool present = std::any_of(v.skills.begin(), v.skills.end(), [&](const char* s) {
            return s && skillNumber(source->getSkillValue(s)) > 0;
        });
        if (!present || (v.onlyWhenDefenderFalls && !defenderFalls)) continue;
        // Immunity is read from the target. A defender with the freeze skill against an attacker
        // with immunity 1 shows AVOIDED on the attacker instead of FREEZE; rows that ignore
        // immunity show their own kind regardless.
        const bool immune =
            v.immunityAvoids && skillNumber(target->getSkillValue("SKILL-C-IMMUNITY")) > 0;
        showLocaleMagicEvent(source->objectId, std::nullopt, target->objectId, std::nullopt,
                             immune ? "AVOIDED" : v.kind);
    }
}

// ----- blows -----

void VHDuelEx::showHitEffect(const CardView& card, double damage, double finalLife) {
    if (!parentVorhast || !card || !(damage > effects::kNoValue)) return;
    Vorhast& app = *parentVorhast;
    const auto s = [&app](float v) { return app.scaleVNumber(v); };
    auto picture = content("ext/hitcallout.png", "hitCallout", 75, 65);
    picture->setTouchable(false);
    picture->setX(card->x() + card->width() / 2 - picture->width() / 2);
    picture->setY(card->y() + s(18));
    picture->setAlpha(0);
    const uint32_t colour = finalLife <= 0 ? kAttackRed : kUnderWay;
    auto number =
        label("hitCalloutValue", 100, 30, 25, colour, '-' + effects::numberText(damage), true);
    number->setX(picture->x() + picture->width() / 2 - number->width() / 2 - s(4.5f));
    number->setY(picture->y() + picture->height() / 2 - number->height() / 2 - s(1.5f));
    number->setAlpha(0);
    std::weak_ptr<DisplayObject> weakPicture = picture;
    // The picture lasts 0.3 + 1.2 seconds, as does the number's pair of tweens below, so both
    // vanish together.
    duelTween(picture, 0.3, easing::easeInOut)
        ->animate(TweenProp::Alpha, 1)
        .onComplete(guarded([weakPicture](VHDuelEx& duel) {
            duel.duelWait(1.2, duel.guarded([weakPicture](VHDuelEx& later) {
                if (auto p = weakPicture.lock()) later.completeImageDestroy(p);
            }));
        }));
    std::weak_ptr<BitmapTextField> weakNumber = number;
    const float x2 = number->x() + s(2);
    const float y2 = number->y() - s(1);
    duelTween(number, 0.3, easing::easeInOutBounce)
        ->animate(TweenProp::Alpha, 1)
        .animate(TweenProp::X, x2)
        .animate(TweenProp::Y, y2)
        .onComplete(guarded([weakNumber, x2, y2, s](VHDuelEx& duel) {
            auto n = weakNumber.lock();
            if (!n) return;
            duel.duelTween(n, 1.2, easing::easeInOutBounce)
                ->animate(TweenProp::X, x2 - s(2))
                .animate(TweenProp::Y, y2 - s(1))
                .onComplete(duel.guarded([weakNumber](VHDuelEx& later) {
                    if (auto m = weakNumber.lock()) later.completeTextIndicator(m);
                }));
        }));
    // The new life is written as the callout starts to appear, not when it ends. An unreported
    // life leaves the card's value as it was.
    if (finalLife > effects::kNoValue) {
        if (auto* fighter = creature(card)) fighter->updatePVSkill(effects::numberText(finalLife));
        card->refreshMainValues();
    }
}

// The shield waits 0.5 seconds, grows for 0.7 and is then removed; its sound comes at 0.3, before
// the growth.
void VHDuelEx::showShieldDefense(const CardView& card) {
    if (!parentVorhast || !card) return;
    duelWait(0.3, guarded([](VHDuelEx& duel) { duel.playVariant("dish", 1, 3); }));
    auto shield = embedded(card->useLowQuality() ? "shieldDefenseLow" : "shieldDefense",
                           "shieldDefense", 1, 1);
    shield->setTouchable(false);
    shield->setWidth(0);
    shield->setHeight(0);
    shield->setX(card->x() + card->width() / 2);
    shield->setY(card->y() + card->height() / 2);
    shield->setAlpha(0.7f);
    std::weak_ptr<DisplayObject> weak = shield;
    auto grow = duelTween(shield, 0.7, easing::easeOut);
    grow->setDelay(0.5);
    // Position and size move together so it opens from the card's centre. For a card at x 100 and
    // 100 wide, it starts at 150 with width 0 and ends at 110 with width 80.
    grow->animate(TweenProp::Width, card->width() * 0.8f)
        .animate(TweenProp::Height, card->height())
        .animate(TweenProp::X, card->x() + card->width() * 0.1f)
        .animate(TweenProp::Y, card->y())
        .onComplete(guarded([weak](VHDuelEx& duel) {
            if (auto p = weak.lock()) duel.completeImageDestroy(p);
        }));
}

// Grows a sword from near the card's centre to nine tenths of its size, with a margin of a
// twentieth on either side and lifted a little. The card passed in is the one that struck, not the
// one hit.
void VHDuelEx::showSwordAttack(const CardView& card) {
    if (!parentVorhast || !card) return;
    const auto s = [this](float v) { return parentVorhast->scaleVNumber(v); };
    auto sword = content("ext/state_sword_attack.png", "swordAttack", 1, 1);
    sword->setTouchable(false);
    sword->setWidth(0);
    sword->setHeight(0);
    sword->setX(card->x() + card->width() / 2);
    sword->setY(card->y() + card->height() / 2 + s(10));
    sword->setAlpha(0.7f);
    std::weak_ptr<DisplayObject> weak = sword;
    duelTween(sword, 0.8, easing::easeOut)
        ->animate(TweenProp::Width, card->width() * 0.9f)
        .animate(TweenProp::Height, card->height() * 0.9f)
        .animate(TweenProp::X, card->x() + card->width() * 0.05f)
        .animate(TweenProp::Y, card->y() + card->height() * 0.05f - s(30))
        .onComplete(guarded([weak](VHDuelEx& duel) {
            if (auto p = weak.lock()) duel.completeImageDestroy(p);
        }));
}

void VHDuelEx::completeShowAttackedSword() {
    if (!parentVorhast || isCancelled || !lastCardAttaking) return;
    playVariant("dish", 1, 3);
    showSwordAttack(lastCardAttaking);
}

void VHDuelEx::completeShowDefenderSword() {
    if (!parentVorhast || isCancelled || !lastCardDefending) return;
    playVariant("dish", 1, 3);
    showSwordAttack(lastCardDefending);
}

// Shakes the screen according to the share of the damaged player's maximum life that was lost. No
// name, an unknown seat or a share of 3 % or less gives neither shake nor sound.
void VHDuelEx::showHitIntensity(double damage) {
    if (!parentVorhast) return;
    const int seat = attackerDamageDoneTo.empty() ? -1 : getPlayerIdx(attackerDamageDoneTo);
    if (seat < 0 || static_cast<size_t>(seat) >= playerMaxLife.size()) return;
    const double maximum = playerMaxLife[static_cast<size_t>(seat)];
    // A maximum of 0, or one that is no number, gives no share to shake by.
    if (!std::isfinite(maximum) || !(maximum > 0) || !std::isfinite(damage)) return;
    struct Band {
        double abovePercent;
        float amplitude;
        const char* sound;
    };
    // Must stay in falling order, as the first match wins. Out of 200, damage 32 gives 3200
    // against 3200, which is not above 16 %, so it falls to the next band with amplitude 15.
    // Damage 5 out of 100 gets the smallest shake, without sound.
    static constexpr Band kBands[] = {{16, 30, "thunder"},
                                      {12, 15, "criticalDouble"},
                                      {7, 7, "criticalDouble2"},
                                      {3, 2, nullptr}};
    // Compared as damage x 100 against percent x maximum: no division, so a
    // share of exactly 16 % is not read as a hair above it.
    const auto band = std::find_if(std::begin(kBands), std::end(kBands), [&](const Band& b) {
        return damage * 100 > b.abovePercent * maximum;
    });
    if (band == std::end(kBands)) return;
    if (band->sound) parentVorhast->playSound(band->sound);
    // Steps left from an earlier shake are taken off the clock first, or they would pull the same
    // x and y at the same time as the new ones.
    if (AnimClock* c = clock()) {
        for (const auto& weak : shakeSteps) {
            if (auto t = weak.lock()) c->remove(t.get());
        }
    }
    shakeSteps.clear();
    if (!combatRandom) combatRandom = std::make_shared<SystemRandom>();
    const float amplitude = parentVorhast->scaleVNumber(band->amplitude);
    const float startX = x();
    const float startY = y();
    auto screen = self<VHDuelEx>();
    const auto sign = [this] { return combatRandom->next() < 0.5 ? -1.0f : 1.0f; };
    // Five moves of 0.08 seconds start at 0, 0.08 and so on to 0.32, each to a random corner
    // around the starting place.
    for (int step = 0; step < 5; ++step) {
        auto t = duelTween(screen, 0.08, easing::easeOut);
        t->setDelay(0.08 * step);
        t->animate(TweenProp::X, startX + sign() * amplitude)
            .animate(TweenProp::Y, startY + sign() * amplitude);
        shakeSteps.push_back(t);
    }
    // Starts at 0.4, when the fifth move ends. It goes to the stored original place and not to
    // startX and startY, which may be off centre if an earlier shake was cut short.
    auto home = duelTween(screen, 0.08, easing::easeOut);
    home->setDelay(0.4);
    home->animate(TweenProp::X, myOriginalX).animate(TweenProp::Y, myOriginalY);
    shakeSteps.push_back(home);
}

// ----- each card's end and the closing -----

void VHDuelEx::layBack(const CardView& card) {
    card->setIsUsed(true);
    reorderPlayingCards(card->ownerName.value_or(""), card, false, true, true);
}

void VHDuelEx::completeDefenderMove() {
    if (!parentVorhast || isCancelled || !lastCardDefending) return;
    CardView card = lastCardDefending;
    if (isDestroyedInCombat(card)) {
        destroyCard(card->objectId, std::nullopt);
        // Forgotten at once, so endCombat does not refresh a destroyed card. A survivor stays set
        // until completeEndCombat.
        lastCardDefending = nullptr;
        return;
    }
    layBack(card);
}

void VHDuelEx::completeAttackerMove() {
    // A duel that stopped running mid-fight still closes the fight: nothing
    // else would take the backdrop and the attack's marks away.
    if (!parentVorhast || isCancelled || !lastCardAttaking) return;
    CardView card = lastCardAttaking;
    if (isDestroyedInCombat(card)) {
        destroyCard(card->objectId, std::nullopt);
    } else {
        layBack(card);
    }
    // The attacker's end closes the fight whether or not the attacker survived; the defender's end
    // does not, so this must run once per fight.
    endCombat();
}

void VHDuelEx::endCombat() {
    if (!parentVorhast) return;
    if (!isObserver && !isPaneDown) btnPaneMoveClicked();
    lastSelectedUnit = nullptr;
    setEventText("", -1);
    // Either card may be empty or already destroyed here, depending on which end ran first and how
    // it went.
    for (const auto& card : {lastCardAttaking, lastCardDefending}) {
        if (card && !card->isDestroyed) card->refreshMainValues();
    }
    isAttacking = isDefending = isLastAttackCritical = isLastDefenseCritical = false;
    show(backAttackIns, false);
    show(backDefenseIns, false);
    // The card fields stay set for these 1.2 seconds, so a defender's end that comes later than
    // the attacker's still finds its card.
    combatStep(1.2, [](VHDuelEx& duel) { duel.completeEndCombat(); });
}

// Gives back the clicks that processAttack closed and the timer that processCombatResult stopped,
// then counts the fight before the tutorial is told of its end.
void VHDuelEx::completeEndCombat() {
    if (!parentVorhast || isCancelled) return;
    lastCardAttaking = nullptr;
    lastCardDefending = nullptr;
    setTimerRulesState(true);
    setAcceptClicks(true);
    ++atttacksDone;
    tutorialOnCombatEnd();
}

// Clears the marks of an attack that will get no result: backdrops, button, side flags and flame.
// It does not go through endCombat, so timer, clicks and the attack count are not touched.
void VHDuelEx::forgetUnresolvedAttack() {
    show(backAttackIns, false);
    show(backDefenseIns, false);
    show(btnNoDefender, false);
    show(btnNoDefenderLabel, false);
    isAttacking = false;
    isDefending = false;
    if (auto burning =
            std::dynamic_pointer_cast<ParticleSystem>(childByName("attackParticleSystem"))) {
        // The next attack looks for a burning one by this name.
        burning->setName("");
        completeParticle(burning);
    }
}

// Attacks, defences, their results and the magic between.
void VHDuelEx::combatRows() {
    using P = const APIPackage&;
    row("duel.evt.vorhast.attack", Form::Any, [](VHDuelEx& d, P p) { d.processAttack(p); });
    // Only records that the defence was critical. processCombatResult and completeDefenseMove read
    // the flag, and endCombat clears it.
    row("duel.evt.vorhast.defense", Form::Any, [](VHDuelEx& d, P p) {
        if (p.hasParam("iscritical")) d.isLastDefenseCritical = true;
    });
    row("duel.evt.vorhast.combatresult", Form::Any,
        [](VHDuelEx& d, P p) { d.processCombatResult(p); });
    row("duel.evt.effectavoided", Form::Any, [](VHDuelEx& d, P p) { d.processEffectAvoided(p); });
    row("duel.advduel.vorhast.attack", Form::Answer, [](VHDuelEx& d, P p) { d.attackAnswer(p); });
    row("duel.evt.magicevent", Form::Any, [](VHDuelEx& d, P p) {
        // The ball's completion resumes the pump whether it paused or not.
        if (duelrows::isDestroyingMagic(p.getParam("magiccode"))) d.setTimerRulesState(false);
        d.processMagicEvent(p);
    });
}

}  // namespace vh
