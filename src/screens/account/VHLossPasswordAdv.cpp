/*
 * Builds the form that takes an address and a choice of two mails, sends the matching request and
 * handles its reply. The two options behave as radio buttons: a tap swaps both flags and places
 * the boxes again. A reply with a true rc sets infoSent or codeSent, and dialogClosed reads these
 * flags to decide whether the recovery ends or the login opens the code dialog.
 */
#include "screens/account/VHLossPasswordAdv.h"

#include "core/Vorhast.h"
#include "locale/VHLocale.h"
#include "screens/account/AccountParts.h"
#include "screens/account/VHLogin.h"
#include "screens/common/ScreenParts.h"
#include "utils/RequestText.h"

namespace vh {

namespace {
constexpr float kOptionX = 34;
constexpr float kCodeOptionY = 154;
// The first row spans 154 to 184, which leaves a gap of 4 units above this one.
constexpr float kInfoOptionY = 188;
// The labels start 6 units right of the box, at 34 + 30 + 6 = 70, and with their width of 230 end
// at 300.
constexpr float kOptionSize = 30;
// The labels end inside the box's inner frame.
constexpr float kOptionLabelW = 230;
}  // namespace

void VHLossPasswordAdv::startLoad() {
    if (!parentVorhast) return;
    Vorhast& app = *parentVorhast;
    buildFrame();
    parts::label(app, *this, app.mediumCenterFormat, app.getNlsString("MSG_LOSTPASS"),
                 {.name = "explanation",
                  .x = 20,
                  .y = 32,
                  .width = 280,
                  .height = 78,
                  .color = 0x141b2b,
                  .fit = true});
    pjPass_ = account::addInput(app, *this, "pjPass", "backTextBlack", 40, 114, 240, 28, false);
    pjPass_->setTextColor(0xf1e6c8);
    pjPass_->setInputText(defaultMail);
    // Both options in one size, the one the longer needs.
    const std::string code = app.getNlsString("LOSTPASS_GETCODE");
    const std::string info = app.getNlsString("LOSTPASS_GETMAIL");
    TextFormat format = parts::fitFormat(app, app.mediumFormat, code, kOptionLabelW, kOptionSize);
    const TextFormat forInfo =
        parts::fitFormat(app, app.mediumFormat, info, kOptionLabelW, kOptionSize);
    // The smaller of the two fitted sizes wins: with 14 for the code text and 12 for the other,
    // both labels get 12.
    if (forInfo.size < format.size) format = forInfo;
    addOptionLabel(format, "codeOptionLabel", code, kCodeOptionY);
    addOptionLabel(format, "infoOptionLabel", info, kInfoOptionY);
    // The flags still have their initial values here, with the login information ticked. The
    // simulated tap below flips them and places the boxes a second time.
    placeOptions();
    // Opened as if the reset code were tapped, its sound included.
    muteSoundsButtonClicked();
}

// Centres the text in its row: a text 18 high in the row at 154 moves down by (30 - 18) / 2 = 6,
// to 160 before scaling.
void VHLossPasswordAdv::addOptionLabel(const TextFormat& format, const char* name,
                                       const std::string& text, float optionY) {
    Vorhast& app = *parentVorhast;
    auto label = parts::label(app, *this, format, text,
                              {.name = name,
                               .x = kOptionX + kOptionSize + 6,
                               .y = optionY,
                               .width = kOptionLabelW,
                               .height = kOptionSize,
                               .color = 0x141b2b,
                               .fit = true});
    // One line or two, the text stands level with its check box.
    label->setY(app.scaleVNumber(optionY + (kOptionSize - label->textHeight()) / 2));
}

void VHLossPasswordAdv::placeOptions() {
    Vorhast& app = *parentVorhast;
    parts::placeCheckBox(app, *this, muteSoundsButton_, isSoundChecked, "muteSoundsButton",
                         kOptionX, kCodeOptionY, kOptionSize);
    parts::placeCheckBox(app, *this, muteMusicButton_, isMusicChecked, "muteMusicButton", kOptionX,
                         kInfoOptionY, kOptionSize);
    // Both buttons are null until their first placement, so the listeners can only be added after
    // it.
    muteSoundsButton_->addListener(
        EventType::Click, self<VHLossPasswordAdv>(),
        [](VHLossPasswordAdv& d, Event&) { d.muteSoundsButtonClicked(); });
    muteMusicButton_->addListener(EventType::Click, self<VHLossPasswordAdv>(),
                                  [](VHLossPasswordAdv& d, Event&) { d.muteMusicButtonClicked(); });
}

// isSoundChecked stands for the reset code and isMusicChecked for the login information, here and
// in submitReady.
void VHLossPasswordAdv::muteSoundsButtonClicked() {
    if (!parentVorhast) return;
    parentVorhast->playSound("btnLPressed");
    // A tap on the ticked option plays its sound and changes nothing, so one option stays ticked.
    if (isSoundChecked) return;
    isSoundChecked = true;
    isMusicChecked = false;
    placeOptions();
}

void VHLossPasswordAdv::muteMusicButtonClicked() {
    if (!parentVorhast) return;
    parentVorhast->playSound("btnLPressed");
    if (isMusicChecked) return;
    isMusicChecked = true;
    isSoundChecked = false;
    placeOptions();
}

// Holds back only an empty field; the form of the address is not checked here.
bool VHLossPasswordAdv::maySubmit() {
    return !pjPass_->inputText().empty();
}

void VHLossPasswordAdv::submitReady() {
    Vorhast& app = *parentVorhast;
    const std::string params = "email=" + withoutRequestSeparators(pjPass_->inputText()) +
                               "&locale=" + VHLocale::currentLanguage;
    // Both replies go to recoveryAnswered; the flag passed by the lambda tells it which request
    // was answered.
    if (isSoundChecked) {
        showDialogWait(app.getNlsString("MSG_SENDING_CODE_TOMAIL"), false);
        app.ask("user.generateresetcode", params, self<VHLossPasswordAdv>(),
                [](VHLossPasswordAdv& s, const APIPackage& p) { s.recoveryAnswered(p, true); });
        awaitAnswer("user.generateresetcode");
    } else {
        showDialogWait(app.getNlsString("MSG_SENDING_INFO_TOMAIL"), false);
        app.ask("user.sendpasswordtoemail", params, self<VHLossPasswordAdv>(),
                [](VHLossPasswordAdv& s, const APIPackage& p) { s.recoveryAnswered(p, false); });
        awaitAnswer("user.sendpasswordtoemail");
    }
    // The form stays hidden while the request runs. recoveryAnswered shows it again after an
    // error, with the typed address still in the field.
    setVisible(false);
}

void VHLossPasswordAdv::recoveryAnswered(const APIPackage& package, bool code) {
    if (!parentVorhast) return;
    Vorhast& app = *parentVorhast;
    answerArrived();
    closeDialogWait();
    if (!package.rc()) {
        showError(package);
        setVisible(true);
        return;
    }
    if (code) {
        codeSent = true;
        // Kept for the code dialog, which has no address field of its own and sends this one with
        // the new password.
        defaultMail = pjPass_->inputText();
        showDialogInfo(app.getNlsString("MSG_LOSTPASS_CODE_SENT"));
    } else {
        infoSent = true;
        showDialogInfo(app.getNlsString("MSG_LOSTPASS_SENT"));
    }
}

void VHLossPasswordAdv::dialogClosed() {
    RecoveryDialog::dialogClosed();
    // After an error message neither flag is set, so only the base class part runs and the form
    // stays open.
    if (infoSent) {
        endRecovery(1);
    } else if (codeSent) {
        // Keeps this object alive until unLoad has returned, even if the login lets go of the
        // dialog in between.
        auto keep = self<VHLossPasswordAdv>();
        auto login = parentVHLogin.lock();
        if (login) login->requestLoadPassWithCode();
        // Out of the overlay now: it ends here, so it keeps nothing of the
        // login and hears nothing more.
        unLoad();
    }
}

}  // namespace vh
