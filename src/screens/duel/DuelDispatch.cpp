#include <algorithm>
#include <array>
#include <set>
#include <sstream>

#include "core/Vorhast.h"
#include "core/cardtypes/VHCardInstanceEx.h"
#include "platform/anim/AnimClock.h"
#include "platform/gputext/BitmapTextField.h"
#include "platform/runtime/Guarded.h"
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
    for (int i = 0;; ++i) {
        auto v = p.getParam(prefix + std::to_string(i));
        if (!v) break;
        values.insert(*v);
    }
    return values;
}

bool isDestroyingMagic(const std::optional<std::string>& code) {
    static constexpr std::array<std::string_view, 5> kDestroying = {
        "SKILL-O-CREATUREDESTR", "SKILL-O-OBJECTDESTR", "SKILL-O-POWERDESTR", "SKILL-O-RUNEDESTR",
        "SKILL-O-RECALL"};
    return code && std::find(kDestroying.begin(), kDestroying.end(), *code) != kDestroying.end();
}

// A column of a row; none past its end.
std::optional<std::string> column(const APIPackage::Row& row, size_t c) {
    if (c >= row.size()) return std::nullopt;
    return std::string(row[c]);
}

std::string text(const APIPackage& p, std::string_view key) {
    return p.getParam(key).value_or("");
}

}  // namespace

void VHDuelEx::processRule(const APIPackage& p) {
    // A failing branch drops its package alone; the pump goes on.
    runGuarded([&] {
        const auto other = p.getParam("duelid");
        if (duelId && other && *other != *duelId) return;
        hideSendingCommand();
        replies.dispatch(p);
    });
}

// Each area of the duel gives the rows of the rules it handles. The pump
// hands each package to its row; the rows run on this duel alone.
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
    replies.on(
        rule, [this, run](const APIPackage& p) { run(*this, p); }, form);
}

// The seats, the waiting room and its start.
void VHDuelEx::seatRows() {
    using P = const APIPackage&;
    row("duel.getduelinfo", Form::Any, [](VHDuelEx& d, P p) { d.processDuelInfo(p); });
    row("duel.getduelplayers", Form::Any, [](VHDuelEx& d, P p) { d.processDuelPlayers(p); });
    row("duel.advduel.getplayingavatars", Form::Any, [](VHDuelEx& d, P p) { d.replayAvatars(p); });
    row("duel.advduel.getplayingrunes", Form::Any, [](VHDuelEx& d, P p) { d.replayBoard(p); });
    row("duel.evt.playerjoined", Form::Any, [](VHDuelEx& d, P) {
        show(d.btnConcedeTurn, true);
        show(d.btnConcedeTurnLabel, true);
        d.fetchDuelPlayers();
    });
    row("duel.evt.playerunjoined", Form::Any, [](VHDuelEx& d, P) {
        for (const auto& c :
             {d.concededTurnBack, d.concededTurnText, d.btnConcedeTurn, d.btnConcedeTurnLabel}) {
            show(c, false);
        }
        d.fetchDuelPlayers();
    });
    row("duel.evt.playerstatechanged", Form::Pushed, [](VHDuelEx& d, P) { d.fetchDuelPlayers(); });
    row("duel.kick", Form::Any, [](VHDuelEx& d, P p) {
        if (p.rc()) {
            d.fetchDuelPlayers();
        } else {
            d.showKick(true);
        }
    });
    row("duel.advduel.start", Form::Answer, [](VHDuelEx& d, P p) {
        const auto error = p.getParam("error");
        if (p.rc() || error == "DUEL_ALREADY_STARTED") {
            d.isRunning = true;
            return;
        }
        for (const auto& c : {d.btnStart, d.btnStartLabel, d.btnKick, d.btnKickLabel})
            show(c, true);
        show(d.startingDuelLabel, false);
        if (error == "ADV_DUEL_ERROR_PLAYERS_NOT_READY" ||
            error == "ADV_DUEL_ERROR_NOT_ENOUGHT_TEAMS") {
            d.showDialogInfo(d.parentVorhast->getNlsString("VHDuel." + *error));
        } else {
            d.endOnDialog("MSG_CANCELLED");
        }
    });
    row("duel.isranked", Form::Any, [](VHDuelEx& d, P p) { d.setRankedState(p); });
    row("rune.getdeckconfigs", Form::Any, [](VHDuelEx& d, P p) {
        if (p.getRowCnt() > 1) d.buildDeckChooser(p);
    });
    row("player.getplayerinfo", Form::Any, [](VHDuelEx& d, P p) { d.playerInformation(p); });
    row("duel.evt.kick", Form::Any, [](VHDuelEx& d, P p) {
        if (p.getParam("kicked_nick") == d.ownNick()) {
            d.isCancelled = true;
            d.showDialogInfo(d.parentVorhast->getNlsString("MSG_DISMISSED_DUEL"));
        }
    });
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
        if (d.isObserver || p.getParam("nick") != d.ownNick()) d.unloadMulligan();
        d.turnBegins(p, p.getParam("nick"));
    });
    row("duel.evt.vorhast.updateturntime", Form::Any, [](VHDuelEx& d, P p) {
        d.currentTurnTime = textToIntTruncated(text(p, "time"));
        d.currentTurnTimeHalf = d.currentTurnTime / 2;
    });
    row("duel.evt.concededturn", Form::Any, [](VHDuelEx& d, P p) { d.concededTurn(p); });
    row("duel.advduel.endturn", Form::Answer, [](VHDuelEx& d, P p) {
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

// Cards: drawn, invoked, destroyed, changed and discarded.
void VHDuelEx::cardRows() {
    using P = const APIPackage&;
    row("duel.evt.shownewrune", Form::Any, [](VHDuelEx& d, P p) {
        const auto who = p.getParam("nick");
        CardView card = d.processNewCard(who, p.getParam("definition_code"), p.getParam("id"), true,
                                         p.getParam("ismulligan"));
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
    row("duel.advduel.getruneinfo", Form::Any,
        [](VHDuelEx& d, P p) { d.processRuneInjectRefresh(p); });
    row("duel.evt.freezerune", Form::Any, [](VHDuelEx& d, P p) {
        CardView card = d.getCardById(text(p, "id"));
        if (!card) return;
        card->isFreezed = true;
        if (p.hasParam("petrify")) card->isPetrified = true;
        if (p.hasParam("stun")) card->isStuned = true;
    });
    row("duel.evt.unfreezerune", Form::Any, [](VHDuelEx& d, P p) {
        d.duelWait(
            1, d.guarded([id = p.getParam("cardid")](VHDuelEx& later) { later.unfreezeCard(id); }));
    });
    row("duel.evt.unfreezerunes", Form::Any, [](VHDuelEx& d, P p) { d.unfreezeSeat(p); });
    row("duel.evt.activaterunes", Form::Any, [](VHDuelEx& d, P p) { d.activateSeat(p); });
    row("duel.advduel.invokerune", Form::Answer, [](VHDuelEx& d, P p) {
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

// The powers paid for.
void VHDuelEx::paymentRows() {
    using P = const APIPackage&;
    row("duel.evt.discountpoweruse", Form::Any,
        [](VHDuelEx& d, P p) { d.processDiscountPowerUse(p); });
    row("duel.advduel.activatepower", Form::Any,
        [](VHDuelEx& d, P p) { d.activatePowerAnswer(p); });
}

// Attacks, defences, their results and the magic between.
void VHDuelEx::combatRows() {
    using P = const APIPackage&;
    row("duel.evt.vorhast.attack", Form::Any, [](VHDuelEx& d, P p) { d.processAttack(p); });
    row("duel.evt.vorhast.defense", Form::Any, [](VHDuelEx& d, P p) {
        if (p.hasParam("iscritical")) d.isLastDefenseCritical = true;
    });
    row("duel.evt.vorhast.combatresult", Form::Any,
        [](VHDuelEx& d, P p) { d.processCombatResult(p); });
    row("duel.evt.effectavoided", Form::Any, [](VHDuelEx& d, P p) { d.processEffectAvoided(p); });
    row("duel.advduel.vorhast.attack", Form::Answer, [](VHDuelEx& d, P p) { d.attackAnswer(p); });
    row("duel.evt.magicevent", Form::Any, [](VHDuelEx& d, P p) {
        // The ball's completion resumes the pump whether it paused or not.
        if (isDestroyingMagic(p.getParam("magiccode"))) d.setTimerRulesState(false);
        d.processMagicEvent(p);
    });
}

// Life points and deaths.
void VHDuelEx::lifeRows() {
    using P = const APIPackage&;
    row("duel.evt.maxpv", Form::Pushed,
        [](VHDuelEx& d, P p) { d.processInitPlayerPv(p.getParam("nick"), p.getParam("pv")); });
    row("duel.evt.setpv", Form::Pushed, [](VHDuelEx& d, P p) {
        auto who = p.getParam("nick");
        auto pv = p.getParam("pv");
        if (!p.hasParam("delay")) {
            d.processSetPlayerPv(who, pv, true);
        } else {
            d.duelWait(2, d.guarded([who, pv](VHDuelEx& later) {
                later.processSetPlayerPv(who, pv, true);
            }));
        }
    });
    row("duel.evt.playerisdeath", Form::Any, [](VHDuelEx& d, P p) { d.playerIsDeath(p); });
}

// Selectors.
void VHDuelEx::selectorRows() {
    using P = const APIPackage&;
    row("duel.advduel.activateselector", Form::Any,
        [](VHDuelEx& d, P p) { d.processActivatedSelector(p); });
    row("duel.evt.selectorrefresh", Form::Any,
        [](VHDuelEx& d, P) { d.sendDuelRequest("duel.advduel.getselectors", d.idParam()); });
    row("duel.advduel.getselectors", Form::Any,
        [](VHDuelEx& d, P p) { d.processSelectorRefresh(p); });
    row("duel.evt.selectorremoved", Form::Any,
        [](VHDuelEx& d, P p) { d.processRemovedSelector(p); });
}

// The connection's health, the ends of a duel and warnings.
void VHDuelEx::statusRows() {
    using P = const APIPackage&;
    row("duel.ping", Form::Any, [](VHDuelEx& d, P p) {
        if (p.rc()) {
            d.pingErrors = 0;
        } else if (++d.pingErrors > 3 && d.isRunning) {
            d.loadDuelResults();
        }
    });
    row("duel.evt.end.dead", Form::Any, [](VHDuelEx& d, P p) {
        if (d.ownsDuel(p))
            d.duelWait(3.5, d.guarded([](VHDuelEx& later) { later.loadDuelResults(); }));
    });
    row("duel.evt.end.surrender", Form::Any, [](VHDuelEx& d, P) { d.loadDuelResults(); });
    row("duel.evt.end.usertimedout", Form::Any, [](VHDuelEx& d, P) { d.loadDuelResults(); });
    row("duel.evt.duelcanceled", Form::Any, [](VHDuelEx& d, P p) {
        if (d.ownsDuel(p)) d.endOnDialog(d.isSiege ? "MSG_CANCELLED_SIEGE" : "MSG_CANCELLED");
    });
    row("duel.evt.advduel.siegeundeefended", Form::Any, [](VHDuelEx& d, P p) {
        if (d.ownsDuel(p)) d.endOnDialog("MSG_SIEGEUNDEFENDED");
    });
    row("duel.evt.showwarnmessage", Form::Any, [](VHDuelEx& d, P p) { d.warning(p); });
    row("duel.evt.setyellowcards", Form::Pushed, [](VHDuelEx& d, P p) { d.yellowCards(p); });
}

// ----- inline branches -----

bool VHDuelEx::ownsDuel(const APIPackage& p) const {
    return duelId && p.getParam("duelid") == duelId;
}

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
        const auto col = [row = *p.getRow(i)](size_t c) { return column(row, c); };
        processInitPlayerPv(col(0), col(9));
        processSetPlayerPv(col(0), col(10), false);
        int& seatCards = replayed[getPlayerIdx(col(0).value_or("")) == 0 ? 0 : 1];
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
                if ((card->isCriature() && !card->hasSkill("SKILL-C-NODIZZ")) ||
                    (card->isObject() && !card->hasSkill("SKILL-O-NODIZZ"))) {
                    card->setIsUsed(true);
                }
            }
            if (col(11) == "1") {
                card->isFreezed = true;
                if (textToIntTruncated(col(12).value_or("0")) < 0) card->isPetrified = true;
                card->showIsFreezed();
            }
        }
        if (const auto id = col(1); id && isPlainToken(*id)) fetchCardInfo(id);
    }
    for (size_t seat = 0; seat < 2 && seat < nick.size(); ++seat) {
        reorderInmediate = true;
        reorderPlayingCards(nick[seat], nullptr, false, true, true);
    }
    initializedBaseData = true;
    setTimerRulesState(true);
    if (p.getRowCnt() > 0 && !isObserver && activePlayer == ownNick()) {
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
                check->setPosition(button->x() - parentVorhast->scaleVNumber(5),
                                   button->y() - parentVorhast->scaleVNumber(5));
                check->setVisible(true);
            }
        }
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
    if (s < yellowCardsImg.size()) show(yellowCardsImg[s], true);
    if (s < yellowCardsText.size() && yellowCardsText[s]) {
        yellowCardsText[s]->setVisible(true);
        yellowCardsText[s]->setText(text(p, "count"));
    }
    if (who == ownNick() && p.getParam("count") == "1") launchTutorialStep("YELLOW_CARD");
}

void VHDuelEx::playerIsDeath(const APIPackage& p) {
    if (ownsDuel(p)) duelWait(4, guarded([](VHDuelEx& later) { later.loadDuelResults(); }));
    parentVorhast->playSound("whos1");
    parentVorhast->playSound("thunder");
    seatParticle(p.getParam("nick"), GpuParticles::DestroyConfig, GpuParticles::DestroyParticle,
                 2.5);
}

void VHDuelEx::turnBegins(const APIPackage& p, const std::optional<std::string>& who) {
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
        concededTurnText->setY(concededTurnBack->y() +
                               (concededTurnBack->height() - concededTurnText->height()) / 2);
    }
}

void VHDuelEx::opponentHandCardLeaves(const APIPackage& p) {
    const int seat = getPlayerIdx(text(p, "nick"));
    if (seat < 0) throw std::out_of_range("no seats yet");
    auto& hand = playerHandCards.at(static_cast<size_t>(seat));
    if (hand.empty()) return;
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
    selectPowersRequiredPValue->setText(
        std::to_string(std::max<int64_t>(0, static_cast<int64_t>(left) - paid)));
}

void VHDuelEx::attackAnswer(const APIPackage& p) {
    attackRequestAnswered();
    if (p.rc()) return;
    const auto error = text(p, "error");
    if (error != "ERROR_OBJECT_ALREADY_SET" && error != "ERROR_OBJECT_ALREADY_USED") {
        setEventText(parentVorhast->getNlsString("VHDuel." + error), kFailColour);
    }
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
    if (!named) return;
    setTimerRulesState(false);
    bool flying = false;
    std::stringstream ids(*named);
    for (std::string id; std::getline(ids, id, ',');) {
        CardView card = getCardById(id);
        if (!card) continue;
        flying = true;
        goodEffectBurst(*card);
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
