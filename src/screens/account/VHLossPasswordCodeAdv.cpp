/*
 * Builds three input rows, checks the code and the twice-typed password locally and sends them
 * with the address that VHLossPasswordAdv left in defaultMail. A reply with a true rc sets
 * passwordSetted, after which dialogClosed unloads the dialog and puts the address and new
 * password into the login form. Without that flag, dialogClosed does no more than the base class
 * does.
 */
#include "screens/account/VHLossPasswordCodeAdv.h"

#include <algorithm>

#include "core/Vorhast.h"
#include "locale/VHLocale.h"
#include "screens/account/AccountParts.h"
#include "screens/account/VHLogin.h"
#include "screens/account/VHLossPasswordAdv.h"
#include "screens/common/ScreenParts.h"
#include "utils/RequestText.h"

namespace vh {

namespace {
constexpr size_t kCodeLength = 6;
// Compared with std::string::size, which counts bytes and not letters.
constexpr size_t kShortestPassword = 4;
}  // namespace

void VHLossPasswordCodeAdv::startLoad() {
    if (!parentVorhast) return;
    Vorhast& app = *parentVorhast;
    buildFrame();
    parts::label(app, *this, app.mediumCenterFormat, app.getNlsString("MSG_PUTCODEANDPASS"),
                 {.name = "explanation",
                  .x = 20,
                  .y = 32,
                  .width = 280,
                  .height = 38,
                  .color = 0x141b2b,
                  .fit = true});
    struct Row {
        const char* caption;
        const char* name;
        bool masked;
    };
    const Row rows[] = {{"MSG_CODE_RCV", "pjPass", false},
                        {"MSG_NEWPASS1", "newPass1", true},
                        {"MSG_NEWPASS2", "newPass2", true}};
    // Runs parallel to rows: entry i receives the field built from row i. A new row needs an entry
    // in both arrays and a higher loop bound.
    std::shared_ptr<InputField>* fields[] = {&pjPass_, &newPass1_, &newPass2_};
    // Each row takes 14 for the caption, 28 for the field and 6 of gap, 48 in all. The captions
    // stand at 72, 120 and 168, and the last field ends at 210.
    float y = 72;
    for (int i = 0; i < 3; ++i) {
        parts::label(app, *this, app.veryLittleFormat, app.getNlsString(rows[i].caption),
                     {.name = std::string(rows[i].name) + "Caption",
                      .x = 60,
                      .y = y,
                      .width = 200,
                      .height = 14,
                      .color = 0x141b2b,
                      .fit = true});
        *fields[i] = account::addInput(app, *this, rows[i].name, "backTextBlack", 60, y + 14, 200,
                                       28, rows[i].masked);
        (*fields[i])->setTextColor(0xf1e6c8);
        y += 48;
    }
}

void VHLossPasswordCodeAdv::submitReady() {
    Vorhast& app = *parentVorhast;
    std::string code = pjPass_->inputText();
    // Blanks are dropped before the length check, so "12 34 56" counts as six characters and
    // passes. The field then shows the code as checked.
    code.erase(std::remove(code.begin(), code.end(), ' '), code.end());
    pjPass_->setInputText(code);
    const std::string& pass1 = newPass1_->inputText();
    const std::string& pass2 = newPass2_->inputText();
    // Holds the message key of the first check that fails. Equality is tested before length: "abc"
    // with "abd" is reported as different, "abc" typed twice as short.
    const char* refusal = nullptr;
    if (code.empty()) {
        refusal = "MSG_ENTER_CODE_SENT";
    } else if (code.size() != kCodeLength) {
        refusal = "MSG_CODE_MUST_BE_6";
    } else if (pass1.empty()) {
        refusal = "MSG_ENTER_NEW_PASSWORD";
    } else if (pass2.empty()) {
        refusal = "MSG_ENTER_NEW_PASSWORD2";
    } else if (pass1 != pass2) {
        refusal = "MSG_PASS_IS_DIFFERENT";
    } else if (pass1.size() < kShortestPassword) {
        refusal = "MSG_PASS_IS_SHORT";
    }
    // Nothing has been sent at this point, and the fields keep their text for the next try.
    if (refusal) {
        showDialogInfo(app.getNlsString(refusal));
        return;
    }
    showDialogWait(app.getNlsString("MSG_RESETTING_WITH_CODE"), true);
    app.ask("user.resetpasswithcode",
            "newpass=" + withoutRequestSeparators(pass1) +
                "&code=" + withoutRequestSeparators(code) +
                "&email=" + withoutRequestSeparators(VHLossPasswordAdv::defaultMail.get()) +
                "&locale=" + VHLocale::currentLanguage,
            self<VHLossPasswordCodeAdv>(), &VHLossPasswordCodeAdv::resetAnswered);
    awaitAnswer("user.resetpasswithcode");
}

void VHLossPasswordCodeAdv::resetAnswered(const APIPackage& package) {
    if (!parentVorhast) return;
    Vorhast& app = *parentVorhast;
    answerArrived();
    closeDialogWait();
    // passwordSetted stays false after an error, so closing the message does not carry the dialog
    // on to the login.
    if (!package.rc()) {
        showError(package);
        return;
    }
    passwordSetted = true;
    showDialogInfo(app.getNlsString("MSG_PASS_RESETTED_SUCCESFULLY"));
}

void VHLossPasswordCodeAdv::dialogClosed() {
    RecoveryDialog::dialogClosed();
    if (!passwordSetted || !parentVorhast) return;
    // newPass1_ is still read after unloadScreen and requestPassClosed, so the dialog must outlive
    // both calls.
    auto keep = self<VHLossPasswordCodeAdv>();
    auto login = parentVHLogin.lock();
    parentVorhast->unloadScreen("VHLossPasswordCodeAdv");
    if (login) {
        login->requestPassClosed(0);
        // Filled after requestPassClosed, so that these values are the last ones written to the
        // form here.
        login->passWord->setInputText(newPass1_->inputText());
        login->userName->setInputText(VHLossPasswordAdv::defaultMail);
    }
    unLoad();
}

}  // namespace vh
