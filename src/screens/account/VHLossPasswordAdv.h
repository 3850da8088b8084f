#pragma once

#include <memory>
#include <string>

#include "core/ClassWide.h"
#include "platform/text/TextFormat.h"
#include "screens/account/RecoveryDialog.h"

namespace vh {

class InputField;

// The first recovery dialog: an e-mail address and a choice between a
// reset code and the login information, each sent by e-mail.
class VHLossPasswordAdv : public RecoveryDialog {
  public:
    explicit VHLossPasswordAdv(Vorhast* parent) : RecoveryDialog(parent, "VHLossPasswordAdv") {}

    // The address carried between the login form and the two dialogs.
    static inline ClassWide<std::string> defaultMail{};

    void startLoad() override;
    // The answer of the code (true) or of the password by mail.
    void recoveryAnswered(const APIPackage& package, bool code);
    void dialogClosed() override;
    // Taps on the reset-code and the login-information option.
    void muteSoundsButtonClicked();
    void muteMusicButtonClicked();

    bool isSoundChecked = false;
    bool isMusicChecked = true;
    bool infoSent = false;
    bool codeSent = false;

  protected:
    bool maySubmit() override;
    void submitReady() override;

  private:
    void placeOptions();
    void addOptionLabel(const TextFormat& format, const char* name, const std::string& text,
                        float optionY);

    std::shared_ptr<InputField> pjPass_;
    std::shared_ptr<DisplayObject> muteSoundsButton_;
    std::shared_ptr<DisplayObject> muteMusicButton_;
};

}  // namespace vh
