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
    undimFor(dialogs::Kind::Info);
}

void VHScreen::dialogOptionClosed(bool confirmed) {
    (void)confirmed;
    undimFor(dialogs::Kind::Option);
}

void VHScreen::undimFor(dialogs::Kind kind) {
    // The layers stay with the screen for its next dialog.
    switch (kind) {
        case dialogs::Kind::Info:
            if (showBacks && backDisableDialog) removeChild(backDisableDialog);
            break;
        case dialogs::Kind::Option:
            if (backDisableDialogOption) {
                removeChild(backDisableDialogOption);
                backDisableDialogOption->setVisible(false);
            }
            break;
        case dialogs::Kind::Wait:
            if (backDisableDialogWait) removeChild(backDisableDialogWait);
            break;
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
    if (parentVorhast) dialogs::takeAway(*parentVorhast, dialogs::Kind::Wait);
    undimFor(dialogs::Kind::Wait);
}

void VHScreen::closeDialogOption() {
    if (parentVorhast) dialogs::takeAway(*parentVorhast, dialogs::Kind::Option);
}

void VHScreen::tutorialSkipped() {
    if (parentVorhast) parentVorhast->unloadScreen("VHTutorialMsg");
}

}  // namespace vh
