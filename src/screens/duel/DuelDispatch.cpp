/*
 * Takes in the server's packages for one duel and carries out the smaller branches itself.
 * processRule turns away packages of a different duel and gives the rest to the reply table, which
 * registerRows fills through row. The branches read named parameters or numbered columns, turn a
 * nick into a seat index with getPlayerIdx, and change the card lists and views of that seat. Seat
 * 0 is the lower one and seat 1 the upper. Several branches throw while the seats are not known
 * yet, which leaves the rest of that package undone. Card flights hold their card weakly and
 * finish in a guarded callback.
 */
#include <algorithm>
#include <array>
#include <set>
#include <sstream>

#include "core/Vorhast.h"
#include "core/cardtypes/VHCardInstanceEx.h"
#include "platform/anim/AnimClock.h"
#include "platform/gputext/BitmapTextField.h"
#include "platform/runtime/Guarded.h"
#include "screens/duel/DuelReplyRows.h"
#include "screens/duel/VHDuelEx.h"
#include "utils/RequestText.h"
#include "utils/TextNumbers.h"
#include "utils/gpuparticles/GpuParticles.h"

namespace vh {

namespace {

constexpr int kFailColour = 0xFF1B1B;

// The values of "<prefix>0", "<prefix>1"... up to the first index missing.
std::set<std::string> indexedValues(const APIPackage& p, const std::string& prefix) {
    std::set<std::string> values;
    // The first gap ends the reading: with 0, 1 and 3 present, only the values of 0 and 1 are
    // returned. A value sent twice is kept once, since callers only ask whether an id is in the
    // set.
    for (int i = 0;; ++i) {
        auto v = p.getParam(prefix + std::to_string(i));
        if (!v) break;
        values.insert(*v);
    }
    return values;
}

// A column of a row; none past its end.
std::optional<std::string> column(const APIPackage::Row& row, size_t c) {
    if (c >= row.size()) return std::nullopt;
    return std::string(row[c]);
}

using duelrows::text;

}  // namespace

void VHDuelEx::processRule(const APIPackage& p) {
    // A failing branch drops its package alone; the pump goes on.
    runGuarded([&] {
        const auto other = p.getParam("duelid");
        // Dropped only when both ids are known and differ. A package without an id, or one that
        // comes before this duel has its own id, still goes through.
        if (duelId && other && *other != *duelId) return;
        hideSendingCommand();
        replies.dispatch(p);
    });
}

// Each area of the duel gives the rows of the rules it handles, in its own
// file. The pump hands each package to its row; the rows run on this duel
// alone.
void VHDuelEx::registerRows() {
    seatRows();
    turnRows();
    cardRows();
    paymentRows();
    combatRows();
    lifeRows();
    selectorRows();
    statusRows();
}

void VHDuelEx::row(std::string_view rule, Form form, void (*run)(VHDuelEx&, const APIPackage&)) {
    // The stored callback keeps a bare pointer to this duel, so the table must not run it after
    // the duel is gone.
    replies.on(
        rule, [this, run](const APIPackage& p) { run(*this, p); }, form);
}

// ----- inline branches -----

bool VHDuelEx::ownsDuel(const APIPackage& p) const {
    // Stricter than the test in processRule: here a package without an id does not count as this
    // duel's.
    return duelId && p.getParam("duelid") == duelId;
}

// Sets the flags before the dialog opens. The tween completions of the layout code return at once
// when isCancelled is set, so moves still under way change nothing more.
void VHDuelEx::endOnDialog(const std::string& key) {
    isCancelled = true;
    isRunning = false;
    showDialogInfo(parentVorhast->getNlsString(key));
}

void VHDuelEx::replayAvatars(const APIPackage& p) {
    // A count from the server is bounded: a hand cannot hold more than a
    // deck deals, whatever number of rows name its seat (each card lays the
    // whole hand out again).
    std::array<int, 2> replayed{};
    for (int i = 0; i < p.getRowCnt(); ++i) {
        // The lambda holds its own copy of the row, and a short row gives none for the missing
        // columns instead of reading past its end.
        const auto col = [row = *p.getRow(i)](size_t c) { return column(row, c); };
        processInitPlayerPv(col(0), col(9));
        processSetPlayerPv(col(0), col(10), false);
        // Whatever is not seat 0, an unknown nick included, counts against the second slot, so the
        // index stays within the array.
        int& seatCards = replayed[getPlayerIdx(col(0).value_or("")) == 0 ? 0 : 1];
        // The upper limit is what the seat has left: with 2 places left, a count of 5 deals 2, and
        // a negative count deals none. The sum can therefore not pass the limit, which keeps the
        // upper bound of the clamp from falling below its lower one.
        const auto cards = std::clamp(textToIntTruncated(col(8).value_or("0")), 0,
                                      kMaxReplayedHandCards - seatCards);
        seatCards += cards;
        for (int c = 0; c < cards; ++c) {
            processNewCard(col(0), std::nullopt, std::nullopt, false, std::nullopt);
        }
    }
    fetchPlayingCards();
}

void VHDuelEx::replayBoard(const APIPackage& p) {
    for (int i = 0; i < p.getRowCnt(); ++i) {
        const auto col = [row = *p.getRow(i)](size_t c) { return column(row, c); };
        CardView card = processInvokeCard(col(0), col(2), col(1), false);
        if (card) {
            if (!isObserver) {
                // For a player, a rebuilt creature or object starts out as used unless its own
                // skill exempts it; powers are left alone.
                if ((card->isCriature() && !card->hasSkill("SKILL-C-NODIZZ")) ||
                    (card->isObject() && !card->hasSkill("SKILL-O-NODIZZ"))) {
                    card->setIsUsed(true);
                }
            }
            // The sign of column 12 picks the kind: "-1" makes the card petrified as well, "2"
            // leaves it merely frozen. Both flags must be set before showIsFreezed draws them.
            if (col(11) == "1") {
                card->isFreezed = true;
                if (textToIntTruncated(col(12).value_or("0")) < 0) card->isPetrified = true;
                card->showIsFreezed();
            }
        }
        // Asked for even when no card came out of the row, but only with an id that passes
        // isPlainToken.
        if (const auto id = col(1); id && isPlainToken(*id)) fetchCardInfo(id);
    }
    for (size_t seat = 0; seat < 2 && seat < nick.size(); ++seat) {
        // reorderPlayingCards clears this flag at its end, so it has to be set again for each
        // seat. With it the cards jump to their places instead of sliding there.
        reorderInmediate = true;
        reorderPlayingCards(nick[seat], nullptr, false, true, true);
    }
    initializedBaseData = true;
    setTimerRulesState(true);
    if (p.getRowCnt() > 0 && !isObserver && activePlayer == ownNick()) {
        // With the pane down this raises it, and an empty hand leaves it down.
        if (isPaneDown) commitPaneMove();
        recountPlayingUnits();
    }
    if (!isObserver && isMulliganActive()) bringMulligan();
}

void VHDuelEx::playerInformation(const APIPackage& p) {
    const auto who = p.getParam("nick");
    if (who && *who == ownNick()) {
        const auto active = p.getParam("default_vh_bag_deck_config_id");
        if (active) {
            auto button = childByName("decks_name@" + *active);
            auto check = childByName("checkDeck");
            if (button && check && parentVorhast) {
                // The mark sits five design units left of and above the deck's button.
                check->setPosition(button->x() - parentVorhast->scaleVNumber(5),
                                   button->y() - parentVorhast->scaleVNumber(5));
                check->setVisible(true);
            }
        }
        // Overwritten even when the answer names no deck, so an old choice does not linger.
        lastActiveDeck = active;
    } else if (isRunning) {
        updatePlayerBoard(who, p.getParam("active_board"));
        updatePlayerBackDeck(who, p.getParam("active_cardback"));
    }
}

void VHDuelEx::handFull(const APIPackage& p) {
    parentVorhast->playSound("fushOut");
    seatParticle(p.getParam("nick"), GpuParticles::GreenAuraConfig, GpuParticles::GreenAuraParticle,
                 2);
    if (!isObserver && p.getParam("nick") == ownNick()) launchTutorialStep("HAND_FULL");
}

void VHDuelEx::warning(const APIPackage& p) {
    const auto msg = text(p, "msg");
    if (msg == "ADV_DUEL_CANNOT_SPAWN_MORE_UNITS_OFTHIS_TYPE") {
        // Without a focus card the new layout has no completion to give the clicks back, so they
        // are turned on directly afterwards.
        if (!isObserver) reorderHandCards(ownNick(), nullptr);
        setAcceptClicks(true);
    }
    setEventText(parentVorhast->getNlsString("VHDuel." + msg), kFailColour);
}

void VHDuelEx::yellowCards(const APIPackage& p) {
    const auto who = p.getParam("nick");
    const int seat = getPlayerIdx(who.value_or(""));
    if (seat < 0) throw std::out_of_range("no seats yet");
    const auto s = static_cast<size_t>(seat);
    // The image and the text are checked apart, so one can be updated while the other has not been
    // made.
    if (s < yellowCardsImg.size()) show(yellowCardsImg[s], true);
    if (s < yellowCardsText.size() && yellowCardsText[s]) {
        yellowCardsText[s]->setVisible(true);
        yellowCardsText[s]->setText(text(p, "count"));
    }
    // Only a count of exactly "1" starts the step, so later cards do not bring it up again.
    if (who == ownNick() && p.getParam("count") == "1") launchTutorialStep("YELLOW_CARD");
}

void VHDuelEx::playerIsDeath(const APIPackage& p) {
    // The results are loaded only when the package names this duel, while the sounds and particles
    // below run either way.
    if (ownsDuel(p)) duelWait(4, guarded([](VHDuelEx& later) { later.loadDuelResults(); }));
    parentVorhast->playSound("whos1");
    parentVorhast->playSound("thunder");
    seatParticle(p.getParam("nick"), GpuParticles::DestroyConfig, GpuParticles::DestroyParticle,
                 2.5);
}

void VHDuelEx::turnBegins(const APIPackage& p, const std::optional<std::string>& who) {
    // A team turn names a team and is compared with nickTeam, but the active player set below is
    // still taken from nick. A name that matches neither first entry is treated as the upper
    // side's turn.
    const bool lower = p.rule() == "duel.evt.beginteamturn"
                           ? (!nickTeam.empty() && who == nickTeam[0])
                           : (!nick.empty() && who == nick[0]);
    if (nick.size() < 2) throw std::out_of_range("no seats yet");
    forgetUnresolvedAttack();
    // An attack answer the server never gave must not hold back the attacks
    // of every later turn.
    attackRequestsPending = 0;
    if (lower) {
        setActivePlayer(nick[0], p.getParam("turn_max_time"));
        if (!isObserver) {
            // The handle is offered only with cards in hand, as commitPaneMove refuses to raise
            // the pane for an empty one.
            const bool holdsCards = !playerHandCards.empty() && !playerHandCards[0].empty();
            show(btnPaneMove, holdsCards);
        }
    } else {
        setActivePlayer(nick[1], p.getParam("turn_max_time"));
        if (!isObserver) btnCloseSelectorsClicked();
    }
    if (btnDuelTimeLabel) btnDuelTimeLabel->setText(text(p, "total_duel_time") + "m");
}

void VHDuelEx::concededTurn(const APIPackage& p) {
    const int seat = getPlayerIdx(text(p, "nick"));
    if (seat < 0) throw std::out_of_range("no seats yet");
    show(btnConcedeTurn, seat == 0);
    show(btnConcedeTurnLabel, seat == 0);
    if (!concededTurnBack || !concededTurnText) return;
    addChild(concededTurnBack);
    addChild(concededTurnText);
    show(concededTurnBack, true);
    show(concededTurnText, true);
    const auto s = static_cast<size_t>(seat);
    if (s < deck.size() && deck[s]) {
        concededTurnBack->setY(deck[s]->y() + parentVorhast->scaleVNumber(10));
        // Centres the text on its back: with heights of 40 and 20 it starts 10 below the top edge.
        concededTurnText->setY(concededTurnBack->y() +
                               (concededTurnBack->height() - concededTurnText->height()) / 2);
    }
}

void VHDuelEx::opponentHandCardLeaves(const APIPackage& p) {
    const int seat = getPlayerIdx(text(p, "nick"));
    if (seat < 0) throw std::out_of_range("no seats yet");
    // A seat that has no hand list throws here as well, before anything is changed.
    auto& hand = playerHandCards.at(static_cast<size_t>(seat));
    if (hand.empty()) return;
    // The package is asked only for the nick, so the front card stands in for the one that left.
    // It is taken out of the hand before it flies, so a new layout of the hand no longer counts
    // it.
    CardView card = hand.front();
    hand.erase(hand.begin());
    if (!card) return;
    std::weak_ptr<VHCardInstanceEx> weak = card;
    duelTween(card, 1.5, easing::easeInOut)
        ->animate(TweenProp::X, parentVorhast->stageW + 20)
        .animate(TweenProp::Y, parentVorhast->stageH / 2 - card->height() / 2)
        .animate(TweenProp::Alpha, 0)
        .setDelay(0.4)
        .onComplete(guarded([weak](VHDuelEx& d) {
            if (auto c = weak.lock()) d.completeDestroyCard(c);
        }));
}

void VHDuelEx::unfreezeSeat(const APIPackage& p) {
    const int seat = getPlayerIdx(text(p, "nick"));
    if (seat < 0) throw std::out_of_range("no seats yet");
    const auto ids = indexedValues(p, "unfreeze.");
    for (const auto& card : seatCards(seat)) {
        // A card is thawed only if it is frozen and its id is listed; the rest of the seat keeps
        // its state.
        if (!card || !card->isFreezed || !card->objectId || !ids.contains(*card->objectId)) {
            continue;
        }
        card->isFreezed = card->isStuned = card->isPetrified = false;
        card->showIsFreezed();
    }
}

void VHDuelEx::activateSeat(const APIPackage& p) {
    const int seat = getPlayerIdx(text(p, "nick"));
    if (seat < 0) throw std::out_of_range("no seats yet");
    // The list works the other way round from unfreezeSeat: it names the cards that stay frozen.
    // With "7" listed, frozen cards 7 and 9 both become unused, but only 9 thaws. A frozen card
    // without an id thaws too.
    const auto stayFrozen = indexedValues(p, "freezed.");
    for (const auto& card : seatCards(seat)) {
        if (!card) continue;
        card->setIsUsed(false);
        if (card->isFreezed && !(card->objectId && stayFrozen.contains(*card->objectId))) {
            card->isFreezed = card->isStuned = card->isPetrified = false;
            card->showIsFreezed();
        }
    }
}

void VHDuelEx::activatePowerAnswer(const APIPackage& p) {
    // A refused power puts the hand back and returns the clicks, whatever the error was; only one
    // error is also explained in text.
    if (!p.rc()) {
        hideSelectors();
        reorderHandCards(ownNick(), nullptr);
        setAcceptClicks(true);
        if (p.getParam("error") == "ERROR_OBJECT_ALREADY_USED") {
            setEventText(parentVorhast->getNlsString("VHDuel.MSG_OBJECT_ALREADY_USED"),
                         kFailColour);
        }
        return;
    }
    hidePowerSelector();
    // The rest is about the counter of power still to be paid, so it is skipped while that counter
    // is not on screen.
    if (!selectPowersRequiredPValue || !selectPowersRequiredPValue->visible()) return;
    CardView power = getCardById(text(p, "id"));
    if (!power) return;
    if (power->hasSkill("SKILL-P-INFINITYPOWER")) {
        showPowerActivationDecrease("\u221E");
        selectPowersRequiredPValue->setText("0");
        return;
    }
    const auto paid = textToIntTruncated(power->getSkillValue("SKILL-P-POWER"));
    const auto left = textToIntTruncated(selectPowersRequiredPValue->text());
    showPowerActivationDecrease(std::to_string(paid));
    // Never falls below zero: 5 left and 2 paid gives 3, 1 left and 3 paid gives 0. The
    // subtraction is done in 64 bits so that extreme values cannot overflow.
    selectPowersRequiredPValue->setText(
        std::to_string(std::max<int64_t>(0, static_cast<int64_t>(left) - paid)));
}

void VHDuelEx::attackAnswer(const APIPackage& p) {
    // Comes before the result is looked at, so a refused attack is counted as answered too.
    attackRequestAnswered();
    if (p.rc()) return;
    const auto error = text(p, "error");
    if (error != "ERROR_OBJECT_ALREADY_SET" && error != "ERROR_OBJECT_ALREADY_USED") {
        setEventText(parentVorhast->getNlsString("VHDuel." + error), kFailColour);
    }
    // These two errors also end a running attack with all and swap its buttons back; after other
    // errors it goes on.
    if ((error == "MSG_ADVDUEL_VH_CANNOTATTACKFIRSTTURN" || error == "ERROR_WRONG_STATE") &&
        attackAllTime && attackAllTime->running()) {
        attackAllTime->stop();
        show(btnAttackWithAll, true);
        show(btnAttackWithAllCancel, false);
    }
}

void VHDuelEx::discardAnswer(const APIPackage& p) {
    if (!p.rc()) {
        unloadMulligan();
        return;
    }
    const auto named = p.getParam("ids");
    // An answer without ids ends here, before the pump is paused and before a round is counted.
    if (!named) return;
    setTimerRulesState(false);
    bool flying = false;
    std::stringstream ids(*named);
    for (std::string id; std::getline(ids, id, ',');) {
        CardView card = getCardById(id);
        if (!card) continue;
        flying = true;
        goodEffectBurst(*card);
        // A card without an owner, or with one that has no seat, flies to the deck of seat 0. If
        // that deck is missing too, the card only fades where it is.
        const int seat = card->ownerName ? getPlayerIdx(*card->ownerName) : 0;
        const auto s = static_cast<size_t>(std::max(seat, 0));
        auto target = s < realDeck.size() ? realDeck[s] : nullptr;
        std::weak_ptr<VHCardInstanceEx> weak = card;
        auto flight = duelTween(card, 0.8, easing::linear);
        flight->setDelay(0.8).animate(TweenProp::Alpha, 0);
        if (target) {
            flight->animate(TweenProp::X, target->x())
                .animate(TweenProp::Y, target->y())
                .animate(TweenProp::Width, target->width())
                .animate(TweenProp::Height, target->height());
        }
        flight->onComplete(guarded([weak](VHDuelEx& d) {
            if (auto c = weak.lock()) d.completeMulliganCard(c);
        }));
        // The flight is what resumes the pump.
        pumpHolds_.hold(flight);
        removeCardFromVectors(card);
        discountCard(0, ownNick(), true);
    }
    // No flight would resume the pump.
    if (!flying) setTimerRulesState(true);
    // Counts answers, not cards: with a molliganValue of 2, the first answer shows the controls
    // again and the second unloads them.
    ++molligansDone;
    if (molligansDone < molliganValue) {
        for (const auto& c : {txtMulliganReady, backMulliganReady, childByName("mulligan@11"),
                              childByName("mulligan@22")}) {
            show(c, true);
        }
    } else {
        unloadMulligan();
    }
}

}  // namespace vh
