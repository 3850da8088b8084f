#include "core/ScreenBase.h"

#include <vector>

#include "core/DialogOpening.h"
#include "core/OwnerCallback.h"
#include "core/VHStockDialog.h"
#include "core/Vorhast.h"
#include "platform/runtime/Guarded.h"

namespace vh {

namespace {

// The windows a screen laid over go with it: nobody is left for them to
// answer. They are told of no owner first, so the screen ending hears no
// callback from them.
void endWindowsOf(Vorhast& app, const ScreenBase& owner) {
    Container& layer = app.classicScreens();
    std::vector<std::shared_ptr<ScreenBase>> mine;
    for (const auto& c : layer.children()) {
        auto* w = dynamic_cast<OwnedWindow*>(c.get());
        if (!w || w->owner.lock().get() != &owner) continue;
        if (auto s = std::dynamic_pointer_cast<ScreenBase>(c)) mine.push_back(s);
    }
    for (const auto& s : mine) {
        dynamic_cast<OwnedWindow&>(*s).owner.reset();
        endScreen(*s);
        layer.removeChild(s);
    }
}

}  // namespace

void endScreen(ScreenBase& s) {
    runGuarded([&] { s.unLoad(); });
    if (!s.isUnloaded) runGuarded([&] { s.ScreenBase::unLoad(); });
}

void ScreenBase::unLoad() {
    Vorhast* app = parentVorhast;
    if (app) endWindowsOf(*app, *this);
    const bool gpu = layer_ == ScreenLayer::Gpu;
    // A GPU screen lets go of the application before its children are
    // disposed, so nothing they tell on the way reaches it; a classic screen
    // is still whole while its children leave.
    if (gpu) {
        isUnloaded = true;
        parentVorhast = nullptr;
    }
    runGuarded([&] { removeChildren(gpu); });
    isUnloaded = true;
    parentVorhast = nullptr;
    if (gpu) {
        backDisableDialog.reset();
        backDisableDialogOption.reset();
        backDisableDialogWait.reset();
    }
    if (app) app->listenerEnded(*this);
}

void ScreenBase::dialogClosed() {
    undimFor(dialogs::Kind::Info);
}

void ScreenBase::dialogOptionClosed(bool confirmed) {
    (void)confirmed;
    undimFor(dialogs::Kind::Option);
}

std::shared_ptr<DisplayObject>& ScreenBase::dimmerFor(dialogs::Kind kind) {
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

void ScreenBase::undimFor(dialogs::Kind kind) {
    auto& layer = dimmerFor(kind);
    if (!layer) return;
    if (layer_ == ScreenLayer::Gpu) {
        // A GPU dimming layer is made for one dialog and thrown away with it.
        removeChild(layer, true);
        layer.reset();
        return;
    }
    // A classic one stays with the screen for its next dialog; the confirm
    // one is also hidden until then.
    if (kind == dialogs::Kind::Info && !showBacks) return;
    removeChild(layer);
    if (kind == dialogs::Kind::Option) layer->setVisible(false);
}

void ScreenBase::showDialog(dialogs::Kind kind, const std::optional<std::string>& text, bool dim) {
    if (!parentVorhast) return;
    Vorhast& app = *parentVorhast;
    app.playSound("popUp");
    // Taking the open one away may undim (and hide) this screen's layer, so
    // the layer is laid only after it.
    dialogs::takeAway(app, kind);
    if (dim) {
        auto& layer = dimmerFor(kind);
        if (!layer) {
            layer = layer_ == ScreenLayer::Gpu ? app.kit().gpuImage("backDisabled")
                                               : app.kit().picture("backDisabled");
            dialogs::fitDimmer(app, *layer, kind, width());
        }
        layer->setVisible(true);
        addChild(layer);
    }
    auto d = std::dynamic_pointer_cast<VHStockDialog>(
        app.transitionTo(std::nullopt, dialogs::nameOf(kind)));
    if (!d) return;
    d->owner = self();
    d->setTextValue(text);
}

void ScreenBase::showDialogInfo(const std::optional<std::string>& text) {
    showDialog(dialogs::Kind::Info, text, layer_ == ScreenLayer::Gpu || showBacks);
}

void ScreenBase::showDialogOption(const std::string& question) {
    showDialog(dialogs::Kind::Option, question, true);
}

void ScreenBase::showDialogWait(const std::string& text, bool dim) {
    showDialog(dialogs::Kind::Wait, text, dim);
}

void ScreenBase::closeDialogWait() {
    if (parentVorhast) dialogs::takeAway(*parentVorhast, dialogs::Kind::Wait);
    undimFor(dialogs::Kind::Wait);
}

void ScreenBase::closeDialogOption() {
    if (parentVorhast) dialogs::takeAway(*parentVorhast, dialogs::Kind::Option);
}

void ScreenBase::tutorialSkipped() {
    if (parentVorhast) parentVorhast->unloadScreen("VHTutorialMsg");
}

bool ScreenBase::isTutorialScreenVisible() {
    if (!parentVorhast) return false;
    auto t = parentVorhast->getPreviousVHScreen("VHTutorialMsg");
    return t && t->visible();
}

}  // namespace vh
