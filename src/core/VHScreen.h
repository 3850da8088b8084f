#pragma once

#include <memory>
#include <optional>
#include <string>

#include "api/APIPackage.h"
#include "core/DialogOpening.h"
#include "platform/display/Container.h"

namespace vh {

class Vorhast;

// Base of every classic-layer screen: full screens, pop-ups, the chat panels,
// the stock dialogs and the tutorial overlay. The switcher builds it with the
// application object, places it under its class name, runs startLoad and
// startAnim, and later unLoad.
class VHScreen : public Container {
  public:
    explicit VHScreen(Vorhast* parent) : parentVorhast(parent) {}

    // True once unLoad has run; an unloaded screen is never used again and
    // receives no replies.
    bool isUnloaded = false;
    // False: the information dialog opens without a dimming layer.
    bool showBacks = true;
    // The application object; null after unLoad. Handlers that may run late
    // (timers, pictures, tweens) test it first.
    Vorhast* parentVorhast;
    // The step code last given to launchTutorialStep; never cleared.
    std::optional<std::string> activeTutorialStep;

    // One reply or event while this screen is the reply listener.
    virtual void dataReceived(const APIPackage& package);
    // The two build steps, run once each right after placement.
    virtual void startLoad() {}
    virtual void startAnim() {}
    // The end of the screen: removes every child, marks it unloaded and
    // forgets the application object. It does not take the screen out of
    // its layer.
    virtual void unLoad();
    // The information (or message) dialog this screen opened has closed.
    virtual void dialogClosed();
    // The confirm dialog this screen opened has closed with that choice.
    virtual void dialogOptionClosed(bool confirmed);
    // Open a stock dialog over this screen; a dialog of the same kind that
    // is open is replaced. A null information text shows "UNKNOW_MSG".
    virtual void showDialogInfo(const std::optional<std::string>& text);
    virtual void showDialogOption(const std::string& question);
    virtual void showDialogWait(const std::string& text, bool dim);
    virtual void closeDialogWait();
    // Takes every confirm dialog away without telling its owner.
    virtual void closeDialogOption();
    // The connection failed while the core reports failures to screens.
    virtual void notifyConnectionError() {}
    virtual void tutorialStepDone(const std::string& code) { (void)code; }
    // Records the code; overrides decide whether to show the step.
    virtual void launchTutorialStep(const std::string& code) { activeTutorialStep = code; }
    // The player confirmed Skip on the tutorial overlay: it is taken away.
    virtual void tutorialSkipped();
    // The answer of the server-map fetch this screen asked for.
    virtual void serverMapFetched(bool known) { (void)known; }

    // Takes away the dimming layer laid under a dialog of that kind, as the
    // dialog's closing does, but without any callback: for a dialog taken
    // from this screen without being closed (replaced by another screen's,
    // or removed by name).
    void undimFor(dialogs::Kind kind);

  protected:
    // The dimming layers, made on first use and kept with the screen.
    std::shared_ptr<DisplayObject> backDisableDialog;
    std::shared_ptr<DisplayObject> backDisableDialogOption;
    std::shared_ptr<DisplayObject> backDisableDialogWait;

    // The layer laid under a dialog of that kind.
    std::shared_ptr<DisplayObject>& dimmerFor(dialogs::Kind kind);
    // The shared steps of the three showDialog* calls.
    void showDialog(dialogs::Kind kind, const std::optional<std::string>& text, bool dim);

    // This screen as a shared object of its own class.
    template <class T = VHScreen>
    std::shared_ptr<T> self() {
        return std::static_pointer_cast<T>(shared_from_this());
    }
};

}  // namespace vh
