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
    undimFor(dialogs::Kind::Info);
}

void VHScreenEx::dialogOptionClosed(bool confirmed) {
    (void)confirmed;
    undimFor(dialogs::Kind::Option);
}

void VHScreenEx::undimFor(dialogs::Kind kind) {
    switch (kind) {
        case dialogs::Kind::Info:
            dropDimmer(*this, backDisableDialog);
            break;
        case dialogs::Kind::Option:
            dropDimmer(*this, backDisableDialogOption);
            break;
        case dialogs::Kind::Wait:
            dropDimmer(*this, backDisableDialogWait);
            break;
    }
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
    if (parentVorhast) dialogs::takeAway(*parentVorhast, dialogs::Kind::Wait);
    undimFor(dialogs::Kind::Wait);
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
