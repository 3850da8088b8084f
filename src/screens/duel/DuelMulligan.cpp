// The mulligan of the first own turns: marking hand cards for the deck and
// sending them back for new ones.

#include <cmath>

#include "core/Vorhast.h"
#include "core/cardtypes/VHCardInstanceEx.h"
#include "platform/anim/AnimClock.h"
#include "platform/gputext/BitmapTextField.h"
#include "screens/duel/VHDuelEx.h"

namespace vh {

namespace {

// Takes controls held as plain display objects: the cast gives null for a null pointer or a
// control that is no text field, and such a control is left as it is.
void setText(const std::shared_ptr<DisplayObject>& control, const std::string& text) {
    if (auto field = std::dynamic_pointer_cast<BitmapTextField>(control)) field->setText(text);
}

void centreOn(DisplayObject& o, float x, float y) {
    o.setPosition(x - o.width() / 2, y - o.height() / 2);
}

}  // namespace

// The ready label doubles as the state of the mulligan. showMulliganControls sets it and
// unloadMulligan clears it, while hideMulligan leaves it set, so a mulligan whose discard awaits
// its answer is hidden but still active.
bool VHDuelEx::isMulliganActive() const {
    return txtMulliganReady != nullptr;
}

bool VHDuelEx::isMulliganVisible() const {
    return txtMulliganReady && txtMulliganReady->visible();
}

void VHDuelEx::showMulliganControls() {
    if (!parentVorhast || isObserver) return;
    // Once the flag is up nothing new is built, and a set that is still there is taken down on the
    // same call.
    if (stopShowingMulligan) {
        if (isMulliganActive()) unloadMulligan();
        return;
    }
    // Controls hidden while a discard is answered are the same set, not a
    // reason to build a second one.
    if (isMulliganVisible() || isMulliganActive()) return;
    Vorhast& app = *parentVorhast;
    const auto s = [&app](float design) { return app.scaleVNumber(design); };
    // The strip of 90 design units at the left is left out of the centring: at scale 1 on a stage
    // 490 wide the middle is 90 + 400 / 2 = 290.
    const float boardMiddle = s(90) + (app.stageW - s(90)) / 2;
    auto back = embedded("backDisabledR", "mulligan@11", 200, 50);
    back->setTouchable(false);
    back->setPosition(boardMiddle - back->width() / 2, app.stageH / 2 + s(5));
    auto title = label("mulligan@22", 200, 20, 11, 0xFFFFFF,
                       "- " + app.getNlsString("SELECT_CARDS_TO_DISCARD") + " -");
    title->setPosition(boardMiddle - title->width() / 2, back->y() + s(2));
    // Stays invisible and serves as the anchor: the ready label is centred on it and the touch
    // area on the label, so it has to be placed before both.
    btnMulliganReady = content("ext/btn_conquest.png", "btnMulliganReady", 20, 20);
    btnMulliganReady->setVisible(false);
    btnMulliganReady->setTouchable(false);
    centreOn(*btnMulliganReady, boardMiddle, title->y() + title->height() + s(14));
    backMulliganReady = content("ext/backbutton_red.png", "backMulliganReady", 80, 25, true);
    auto ready = label("txtMulliganReady", 80, 18, 13, 0xFFFFFF, app.getNlsString("M_READY"));
    centreOn(*ready, btnMulliganReady->x() + btnMulliganReady->width() / 2,
             btnMulliganReady->y() + btnMulliganReady->height() / 2);
    centreOn(*backMulliganReady, ready->x() + ready->width() / 2, ready->y() + ready->height() / 2);
    txtMulliganReady = ready;
    // The label lies over its touch area and lets taps through to it.
    addChild(txtMulliganReady);
    wire(backMulliganReady, &VHDuelEx::backMulliganReadyClicked);
    btnMark4Discard = content("ext/btn_conquest.png", "btnMark4Discard", 20, 20);
    btnMark4Discard->setTouchable(false);
    backMark4Discard = content("ext/backbutton_purple.png", "backMark4Discard", 95, 25, true);
    txtMark4Discard = label("txtMark4Discard", 95, 18, 13, 0xFFFFFF, app.getNlsString("M_DISCARD"));
    wire(backMark4Discard, &VHDuelEx::markForDiscard);
    // These three wait hidden until repositionMark4Discard puts them at a card.
    for (const auto& c : {btnMark4Discard, backMark4Discard, txtMark4Discard}) show(c, false);
}

void VHDuelEx::bringMulligan() {
    // The order of the list matters: background and title come first, and each label comes after
    // its own touch area, so that it ends up above it. Names that find no child give null and are
    // passed over.
    for (const auto& c : {childByName("mulligan@11"), childByName("mulligan@22"), btnMulliganReady,
                          backMulliganReady, txtMulliganReady, btnMark4Discard, backMark4Discard,
                          txtMark4Discard}) {
        if (c) addChild(c);
    }
}

// The point given is the centre of the label; the touch area is centred 7 design units higher.
// Outside a mulligan the controls are null and the call does nothing.
void VHDuelEx::repositionMark4Discard(float x, float y) {
    if (!parentVorhast || !btnMark4Discard || !txtMark4Discard || !backMark4Discard) return;
    centreOn(*btnMark4Discard, x, y);
    centreOn(*txtMark4Discard, x, y);
    centreOn(*backMark4Discard, x, y - parentVorhast->scaleVNumber(7));
    show(txtMark4Discard, true);
    show(backMark4Discard, true);
    addChild(backMark4Discard);
    addChild(btnMark4Discard);
    addChild(txtMark4Discard);
}

void VHDuelEx::markForDiscard() {
    if (!parentVorhast) return;
    parentVorhast->playSound("btnLPressed");
    if (!lastCardOnMulligan) return;
    // Toggles the mark. The label names what the next tap would do, so a card just marked shows
    // M_NODISCARD. The mark stays on the card itself, where the ready button collects it.
    const bool marked = !lastCardOnMulligan->isSelected;
    lastCardOnMulligan->setIsSelectedCross(marked);
    setText(txtMark4Discard, parentVorhast->getNlsString(marked ? "M_NODISCARD" : "M_DISCARD"));
}

// Ends the choice in one of two ways. With no card marked nothing is sent and the controls are
// destroyed; with marked cards the request goes out and the controls are only hidden, which keeps
// the mulligan active.
void VHDuelEx::backMulliganReadyClicked() {
    if (!parentVorhast) return;
    for (const auto& c : {btnMulliganReady, txtMulliganReady, backMulliganReady}) show(c, false);
    parentVorhast->playSound("btnLPressed");
    std::string ids;
    if (!playerHandCards.empty()) {
        for (const auto& card : playerHandCards[0]) {
            if (card && card->isSelected && card->objectId) {
                // Each id is followed by a comma, the last one too: marked cards 12 and 15 give
                // "12,15,". An empty list therefore means that no card was marked.
                ids += withoutRequestSeparators(*card->objectId) + ",";
            }
        }
    }
    if (ids.empty()) {
        unloadMulligan();
        return;
    }
    parentVorhast->playSound("fushOut");
    sendDuelRequest("duel.advduel.discardcards", idParam() + "runeids=" + ids + "&");
    hideMulligan();
}

void VHDuelEx::hideMulligan() {
    for (const auto& c :
         {btnMulliganReady, txtMulliganReady, backMulliganReady, btnMark4Discard, txtMark4Discard,
          backMark4Discard, childByName("mulligan@11"), childByName("mulligan@22")}) {
        show(c, false);
    }
}

// The burst shares the card's centre and is 2.5 times its size: a card of 40 by 60 gets one of 100
// by 150.
void VHDuelEx::goodEffectBurst(const DisplayObject& card) {
    if (!parentVorhast) return;
    burst("effectGoodEffect", card.x() + card.width() / 2, card.y() + card.height() / 2,
          card.width() * 2.5f, card.height() * 2.5f, 1, 1.2, easing::easeOut, false,
          &VHDuelEx::completeEffectRemoveWithFade);
}

void VHDuelEx::unloadMulligan() {
    // A second call, or one outside a mulligan, returns here, so callers such as
    // invokeCardWithPower need not ask first.
    if (!isMulliganActive() || !btnMulliganReady) return;
    // The list holds addresses of the members, not copies of the pointers, so that each member is
    // also set to null. That is what makes isMulliganActive false again.
    for (auto* field : {&btnMulliganReady, &txtMulliganReady, &backMulliganReady, &btnMark4Discard,
                        &txtMark4Discard, &backMark4Discard}) {
        if (*field) (*field)->removeFromParent(true);
        *field = nullptr;
    }
    for (const char* name : {"mulligan@11", "mulligan@22"}) {
        if (auto c = childByName(name)) c->removeFromParent(true);
    }
    lastCardOnMulligan = nullptr;
    if (playerHandCards.empty()) return;
    // Cards that stay in the hand must not keep their cross, since isSelected would count them as
    // discards in a later mulligan.
    for (const auto& card : playerHandCards[0]) {
        if (card && card->isSelected) card->setIsSelectedCross(false);
    }
}

}  // namespace vh
