#include "core/VHDialogWait.h"

#include "core/Vorhast.h"

namespace vh {

void VHDialogWait::startAnim() {
    if (!parentVorhast) return;
    buildParts({"clockImage", 35, 45, 230, 80, 30, 70, 15, 22, 2});
}

void VHDialogWait::setTextValue(const std::optional<std::string>& text) {
    if (!parentVorhast) return;
    layoutForText(text.value_or(""));
}

void VHDialogWait::unLoad() {
    if (isUnloaded) return;
    takeOut();
    VHStockDialog::unLoad();
}

}  // namespace vh
