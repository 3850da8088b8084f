// Acting for the player in combat: every able creature sent to attack one
// combat after another, and letting an attack through without a defender.

#include "core/Vorhast.h"
#include "core/cardtypes/VHCardCriatureEx.h"
#include "platform/gputext/BitmapTextField.h"
#include "screens/duel/VHDuelEx.h"
#include "utils/TextNumbers.h"

namespace vh {

namespace {

constexpr int kOrderColour = 0xE032B5;
// The first attack waits for the player to see the order; the next follow
// each free tick.
constexpr int64_t kFirstAttackMs = 1500;
constexpr int64_t kNextAttackMs = 700;

}  // namespace

void VHDuelEx::btnAttackWithAllClicked() {
    if (!parentVorhast) return;
    if (!attackAllTime) {
        attackAllTime = std::make_unique<Timer>(parentVorhast->timers(), kFirstAttackMs);
        attackAllTime->onTick([this] { attackAllTimeActions(); });
    }
    setEventText(parentVorhast->getNlsString("ATTACKING_WITH_ALL") + "...", kOrderColour);
    attackAllTime->setDelay(kFirstAttackMs);
    attackAllTime->start();
    show(btnAttackWithAllCancel, true);
    show(btnAttackWithAll, false);
}

void VHDuelEx::btnAttackWithAllCancelClicked() {
    if (!parentVorhast) return;
    if (attackAllTime) attackAllTime->stop();
    show(btnAttackWithAll, true);
    show(btnAttackWithAllCancel, false);
    setEventText(parentVorhast->getNlsString("MSG_MASS_ATTACK_CANCEL"), kOrderColour);
}

void VHDuelEx::attackAllTimeActions() {
    if (!parentVorhast || !attackAllTime) return;
    if (attackAllTime->delay() > kNextAttackMs) attackAllTime->setDelay(kNextAttackMs);
    hideSendingCommand();
    // An attack not yet answered may still be announced; sending it again
    // would only be refused.
    if (isAttacking || lastCardAttaking || attackRequestsPending > 0) return;
    CardView attacker;
    if (!playerCards.empty()) {
        for (const auto& card : playerCards[0]) {
            auto creature = std::dynamic_pointer_cast<VHCardCriatureEx>(card);
            if (!creature || !card->isCriature() || card->isUsed || card->isFreezed) continue;
            if (!creature->attack || textToIntTruncated(creature->attack->text()) <= 0) continue;
            attacker = card;
            break;
        }
    }
    if (!attacker) {
        attackAllTime->stop();
        show(btnAttackWithAll, true);
        show(btnAttackWithAllCancel, false);
        setEventText("", kOrderColour);
        return;
    }
    sendAttack(attacker);
    hideSelectors();
}

void VHDuelEx::sendAttack(const CardView& card) {
    ++attackRequestsPending;
    sendDuelRequest("duel.advduel.vorhast.attack",
                    idParam() + "runeid=" + withoutRequestSeparators(card->objectId.value_or("")));
    showSendingCommand();
}

void VHDuelEx::attackRequestAnswered() {
    if (attackRequestsPending > 0) --attackRequestsPending;
}

void VHDuelEx::btnNoDefenderTapped() {
    if (!parentVorhast) return;
    parentVorhast->playSound("btnPressed");
    btnNoDefenderClicked();
}

void VHDuelEx::btnNoDefenderClicked() {
    if (!parentVorhast || defenceAnswered) return;
    defenceAnswered = true;
    tutorialOnDefenceAnswered();
    show(btnNoDefender, false);
    show(btnNoDefenderLabel, false);
    sendDuelRequest("duel.advduel.vorhast.defense", idParam());
    showSendingCommand();
}

}  // namespace vh
