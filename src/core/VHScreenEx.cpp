#include "core/VHScreenEx.h"

#include "core/DialogOpening.h"
#include "core/VHScreen.h"
#include "core/Vorhast.h"

namespace vh {

namespace {

// A GPU dimming layer is made for one dialog and thrown away with it.
void dropDimmer(Container& screen, std::shared_ptr<DisplayObject>& layer) {
    if (!layer) return;
    screen.removeChild(layer, true);
    layer.reset();
}

}  // namespace

void VHScreenEx::dataReceived(const APIPackage& package) {
    (void)package;
}

void VHScreenEx::unLoad() {
    isUnloaded = true;
    parentVorhast = nullptr;
    try {
        removeChildren(true);
    } catch (...) {
    }
    backDisableDialog.reset();
    backDisableDialogOption.reset();
    backDisableDialogWait.reset();
}

void VHScreenEx::dialogClosed() {
    dropDimmer(*this, backDisableDialog);
}

void VHScreenEx::dialogOptionClosed(bool confirmed) {
    (void)confirmed;
    dropDimmer(*this, backDisableDialogOption);
}

void VHScreenEx::showDialogInfo(const std::optional<std::string>& text) {
    if (!parentVorhast) return;
    Vorhast& app = *parentVorhast;
    app.playSound("popUp");
    dialogs::replaceOpen(app, dialogs::Kind::Info);
    if (!backDisableDialog) {
        backDisableDialog = dialogs::makeDimmer(app, app.kit().gpuImage("backDisabled"),
                                                "backDisableDialog", width(), false);
    }
    addChild(backDisableDialog);
    dialogs::open(app, dialogs::Kind::Info, text, nullptr, self());
}

void VHScreenEx::showDialogOption(const std::string& question) {
    if (!parentVorhast) return;
    Vorhast& app = *parentVorhast;
    app.playSound("popUp");
    dialogs::replaceOpen(app, dialogs::Kind::Option);
    if (!backDisableDialogOption) {
        backDisableDialogOption = dialogs::makeDimmer(app, app.kit().gpuImage("backDisabled"),
                                                      "backDisableDialogOption", width(), true);
    }
    addChild(backDisableDialogOption);
    dialogs::open(app, dialogs::Kind::Option, question, nullptr, self());
}

void VHScreenEx::showDialogWait(const std::string& text, bool dim) {
    if (!parentVorhast) return;
    Vorhast& app = *parentVorhast;
    app.playSound("popUp");
    dialogs::replaceOpen(app, dialogs::Kind::Wait);
    if (dim) {
        if (!backDisableDialogWait) {
            backDisableDialogWait = dialogs::makeDimmer(app, app.kit().gpuImage("backDisabled"),
                                                        "backDisableDialogWait", width(), false);
        }
        addChild(backDisableDialogWait);
    }
    dialogs::open(app, dialogs::Kind::Wait, text, nullptr, self());
}

void VHScreenEx::closeDialogWait() {
    if (parentVorhast) parentVorhast->unloadScreen("VHDialogWait");
    dropDimmer(*this, backDisableDialogWait);
}

void VHScreenEx::tutorialSkipped() {
    if (parentVorhast) parentVorhast->unloadScreen("VHTutorialMsg");
}

bool VHScreenEx::isTutorialScreenVisible() {
    if (!parentVorhast) return false;
    auto t = parentVorhast->getPreviousVHScreen("VHTutorialMsg");
    return t && t->visible();
}

}  // namespace vh
