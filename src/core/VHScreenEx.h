#pragma once

#include <memory>
#include <optional>
#include <string>

#include "api/APIPackage.h"
#include "core/DialogOpening.h"
#include "platform/display/Container.h"

namespace vh {

class Vorhast;

// Base of every GPU-layer screen (children of the GPU root). Its dialogs are
// classic windows laid over it, with a GPU dimming layer under them.
class VHScreenEx : public Container {
  public:
    explicit VHScreenEx(Vorhast* parent) : parentVorhast(parent) {}

    bool isUnloaded = false;
    Vorhast* parentVorhast;
    std::optional<std::string> activeTutorialStep;

    virtual void startLoad() {}
    virtual void startAnim() {}
    // Marks the screen unloaded, forgets the application object, then
    // removes and disposes every child.
    virtual void unLoad();
    virtual void dataReceived(const APIPackage& package);
    virtual void dialogClosed();
    virtual void dialogOptionClosed(bool confirmed);
    virtual void showDialogInfo(const std::optional<std::string>& text);
    virtual void showDialogOption(const std::string& question);
    virtual void showDialogWait(const std::string& text, bool dim);
    virtual void closeDialogWait();
    // Never called by the core: a failed connection reaches classic screens
    // only.
    virtual void notifyConnectionError() {}
    virtual void tutorialStepDone(const std::string& code) { (void)code; }
    virtual void launchTutorialStep(const std::string& code) { activeTutorialStep = code; }
    virtual void tutorialSkipped();
    // The chat panel opened or closed over this screen.
    virtual void chatIsOponed() {}
    virtual void chatIsClosed() {}
    // Whether a tutorial overlay is open and visible.
    virtual bool isTutorialScreenVisible();

    // Steps after startAnim that some screens have (the duel's drawSkeleton,
    // the bracket's initializeInfo); the switcher runs it for every GPU
    // screen it embeds.
    virtual void afterStart() {}

    // Disposes the dimming layer laid under a dialog of that kind without
    // any callback (see VHScreen::undimFor).
    void undimFor(dialogs::Kind kind);

  protected:
    // Dimming layers, made for one dialog and disposed when it closes.
    std::shared_ptr<DisplayObject> backDisableDialog;
    std::shared_ptr<DisplayObject> backDisableDialogOption;
    std::shared_ptr<DisplayObject> backDisableDialogWait;

    // The layer laid under a dialog of that kind.
    std::shared_ptr<DisplayObject>& dimmerFor(dialogs::Kind kind);
    // The shared steps of the three showDialog* calls.
    void showDialog(dialogs::Kind kind, const std::optional<std::string>& text, bool dim);

    // This screen as a shared object of its own class.
    template <class T = VHScreenEx>
    std::shared_ptr<T> self() {
        return std::static_pointer_cast<T>(shared_from_this());
    }
};

}  // namespace vh
