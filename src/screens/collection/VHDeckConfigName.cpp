/*
 * Runs a small dialog that takes a name and sends one request to copy a saved deck under it. A
 * submit checks the typed name, hides the submit button, sends the request and starts a reply
 * wait; then either the answer or the end of that wait takes the dialog out of its waiting state.
 * The waiting flag decides which of the two counts, since both handlers return at once while it is
 * down. Closing ends in unLoad, and the deck manager's callback is taken out of its field before
 * it is called, so it hears one result.
 */
#include "screens/collection/VHDeckConfigName.h"

#include <utility>

#include "core/ReplyWait.h"
#include "core/Vorhast.h"
#include "platform/classic/InputField.h"
#include "platform/text/Utf8.h"
#include "screens/common/ScreenParts.h"
#include "utils/RequestText.h"

namespace vh {

namespace {

constexpr float kBoxW = 250;
constexpr float kBoxH = 150;
constexpr float kFieldW = 170;
constexpr float kFieldH = 26;
constexpr float kFieldY = 55;
constexpr float kButtonsY = 100;
// Each button's centre lies this far from the box's middle.
constexpr float kButtonOffset = 40;
constexpr float kSubmitSize = 45;
constexpr float kCancelSize = 43;

}  // namespace

namespace deck {

std::string deckNameToSend(std::string_view typed) {
    return withoutRequestSeparators(typed);
}

std::optional<std::string> deckNameProblem(std::string_view typed) {
    // The cleaned text is judged, the same one that btnSubmitClicked sends: a name made up only of
    // removed characters comes out empty and is refused as too short. With the limit of 13,
    // thirteen letters pass and fourteen do not.
    const std::string name = deckNameToSend(typed);
    if (name.empty()) return "MSG_NAME_DECK_TOO_SHORT";
    // Letters, as the player counts them: "ü" is one, not two bytes.
    if (utf8::length(name) > kMaxDeckNameLetters) return "MSG_NAME_DECK_TOO_LONG";
    return std::nullopt;
}

}  // namespace deck

VHDeckConfigName::~VHDeckConfigName() = default;

void VHDeckConfigName::startAnim() {
    if (!parentVorhast) return;
    parentVorhast->playSound("popUp");
    setName("VHDeckConfigName");
    build();
}

void VHDeckConfigName::build() {
    Vorhast& app = *parentVorhast;
    auto me = self<VHDeckConfigName>();
    parts::dialogFrame(app, *this,
                       {.width = kBoxW,
                        .height = kBoxH,
                        .titleKey = "NEW_DECK",
                        // Hung as every dialog's plate, clear of the caption.
                        .closeCross = false});
    titleBack = childByName("titleBack");
    titleLabel = childByName("titleLabel");
    parts::label(app, *this, app.normalCenterFormat, app.getNlsString("DECK_NAME"),
                 {.name = "txtDeckName", .x = 0, .y = 25, .width = kBoxW, .color = 0x000000});
    // The field is 2 units larger on each side than its text area: x is (250 - 170) / 2 - 2 = 38
    // and the width 174, so an inset of 2 leaves the text from 40 to 210.
    deckName = parts::inputField(app, *this, app.normalFormat,
                                 {.name = "deckName",
                                  .x = (kBoxW - kFieldW) / 2 - 2,
                                  .y = kFieldY - 2,
                                  .width = kFieldW + 4,
                                  .height = kFieldH + 4,
                                  .inset = 2});
    // The two buttons differ in size but share a centre line: submit is centred at x 165 and y 100
    // + 22.5 = 122.5, cancel at x 85 and y 101 + 21.5 = 122.5.
    btnSubmit = app.placeButton(*this, "btnSubmitImgNormal", "btnSubmitImgMo",
                                {.name = "btnSubmit",
                                 .x = kBoxW / 2 + kButtonOffset - kSubmitSize / 2,
                                 .y = kButtonsY,
                                 .width = kSubmitSize,
                                 .height = kSubmitSize});
    parts::onClick(*btnSubmit, me, [](VHDeckConfigName& d) { d.btnSubmitClicked(); });
    btnCancel = app.placeButton(*this, "btnCancelImgNormal", "btnCancelImgMo",
                                {.name = "btnCancel",
                                 .x = kBoxW / 2 - kButtonOffset - kCancelSize / 2,
                                 .y = kButtonsY + 1,
                                 .width = kCancelSize,
                                 .height = kCancelSize});
    parts::onClick(*btnCancel, me, [](VHDeckConfigName& d) { d.btnCancelClicked(); });
}

void VHDeckConfigName::setDeckNameToCopy(const std::string& id) {
    DeckNameToCopy = id;
}

std::string VHDeckConfigName::typedName() const {
    return deckName ? deckName->inputText() : std::string();
}

void VHDeckConfigName::typeName(const std::string& name) {
    if (deckName) deckName->setInputText(name);
}

// Lowering the flag also destroys the reply timer, so an answer that came in time is not followed
// by answerLate.
void VHDeckConfigName::waiting(bool wait) {
    waiting_ = wait;
    if (btnSubmit) btnSubmit->setVisible(!wait);
    if (!wait) wait_.reset();
}

void VHDeckConfigName::btnSubmitClicked() {
    if (!parentVorhast || isUnloaded || waiting_) return;
    Vorhast& app = *parentVorhast;
    const std::string typed = typedName();
    if (auto problem = deck::deckNameProblem(typed)) {
        showDialogInfo(app.getNlsString(*problem));
        return;
    }
    // The id came from the server and goes back into the request.
    if (!DeckNameToCopy || !isPlainToken(*DeckNameToCopy)) return;
    // The flag goes up before the request leaves, because answered drops whatever arrives while it
    // is down. It also turns away a second submit.
    waiting(true);
    app.ask("rune.copydeckconfig",
            "newname=" + deck::deckNameToSend(typed) + "&fromname=" + *DeckNameToCopy,
            self<VHDeckConfigName>(), &VHDeckConfigName::answered);
    wait_ = replyWait(app.timers(), self<VHDeckConfigName>(), &VHDeckConfigName::answerLate);
}

void VHDeckConfigName::answered(const APIPackage& p) {
    if (!waiting_ || !parentVorhast) return;
    waiting(false);
    if (p.rc()) {
        close(true);
        return;
    }
    // The name and the dialog stay, so the player only changes the name.
    const auto error = p.getParam("error");
    showDialogInfo(error ? std::optional(parentVorhast->getNlsString(*error)) : std::nullopt);
}

void VHDeckConfigName::answerLate() {
    if (!waiting_ || !parentVorhast) return;
    parentVorhast->markStale("rune.copydeckconfig", weak_from_this());
    waiting(false);
    // Nothing lowers this again: a cancel after a later, refused try still reports a possible
    // change, because the first copy may have been made.
    unanswered_ = true;
    showDialogInfo(parentVorhast->getNlsString("MSG_CONNECTION_ERROR_LONG"));
}

void VHDeckConfigName::btnCancelClicked() {
    if (!parentVorhast || isUnloaded) return;
    parentVorhast->playSound("btnLPressed");
    // A copy already asked for, answered or given up, may be made all the
    // same: the deck manager then reads its list again, which the server
    // answers after the copy.
    close(waiting_ || unanswered_);
}

void VHDeckConfigName::close(bool changed) {
    if (!parentVorhast || isUnloaded) return;
    auto keep = self();
    // Emptying the field first means the unLoad below finds no callback and does not report false
    // after this result. The local pointer keeps the dialog alive should the callback let go of
    // it.
    if (auto told = std::exchange(parentDeck, nullptr)) told(changed);
    unLoad();
}

void VHDeckConfigName::unLoad() {
    if (isUnloaded) return;
    auto keep = self();
    // Closed another way, it still lets the deck manager lift its dimmer;
    // a deck manager gone with it hears nothing.
    if (auto told = std::exchange(parentDeck, nullptr)) told(false);
    wait_.reset();
    deckName.reset();
    btnSubmit.reset();
    btnCancel.reset();
    titleBack.reset();
    titleLabel.reset();
    if (parentVorhast) parentVorhast->unloadScreen("VHDeckConfigName");
    removeChildren();
    VHScreen::unLoad();
}

}  // namespace vh
