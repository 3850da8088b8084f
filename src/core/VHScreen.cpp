#include "core/VHScreen.h"

#include "core/DialogOpening.h"
#include "core/Vorhast.h"

namespace vh {

void VHScreen::dataReceived(const APIPackage& package) {
    (void)package;
}

void VHScreen::unLoad() {
    try {
        removeChildren();
    } catch (...) {
    }
    isUnloaded = true;
    parentVorhast = nullptr;
}

void VHScreen::dialogClosed() {
    if (showBacks && backDisableDialog) removeChild(backDisableDialog);
}

void VHScreen::dialogOptionClosed(bool confirmed) {
    (void)confirmed;
    if (backDisableDialogOption) {
        removeChild(backDisableDialogOption);
        backDisableDialogOption->setVisible(false);
    }
}

void VHScreen::showDialogInfo(const std::optional<std::string>& text) {
    if (!parentVorhast) return;
    Vorhast& app = *parentVorhast;
    app.playSound("popUp");
    dialogs::replaceOpen(app, dialogs::Kind::Info);
    if (showBacks) {
        if (!backDisableDialog) {
            backDisableDialog = dialogs::makeDimmer(app, app.kit().picture("backDisabled"),
                                                    "backDisableDialog", width(), false);
        }
        addChild(backDisableDialog);
    }
    dialogs::open(app, dialogs::Kind::Info, text, self(), nullptr);
}

void VHScreen::showDialogOption(const std::string& question) {
    if (!parentVorhast) return;
    Vorhast& app = *parentVorhast;
    app.playSound("popUp");
    dialogs::replaceOpen(app, dialogs::Kind::Option);
    if (!backDisableDialogOption) {
        backDisableDialogOption = dialogs::makeDimmer(app, app.kit().picture("backDisabled"),
                                                      "backDisableDialogOption", width(), true);
    } else {
        backDisableDialogOption->setVisible(true);
    }
    addChild(backDisableDialogOption);
    dialogs::open(app, dialogs::Kind::Option, question, self(), nullptr);
}

void VHScreen::showDialogWait(const std::string& text, bool dim) {
    if (!parentVorhast) return;
    Vorhast& app = *parentVorhast;
    app.playSound("popUp");
    dialogs::replaceOpen(app, dialogs::Kind::Wait);
    if (dim) {
        if (!backDisableDialogWait) {
            backDisableDialogWait = dialogs::makeDimmer(app, app.kit().picture("backDisabled"),
                                                        "backDisableDialogWait", width(), false);
        }
        addChild(backDisableDialogWait);
    }
    dialogs::open(app, dialogs::Kind::Wait, text, self(), nullptr);
}

void VHScreen::closeDialogWait() {
    if (parentVorhast) parentVorhast->unloadScreen("VHDialogWait");
    if (backDisableDialogWait) removeChild(backDisableDialogWait);
}

void VHScreen::closeDialogOption() {
    if (parentVorhast) parentVorhast->unloadScreen("VHDialogOption");
}

void VHScreen::tutorialSkipped() {
    if (parentVorhast) parentVorhast->unloadScreen("VHTutorialMsg");
}

}  // namespace vh
