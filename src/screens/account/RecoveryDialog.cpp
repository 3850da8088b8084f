/*
 * Carries a recovery dialog from Submit to its answer. A click first makes sure of the server map,
 * then of the primary connection, and then calls submitReady(), which the derived dialog supplies.
 * awaitAnswer() starts a timed wait that answerArrived() ends; if it runs out, the failure is
 * shown and the dialog stays open for another try.
 */
#include "screens/account/RecoveryDialog.h"

#include "core/ReplyWait.h"
#include "core/Vorhast.h"
#include "screens/account/AccountParts.h"
#include "screens/account/VHLogin.h"
#include "screens/common/ScreenParts.h"

namespace vh {

void RecoveryDialog::buildFrame() {
    Vorhast& app = *parentVorhast;
    account::buildDialogBox(app, *this, "LOST_PASSWORD");
    auto close =
        app.placeButton(*this, "btnCloseImgNormal", "btnCloseImgMo",
                        {.name = "btnClose", .x = 290, .y = -5, .width = 35, .height = 35});
    auto submit =
        app.placeButton(*this, "btnSubmitImgNormal", "btnSubmitImgMo",
                        {.name = "btnSubmit", .x = 137.5f, .y = 226, .width = 45, .height = 45});
    close->addListener(EventType::Click, self<RecoveryDialog>(),
                       [](RecoveryDialog& d, Event&) { d.endRecovery(0); });
    submit->addListener(EventType::Click, self<RecoveryDialog>(),
                        [](RecoveryDialog& d, Event&) { d.btnSubmitClicked(); });
}

void RecoveryDialog::btnSubmitClicked() {
    if (!parentVorhast || waitingForMap_ || !maySubmit()) return;
    Vorhast& app = *parentVorhast;
    if (app.isServerMapInitialized()) {
        afterMap();
        return;
    }
    // Set before the fetch starts, because serverMapFetched() ignores an answer while this is
    // false, even one that came during the call.
    waitingForMap_ = true;
    app.getServerMap(self());
}

void RecoveryDialog::serverMapFetched(bool known) {
    if (!parentVorhast || !waitingForMap_) return;
    waitingForMap_ = false;
    if (!known) {
        showDialogInfo(parentVorhast->getNlsString("MSG_CONNECTION_ERROR_LONG"));
        return;
    }
    afterMap();
}

void RecoveryDialog::afterMap() {
    Vorhast& app = *parentVorhast;
    if (!app.connectedPrimary()) app.connectPrimary();
    submitReady();
}

void RecoveryDialog::awaitAnswer(std::string rule) {
    if (!parentVorhast) return;
    awaitedRule_ = std::move(rule);
    // Assigning the new timer destroys the one of an earlier request, so a single wait runs at a
    // time.
    answerWait_ =
        replyWait(parentVorhast->timers(), self<RecoveryDialog>(), &RecoveryDialog::answerLate);
}

void RecoveryDialog::answerArrived() {
    answerWait_.reset();
}

void RecoveryDialog::answerLate() {
    if (!parentVorhast) return;
    parts::dropSilentServer(*parentVorhast, weak_from_this(), awaitedRule_);
    notifyConnectionError();
}

void RecoveryDialog::notifyConnectionError() {
    if (!parentVorhast) return;
    answerWait_.reset();
    closeDialogWait();
    setVisible(true);
    showDialogInfo(parentVorhast->getNlsString("MSG_CONNECTION_ERROR_LONG"));
}

void RecoveryDialog::showError(const APIPackage& package) {
    showDialogInfo(account::errorText(*parentVorhast, package.getParam("error")));
}

void RecoveryDialog::endRecovery(int result) {
    if (!parentVorhast) return;
    // Keeps the dialog alive to the end of this method, since the calls below may release other
    // references to it.
    auto keep = self<RecoveryDialog>();
    auto login = parentVHLogin.lock();
    // Cleared before the login is told, so ending the recovery again from within that call would
    // not report a second result.
    parentVHLogin.reset();
    if (login) login->requestPassClosed(result);
    if (auto app = parentVorhast) app->unloadScreen(displayName_);
    unLoad();
}

void RecoveryDialog::unLoad() {
    // endRecovery() calls this directly after unloadScreen(), which may have unloaded the dialog
    // already; a repeated call then stops here.
    if (isUnloaded) return;
    answerWait_.reset();
    parentVHLogin.reset();
    removeChildren();
    VHScreen::unLoad();
}

}  // namespace vh
