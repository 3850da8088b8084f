#pragma once

#include <memory>
#include <optional>
#include <string>

#include "api/APIPackage.h"
#include "core/DialogOpening.h"
#include "core/ReplyTable.h"
#include "platform/display/Container.h"

namespace vh {

class Vorhast;

// Which of the two display layers a screen lives on: the classic layer
// (composed above everything) or the GPU layer (under the GPU root).
enum class ScreenLayer { Classic, Gpu };

// What every screen is: the life cycle the switcher runs, the reply hook, the
// stock dialogs laid over it and the callbacks it hears. Classic and GPU
// screens differ only in the layer they are placed on, which decides the
// kind of dimming picture and whether their children are disposed; a screen
// overrides these virtuals and nothing else.
class ScreenBase : public Container {
  public:
    ScreenBase(Vorhast* parent, ScreenLayer layer) : parentVorhast(parent), layer_(layer) {}

    ScreenLayer layer() const { return layer_; }

    // True once unLoad has run; an unloaded screen is never used again and
    // receives no replies.
    bool isUnloaded = false;
    // False: the information dialog opens without a dimming layer (only
    // classic screens clear it).
    bool showBacks = true;
    // The application object; null after unLoad. Handlers that may run late
    // (timers, pictures, tweens) test it first.
    Vorhast* parentVorhast;
    // The step code last given to launchTutorialStep; never cleared.
    std::optional<std::string> activeTutorialStep;

    // What this screen does with a pushed event, or an answer whose request
    // named no handler, while it is the reply listener. A screen that hears
    // them fills it in its constructor: the switcher then makes it the
    // listener when it opens it, and gives the listener back to the one
    // before when it ends.
    ReplyTable replies;
    // One package while this screen is the reply listener: its table's row.
    virtual void dataReceived(const APIPackage& package) { replies.dispatch(package); }
    // The two build steps, run once each right after placement.
    virtual void startLoad() {}
    virtual void startAnim() {}
    // Steps after startAnim that some GPU screens have (the duel's skeleton,
    // the bracket's information); the switcher runs it for every GPU screen
    // it embeds.
    virtual void afterStart() {}
    // The end of the screen: the windows it laid over end with it and call
    // nobody, its children go (a GPU screen's are disposed), it is marked
    // unloaded and forgets the application object. It does not take the
    // screen out of its layer.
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
    // The connection failed while the core reports failures to screens; only
    // a classic listener is ever told.
    virtual void notifyConnectionError() {}
    virtual void tutorialStepDone(const std::string& code) { (void)code; }
    // Records the code; overrides decide whether to show the step.
    virtual void launchTutorialStep(const std::string& code) { activeTutorialStep = code; }
    // The player confirmed Skip on the tutorial overlay: it is taken away.
    virtual void tutorialSkipped();
    // The answer of the server-map fetch this screen asked for.
    virtual void serverMapFetched(bool known) { (void)known; }
    // The chat panel opened or closed over this (GPU) screen.
    virtual void chatIsOponed() {}
    virtual void chatIsClosed() {}
    // Whether a tutorial overlay is open and visible.
    virtual bool isTutorialScreenVisible();

    // Takes away the dimming layer laid under a dialog of that kind, as the
    // dialog's closing does, but without any callback: for a dialog taken
    // from this screen without being closed (replaced by another screen's,
    // or removed by name).
    void undimFor(dialogs::Kind kind);

  protected:
    // The dimming layers. A classic screen makes each on first use and keeps
    // it; a GPU screen makes one for each dialog and disposes it after.
    std::shared_ptr<DisplayObject> backDisableDialog;
    std::shared_ptr<DisplayObject> backDisableDialogOption;
    std::shared_ptr<DisplayObject> backDisableDialogWait;

    // This screen as a shared object of its own class.
    template <class T = ScreenBase>
    std::shared_ptr<T> self() {
        return std::static_pointer_cast<T>(shared_from_this());
    }

  private:
    std::shared_ptr<DisplayObject>& dimmerFor(dialogs::Kind kind);
    void showDialog(dialogs::Kind kind, const std::optional<std::string>& text, bool dim);

    ScreenLayer layer_;
};

// Runs a screen's unLoad. One that fails before its base ran still ends:
// the base's part runs then, so no screen out of its layer stays listener,
// keeps the application or leaves its windows shown.
void endScreen(ScreenBase& s);

}  // namespace vh
