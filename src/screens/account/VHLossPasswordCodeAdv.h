#pragma once

#include <memory>

#include "screens/account/RecoveryDialog.h"

namespace vh {

class InputField;

// The second recovery dialog: the reset code received by e-mail and the new
// password, typed twice.
class VHLossPasswordCodeAdv : public RecoveryDialog {
  public:
    explicit VHLossPasswordCodeAdv(Vorhast* parent)
        : RecoveryDialog(parent, "VHLossPasswordCodeAdv") {}

    void startLoad() override;
    void resetAnswered(const APIPackage& package);
    void dialogClosed() override;

    bool passwordSetted = false;

  protected:
    void submitReady() override;

  private:
    std::shared_ptr<InputField> pjPass_;
    std::shared_ptr<InputField> newPass1_;
    std::shared_ptr<InputField> newPass2_;
};

}  // namespace vh
