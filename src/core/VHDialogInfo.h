#pragma once

#include "core/ClassWide.h"
#include "core/VHStockDialog.h"

namespace vh {

// A message closed by a tap on its box; the owner then hears dialogClosed.
class VHDialogInfo : public VHStockDialog {
  public:
    using VHStockDialog::VHStockDialog;
    // Long-message hint some callers set around an opening; the layout does
    // not depend on it.
    static inline ClassWide<bool> showLarge{false};

    void startAnim() override;
    // A null text shows the text of "UNKNOW_MSG".
    void setTextValue(const std::optional<std::string>& text) override;
    void unLoad() override;
    void onClick();
};

}  // namespace vh
