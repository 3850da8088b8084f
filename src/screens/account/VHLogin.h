#pragma once

#include <memory>
#include <optional>
#include <random>
#include <string>

#include "core/ClassWide.h"
#include "core/VHScreen.h"
#include "platform/display/Subscription.h"
#include "platform/runtime/Timer.h"
#include "screens/common/ScreenTweens.h"

namespace vh {

class InputField;
class KitLabel;

// The first screen: one form that logs in or, for an unknown e-mail
// address, offers to register it; the password recovery opens from it.
class VHLogin : public VHScreen {
  public:
    explicit VHLogin(Vorhast* app) : VHScreen(app) { replies.listen(); }

    // How many login screens were opened in this run.
    static inline ClassWide<int> timesLoaded{0};

    void startLoad() override;
    void unLoad() override;
    void loginAnswered(const APIPackage& package);
    void serverMapFetched(bool known) override;
    void notifyConnectionError() override;
    void dialogClosed() override;

    // The registration dialog ended: 1 the account was created, else
    // cancelled.
    void newUserClosed(int result);
    // A recovery dialog ended, whatever its result.
    void requestPassClosed(int result);
    // The first recovery dialog sent a reset code: the code dialog takes its
    // place.
    void requestLoadPassWithCode();
    void setForgotControlsVisibility(bool visible);
    // Removes every blank from the user field.
    void cleanUserData();
    // Starts a login attempt as the button does.
    void loginClicked();

    // The form's fields; the code dialog fills them after a reset.
    std::shared_ptr<InputField> userName;
    std::shared_ptr<InputField> passWord;

    bool isChecked = true;
    bool isNewUser = false;
    bool isWarnObseleteVersion = false;

  private:
    void buildBackdrop();
    void buildForm();
    void completeIntroMove();
    void completeBright();
    void pulse(int index);
    void armSubmit();
    void fillRemembered();
    void rememberClicked();
    void forgotButtonClicked();
    void keyDown(int32_t key);
    void passwordFocusChanged(bool gained);
    void showButton(bool visible);
    void setStatus(const std::string& key);
    void setStatusText(std::string text);
    void openRegistration();
    // The account server has not answered the login within the reply wait.
    void answerLate();
    void placeRememberButton();
    // A registration or recovery dialog lies over the form.
    bool dialogOpenOver() const;

    std::unique_ptr<ScreenTweens> tweens_;
    std::unique_ptr<Timer> timer_;
    // Runs from the login request to its answer or failure.
    std::unique_ptr<Timer> answerWait_;
    Subscription keySubscription_;
    std::shared_ptr<DisplayObject> logo_;
    std::shared_ptr<DisplayObject> submitButton_;
    std::shared_ptr<KitLabel> submitLabel_;
    std::shared_ptr<DisplayObject> rememberButton_;
    std::shared_ptr<KitLabel> rememberLabel_;
    std::shared_ptr<DisplayObject> forgotButton_;
    std::shared_ptr<KitLabel> forgotLabel_;
    std::shared_ptr<KitLabel> statusLabel_;
    // The form's controls that fade in with the intro.
    std::vector<std::shared_ptr<DisplayObject>> faded_;
    std::shared_ptr<DisplayObject> balls_[4];
    bool submitArmed_ = false;
    // An attempt runs from its request for the map or the connection until
    // its reply or failure; a second one does not start meanwhile.
    bool attemptUnderWay_ = false;
    std::mt19937 random_{std::random_device{}()};
};

}  // namespace vh
