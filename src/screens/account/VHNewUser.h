#pragma once

#include <memory>
#include <optional>
#include <string>

#include "core/VHScreen.h"
#include "platform/runtime/Timer.h"

namespace vh {

class InputField;
class TextField;
class VHLogin;

// The registration dialog over the login form: it shows the address about
// to become an account, asks for the password again and creates the
// account.
class VHNewUser : public VHScreen {
  public:
    explicit VHNewUser(Vorhast* app) : VHScreen(app) { replies.listen(); }

    void startLoad() override;
    void unLoad() override;
    void createAnswered(const APIPackage& package);
    void notifyConnectionError() override;

    void setUser(const std::string& email);
    void setPass(const std::string& password);
    void btnSubmitClicked();

    std::weak_ptr<VHLogin> parentVHLogin;
    std::optional<std::string> userName;
    std::optional<std::string> passName;

  private:
    void close();
    // The account server has not answered the creation within the reply
    // wait.
    void answerLate();

    std::shared_ptr<TextField> description_;
    std::shared_ptr<InputField> pjPass_;
    // Runs from the creation request to its answer or failure.
    std::unique_ptr<Timer> answerWait_;
};

}  // namespace vh
