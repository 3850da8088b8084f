#pragma once

#include <memory>
#include <string>

#include "core/VHScreen.h"
#include "platform/runtime/Timer.h"

namespace vh {

class VHLogin;

// What the two password recovery dialogs share: the box with its title,
// close and Submit buttons, the way a Submit first makes sure of the server
// map and the account connection, the handling of a failed connection and
// the way back to the login form.
class RecoveryDialog : public VHScreen {
  public:
    RecoveryDialog(Vorhast* parent, std::string displayName)
        : VHScreen(parent), displayName_(std::move(displayName)) {
        replies.listen();
    }

    void unLoad() override;
    void serverMapFetched(bool known) override;
    void notifyConnectionError() override;
    // Submit: nothing while the map is being fetched for an earlier one.
    void btnSubmitClicked();

    std::weak_ptr<VHLogin> parentVHLogin;

  protected:
    // The box, the title plate, close and Submit; the dialog becomes the
    // reply listener.
    void buildFrame();
    // Whether a Submit may go on to the map; the first dialog's empty
    // e-mail field stops it silently.
    virtual bool maySubmit() { return true; }
    // The rest of a Submit, once the map is known and the connection asked.
    virtual void submitReady() = 0;
    // Ends the recovery from this dialog: the login hears the result, the
    // dialog leaves the overlay and is unloaded.
    void endRecovery(int result);
    // Keeps the text of an error reply's code, or "UNKNOW_MSG".
    void showError(const APIPackage& package);
    // The request of `rule` went out: its answer is waited for, up to the
    // reply wait, and ends the wait when it comes.
    void awaitAnswer(std::string rule);
    void answerArrived();

  private:
    void afterMap();
    void answerLate();

    std::string displayName_;
    bool waitingForMap_ = false;
    std::unique_ptr<Timer> answerWait_;
    std::string awaitedRule_;
};

}  // namespace vh
