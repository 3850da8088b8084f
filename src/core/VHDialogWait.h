#pragma once

#include "core/VHStockDialog.h"

namespace vh {

// A message without controls, closed by its opener (closeDialogWait).
class VHDialogWait : public VHStockDialog {
  public:
    using VHStockDialog::VHStockDialog;

    void startAnim() override;
    void setTextValue(const std::optional<std::string>& text) override;
    void unLoad() override;
};

}  // namespace vh
