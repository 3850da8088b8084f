/*
 * Shows the question for a new address, has the password typed again and sends the creation
 * request once it equals the one given to setPass. The owner calls setUser after startLoad,
 * because the question goes into a text field created there. A reply, a connection error or the
 * wait timer ends the attempt; after a failure the dialog stays open for another try. Success
 * reports 1 to the login and cancelling reports 0, and both unload the dialog.
 */
#include "screens/account/VHNewUser.h"

#include "core/ReplyWait.h"
#include "core/Vorhast.h"
#include "core/kit/ClassicScreenKit.h"
#include "locale/VHLocale.h"
#include "platform/text/HtmlText.h"
#include "screens/account/AccountParts.h"
#include "screens/account/VHLogin.h"
#include "screens/common/ScreenParts.h"
#include "utils/RequestText.h"

namespace vh {

void VHNewUser::startLoad() {
    if (!parentVorhast) return;
    Vorhast& app = *parentVorhast;
    account::buildDialogBox(app, *this, "NEW_USER");

    // The question is the one text of the table with markup: a text field
    // that reads its HTML subset.
    auto* kit = dynamic_cast<ClassicScreenKit*>(&app.kit());
    // The cast gives null when the app runs with another kind of kit; the field then gets a font
    // set of its own.
    description_ =
        std::make_shared<TextField>(kit ? kit->fonts() : std::make_shared<TrueTypeFonts>());
    description_->setName("DescriptionHeader");
    TextFormat format = app.mediumCenterFormat;
    format.bold = false;
    description_->setDefaultTextFormat(format);
    description_->setTextColor(0x141b2b);
    description_->setMultiline(true);
    description_->setWordWrap(true);
    description_->setSelectable(false);
    description_->setTouchable(false);
    description_->setBoxSize(270, 110);
    app.scaleLabel(*description_);
    // In unscaled units the box reaches from 36 to 146, just above the caption at 150.
    description_->setPosition(app.scaleVNumber(25), app.scaleVNumber(36));
    addChild(description_);

    parts::label(app, *this, app.mediumCenterFormat, "- " + app.getNlsString("CONFIRM_PASS") + " -",
                 {.name = "retypePassLabel",
                  .x = 40,
                  .y = 150,
                  .width = 240,
                  .height = 20,
                  .color = 0x141b2b,
                  .fit = true});
    pjPass_ = account::addInput(app, *this, "pjPass", "backTextBlack", 60, 174, 200, 26, true);
    pjPass_->setTextColor(0xf1e6c8);
    pjPass_->addListener(kFocusIn, self<VHNewUser>(), [](VHNewUser& d, Event&) {
        if (d.parentVorhast) d.parentVorhast->formatTextIn(*d.pjPass_);
    });
    pjPass_->addListener(kFocusOut, self<VHNewUser>(), [](VHNewUser& d, Event&) {
        if (d.parentVorhast) d.parentVorhast->formatTextOut(*d.pjPass_);
    });

    auto ok = app.placeButton(*this, "btnSubmitImgNormal", "btnSubmitImgMo",
                              {.name = "btnSubmit", .x = 175, .y = 220, .width = 45, .height = 45});
    auto cancel =
        app.placeButton(*this, "btnCancelImgNormal", "btnCancelImgMo",
                        {.name = "btnCancel", .x = 100, .y = 220, .width = 45, .height = 45});
    auto closeButton =
        app.placeButton(*this, "btnCloseImgNormal", "btnCloseImgMo",
                        {.name = "btnClose", .x = 290, .y = -5, .width = 35, .height = 35});
    ok->addListener(EventType::Click, self<VHNewUser>(),
                    [](VHNewUser& d, Event&) { d.btnSubmitClicked(); });
    // Cancel and the corner button share one handler, and both count as cancelled for the login.
    for (const auto& b : {cancel, closeButton}) {
        b->addListener(EventType::Click, self<VHNewUser>(), [](VHNewUser& d, Event&) {
            if (d.parentVorhast) d.parentVorhast->playSound("btnLPressed");
            d.close();
        });
    }
}

void VHNewUser::setUser(const std::string& email) {
    // Stored as typed, even without an app. Escaping applies to the displayed question only; the
    // request filters the address separately.
    userName = email;
    if (!parentVorhast) return;
    // The address is typed text: escaped, so it cannot add markup of its own
    // to the question.
    description_->setHtmlText(VHLocale::replaceOnce(
        parentVorhast->getNlsString("MSG_ABOUTO_CREATE_USER"), "%1", escapeHtml(email)));
}

// Until this is called passName is unset and btnSubmitClicked refuses each try. An empty string
// counts as set.
void VHNewUser::setPass(const std::string& password) {
    passName = password;
}

void VHNewUser::btnSubmitClicked() {
    if (!parentVorhast) return;
    Vorhast& app = *parentVorhast;
    // The unset case is tested first, since passName must hold a value before it is dereferenced.
    // The comparison is exact, including case and blanks.
    if (!passName || pjPass_->inputText() != *passName) {
        showDialogInfo(app.getNlsString("MSG_PASS_NOTMATCH"));
        return;
    }
    app.playSound("btnPressed");
    showDialogWait(app.getNlsString("MSG_CREATING_USER"), true);
    // After a failure or a silent server the next try opens a connection of
    // its own.
    if (!app.connectedPrimary()) app.connectPrimary();
    // The address serves as both nick and email, so both parameters carry the same filtered text.
    const std::string email = withoutRequestSeparators(userName.value_or(""));
    app.ask("createuser",
            "nick=" + email + "&pass=" + withoutRequestSeparators(*passName) + "&email=" + email +
                "&locale=" + VHLocale::currentLanguage +
                "&platform=" + account::platformWord(app.flags()),
            self<VHNewUser>(), &VHNewUser::createAnswered);
    // A new try replaces the timer of the previous one, so each request gets its full wait.
    answerWait_ = replyWait(app.timers(), self<VHNewUser>(), &VHNewUser::answerLate);
}

void VHNewUser::answerLate() {
    if (!parentVorhast) return;
    // The silent connection is dropped first; the rest is handled like a reported connection
    // error, which closes the wait box and leaves the form usable.
    parts::dropSilentServer(*parentVorhast, weak_from_this(), "createuser");
    notifyConnectionError();
}

void VHNewUser::createAnswered(const APIPackage& package) {
    if (!parentVorhast) return;
    // Stops the timer before anything else, so answerLate cannot follow a reply that has arrived.
    answerWait_.reset();
    closeDialogWait();
    if (!package.rc()) {
        showDialogInfo(account::errorText(*parentVorhast, package.getParam("error")));
        return;
    }
    // Unloading can release the other references to this dialog, while the code below still uses
    // it.
    auto keep = self<VHNewUser>();
    auto login = parentVHLogin.lock();
    parentVHLogin.reset();
    if (auto app = parentVorhast) app->unloadScreen("VHNewUser");
    unLoad();
    // The login hears of the success after this dialog is unloaded, whereas close reports first
    // and unloads afterwards.
    if (login) login->newUserClosed(1);
}

void VHNewUser::notifyConnectionError() {
    if (!parentVorhast) return;
    answerWait_.reset();
    // The wait box would otherwise stay up with nothing left to close it.
    closeDialogWait();
    showDialogInfo(parentVorhast->getNlsString("MSG_CONNECTION_ERROR_LONG"));
}

void VHNewUser::close() {
    if (!parentVorhast) return;
    auto keep = self<VHNewUser>();
    auto login = parentVHLogin.lock();
    if (login) login->newUserClosed(0);
    parentVHLogin.reset();
    // Read again here because newUserClosed has run since the check at the top and may have
    // changed it.
    if (auto app = parentVorhast) app->unloadScreen("VHNewUser");
    unLoad();
}

void VHNewUser::unLoad() {
    // createAnswered and close call unloadScreen and then unLoad; if the dialog is already
    // unloaded by then, the second call ends here.
    if (isUnloaded) return;
    answerWait_.reset();
    parentVHLogin.reset();
    removeChildren();
    VHScreen::unLoad();
}

}  // namespace vh
