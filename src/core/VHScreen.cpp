/*
 * Gives classic screens their dialogs and the dimming behind them. showDialog passes dialogs::show
 * this screen and the layer slot for the kind; the closing callbacks, or closeDialogWait, take the
 * layer off again. Once unLoad has cleared parentVorhast, no further dialog opens.
 */
#include "core/VHScreen.h"

#include "core/DialogOpening.h"
#include "core/Vorhast.h"
#include "platform/runtime/Guarded.h"

namespace vh {

void VHScreen::dataReceived(const APIPackage& package) {
    (void)package;
}

void VHScreen::unLoad() {
    runGuarded([this] { removeChildren(); });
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

// Returns the member itself, not a copy of the pointer, so that a layer put into the result stays
// with the screen. Info leaves the switch to share the last return.
std::shared_ptr<DisplayObject>& VHScreen::dimmerFor(dialogs::Kind kind) {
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

void VHScreen::undimFor(dialogs::Kind kind) {
    // The layers stay with the screen for its next dialog; the confirm one is
    // also hidden until then.
    auto& layer = dimmerFor(kind);
    // An empty slot has nothing to remove. Information dialogs are opened with dimming only when
    // showBacks is set, so without it their layer is left alone.
    if (!layer || (kind == dialogs::Kind::Info && !showBacks)) return;
    removeChild(layer);
    if (kind == dialogs::Kind::Option) layer->setVisible(false);
}

void VHScreen::showDialog(dialogs::Kind kind, const std::optional<std::string>& text, bool dim) {
    if (!parentVorhast) return;
    Vorhast& app = *parentVorhast;
    // The last two arguments pass the opener by layer: a classic screen fills the first, a GPU
    // screen the second.
    dialogs::show(
        app, kind, text, *this, dimmerFor(kind), dim,
        [&app] { return app.kit().picture("backDisabled"); }, self(), nullptr);
}

void VHScreen::showDialogInfo(const std::optional<std::string>& text) {
    showDialog(dialogs::Kind::Info, text, showBacks);
}

void VHScreen::showDialogOption(const std::string& question) {
    // A question asks for dimming whatever showBacks says.
    showDialog(dialogs::Kind::Option, question, true);
}

void VHScreen::showDialogWait(const std::string& text, bool dim) {
    showDialog(dialogs::Kind::Wait, text, dim);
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
