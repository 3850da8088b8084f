/*
 * Gives GPU screens the same dialog handling as classic ones, but with dimming layers made from
 * GPU images. showDialog offers the slot for the kind to dialogs::show, and undimFor empties it
 * when the dialog ends. unLoad clears the slots too, so an unloaded screen holds on to no layer.
 */
#include "core/VHScreenEx.h"

#include "core/DialogOpening.h"
#include "core/VHScreen.h"
#include "core/Vorhast.h"
#include "platform/runtime/Guarded.h"

namespace vh {

void VHScreenEx::dataReceived(const APIPackage& package) {
    (void)package;
}

void VHScreenEx::unLoad() {
    // Set before the children go, the reverse of the order in VHScreen, so anything that runs
    // during the removal already finds the screen unloaded and without a client.
    isUnloaded = true;
    parentVorhast = nullptr;
    runGuarded([this] { removeChildren(true); });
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

std::shared_ptr<DisplayObject>& VHScreenEx::dimmerFor(dialogs::Kind kind) {
    switch (kind) {
        case dialogs::Kind::Option:
            return backDisableDialogOption;
        case dialogs::Kind::Wait:
            return backDisableDialogWait;
        case dialogs::Kind::Info:
            break;
    }
    return backDisableDialog;
}

void VHScreenEx::undimFor(dialogs::Kind kind) {
    // A GPU dimming layer is made for one dialog and thrown away with it.
    auto& layer = dimmerFor(kind);
    // A second call for the same dialog ends here, since the first one emptied the slot.
    if (!layer) return;
    removeChild(layer, true);
    // The reference makes this empty the member itself; a copy would leave the old layer in the
    // slot for the next dialog.
    layer.reset();
}

void VHScreenEx::showDialog(dialogs::Kind kind, const std::optional<std::string>& text, bool dim) {
    if (!parentVorhast) return;
    Vorhast& app = *parentVorhast;
    dialogs::show(
        app, kind, text, *this, dimmerFor(kind), dim,
        [&app] { return app.kit().gpuImage("backDisabled"); }, nullptr, self());
}

void VHScreenEx::showDialogInfo(const std::optional<std::string>& text) {
    // Dimming is asked for every time; showBacks is not consulted here.
    showDialog(dialogs::Kind::Info, text, true);
}

void VHScreenEx::showDialogOption(const std::string& question) {
    showDialog(dialogs::Kind::Option, question, true);
}

void VHScreenEx::showDialogWait(const std::string& text, bool dim) {
    showDialog(dialogs::Kind::Wait, text, dim);
}

void VHScreenEx::closeDialogWait() {
    if (parentVorhast) dialogs::takeAway(*parentVorhast, dialogs::Kind::Wait);
    // Outside the check above, so the layer comes off even when there is no client.
    undimFor(dialogs::Kind::Wait);
}

void VHScreenEx::tutorialSkipped() {
    if (parentVorhast) parentVorhast->unloadScreen("VHTutorialMsg");
}

bool VHScreenEx::isTutorialScreenVisible() {
    if (!parentVorhast) return false;
    auto t = parentVorhast->getPreviousVHScreen("VHTutorialMsg");
    // An overlay that is not there and one that is hidden both give false.
    return t && t->visible();
}

}  // namespace vh
