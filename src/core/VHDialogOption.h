#pragma once

#include "core/ClassWide.h"
#include "core/VHStockDialog.h"

namespace vh {

// A question with OK and Cancel; the owner hears dialogOptionClosed with
// the choice (false unless OK was pressed).
class VHDialogOption : public VHStockDialog {
  public:
    using VHStockDialog::VHStockDialog;
    static inline ClassWide<bool> showLarge{false};

    bool valueRtr = false;

    void startAnim() override;
    void setTextValue(const std::optional<std::string>& text) override;
    void unLoad() override;
    void btnSubmitClicked();
    void btnCancelClicked();

  private:
    void placeButtons();
    std::shared_ptr<DisplayObject> btnSubmit_;
    std::shared_ptr<DisplayObject> btnCancel_;
};

}  // namespace vh
