/*
 * Keeps the duel's status displays and top menu up to date and reacts to the messages that end or
 * interrupt a duel. The status line is written through one method, which the sending notice also
 * uses, while the unit counters are recounted from the player's cards. The menu methods fade two
 * opposite sets of controls, and the options window holds back packets while it is open. Two
 * further methods restack controls on the board, and the message table at the end leads to the
 * results, a closing dialog or a warning.
 */
#include "core/Vorhast.h"
#include "core/cardtypes/VHCardInstanceEx.h"
#include "platform/anim/AnimClock.h"
#include "platform/gputext/BitmapTextField.h"
#include "screens/common/Openers.h"
#include "screens/duel/VHDuelEx.h"

namespace vh {

namespace {

// Also acts as a signal: setEventText plays the failure sound when it is given exactly this
// colour.
constexpr int kFailColour = 0xFF1B1B;
constexpr int kSendingColour = 0xE032B5;
constexpr double kMenuFadeSeconds = 0.5;

}  // namespace

// ----- status line -----

void VHDuelEx::setEventText(const std::string& text, int colour) {
    if (!parentVorhast) return;
    if (colour == kFailColour) parentVorhast->playSound("failEvent");
    auto line = std::dynamic_pointer_cast<BitmapTextField>(eventsLabel);
    if (!line) return;
    // Zero and above is an RGB colour and -1 means white. Another negative value leaves the line
    // in the colour it had.
    if (colour >= 0) {
        line->setColor(static_cast<uint32_t>(colour));
    } else if (colour == -1) {
        line->setColor(0xFFFFFF);
    }
    line->setText(text);
}

void VHDuelEx::showSendingCommand() {
    if (!parentVorhast || !imgSendCommandIns) return;
    imgSendCommandIns->setVisible(true);
    // The picture starts transparent although it counts as visible. hideSendingCommand goes by the
    // visible flag, not by alpha.
    imgSendCommandIns->setAlpha(0);
    setEventText(parentVorhast->getNlsString("SENDING_ORDERS") + "...", kSendingColour);
}

void VHDuelEx::hideSendingCommand() {
    // Without a notice showing, nothing is touched, so a status text written by someone else is
    // not wiped.
    if (!imgSendCommandIns || !imgSendCommandIns->visible()) return;
    imgSendCommandIns->setVisible(false);
    setEventText("", -1);
}

void VHDuelEx::setAcceptClicks(bool on) {
    // While the tutorial holds the gate, clicks stay refused even when on is true. The end-turn
    // button below follows on alone, and only during the player's own turn.
    acceptClicks2 = on && !tutorialHoldsGate();
    if (!isMyTurn() || !btnEndTurn) return;
    if (btnEndTurn->visible() != on) {
        btnEndTurn->setVisible(on);
        if (btnEndTurnLabel) btnEndTurnLabel->setVisible(on);
    }
}

void VHDuelEx::recountPlayingUnits() {
    // Counts from zero each time, so the totals cannot drift from the cards. The three tests are
    // independent, which means a card that answers to two kinds counts in both.
    lastPowerCnt = lastCriatureCnt = lastObjectCnt = 0;
    if (!playerCards.empty()) {
        for (const auto& card : playerCards[0]) {
            if (!card) continue;
            if (card->isPower()) ++lastPowerCnt;
            if (card->isCriature()) ++lastCriatureCnt;
            if (card->isObject()) ++lastObjectCnt;
        }
    }
    // Writes the count against its limit, so 2 units with a limit of 5 read "2/5". A control that
    // is missing or is not a text field is skipped.
    const auto write = [](const std::shared_ptr<DisplayObject>& c, int count, int max) {
        if (auto f = std::dynamic_pointer_cast<BitmapTextField>(c)) {
            f->setText(std::to_string(count) + "/" + std::to_string(max));
        }
    };
    write(txtPowerCnt, lastPowerCnt, maxPowers);
    write(txtCriatureCnt, lastCriatureCnt, maxCriatures);
    write(txtObjectCnt, lastObjectCnt, maxObjects);
}

// ----- top menu -----

void VHDuelEx::setMenuVisibilty(bool showMenu) {
    isMenuVisible = showMenu;
    // Touch switches at once while the fade takes half a second, so the buttons on their way out
    // stop reacting before they disappear.
    if (btnMenu) btnMenu->setTouchable(!showMenu);
    for (const auto& c : {btnExit, btnPreferences, btnHidde}) {
        if (c) c->setTouchable(showMenu);
    }
    const float target = showMenu ? 1 : 0;
    for (const auto& c : {btnExit, btnExitLabel, btnPreferences, btnPreferencesLabel, timeIcon,
                          timeIconLabel, btnHidde, btnHiddeLabel, backMenu}) {
        // A tournament's Exit stays out of reach of the folded menu's
        // waiting room; once the menu moves it fades like the others.
        if (c) duelTween(c, kMenuFadeSeconds, easing::easeInOut)->animate(TweenProp::Alpha, target);
    }
    if (btnMenu) {
        // The menu button runs opposite to the rest: it fades out as the menu opens and back in as
        // it folds.
        duelTween(btnMenu, kMenuFadeSeconds, easing::easeInOut)
            ->animate(TweenProp::Alpha, 1 - target);
    }
    if (btnMenuLabel) btnMenuLabel->setVisible(false);
    if (showMenu && btnHiddeLabel) btnHiddeLabel->setVisible(true);
}

void VHDuelEx::btnMenuClicked() {
    if (!parentVorhast) return;
    parentVorhast->playSound("btnLPressed");
    // A menu button that has faded out completely no longer opens the menu.
    if (btnMenu && btnMenu->alpha() > 0) setMenuVisibilty(true);
}

void VHDuelEx::btnHiddeClicked() {
    if (!parentVorhast) return;
    parentVorhast->playSound("btnLPressed");
    setMenuVisibilty(false);
}

void VHDuelEx::btnPreferencesClicked() {
    // One sub-window at a time: a second press does nothing while the flag is set.
    if (!parentVorhast || subWindowOpenned) return;
    Vorhast& app = *parentVorhast;
    if (!app.screenFactory().hasClassic("VHConfig")) return;
    app.playSound("btnLPressed");
    subWindowOpenned = true;
    // Stretched from 10 by 10 to the whole stage, so it lies over the board beneath the options
    // window, which is opened after it.
    auto cover = embedded("backDisabled", "backDisable", 10, 10);
    cover->setPosition(0, 0);
    cover->setWidth(app.stageW);
    cover->setHeight(app.stageH);
    // The options window tells the duel when it closes; until then no
    // packet is applied under it.
    openConfig(app, *this, [this] { subWindowClosed(); });
    pausePumpWhileShown(cover);
}

void VHDuelEx::bringUpCardPane() {
    // Moves a control to the last child index, which draws it in front. Controls whose parent is
    // not the duel are skipped, since the index only applies to its own children. Each call lands
    // above the one before, so the order is the backing, the hand cards, then the pane button.
    const auto top = [this](const std::shared_ptr<DisplayObject>& c) {
        if (c && c->parent().get() == this) setChildIndex(c.get(), numChildren() - 1);
    };
    top(backCardsIns);
    if (!playerHandCards.empty()) {
        for (const auto& card : playerHandCards[0]) top(card);
    }
    top(btnPaneMove);
}

void VHDuelEx::bringUpTopControls() {
    // List order is stacking order, so btnLupa ends up in front of the others.
    for (const auto& c : {backMenu, btnMenu, btnMenuLabel, btnHidde, btnHiddeLabel, btnEndTurn,
                          btnEndTurnLabel, btnPreferences, btnPreferencesLabel, timeIcon,
                          timeIconLabel, btnExit, btnExitLabel, btnLupa}) {
        if (c && c->parent().get() == this) setChildIndex(c.get(), numChildren() - 1);
    }
}

// The connection's health, the ends of a duel and warnings.
void VHDuelEx::statusRows() {
    using P = const APIPackage&;
    row("duel.ping", Form::Any, [](VHDuelEx& d, P p) {
        if (p.rc()) {
            // Only failures in a row count, as one good reply resets them. Three are tolerated and
            // the fourth loads the results, provided the duel is still running.
            d.pingErrors = 0;
        } else if (++d.pingErrors > 3 && d.isRunning) {
            d.loadDuelResults();
        }
    });
    row("duel.evt.end.dead", Form::Any, [](VHDuelEx& d, P p) {
        // The results wait 3.5 seconds, and only for a message that ownsDuel accepts. The
        // surrender and time-out rows below load them at once.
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

}  // namespace vh
