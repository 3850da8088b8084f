/*
 * Shows a message beside a clock icon and adds no listener; unLoad removes the window without
 * telling the owner.
 */
#include "core/VHDialogWait.h"

#include "core/Vorhast.h"

namespace vh {

void VHDialogWait::startAnim() {
    if (!parentVorhast) return;
    // A text 20 high would give 50, so the box becomes 70 and the label starts at 22; one 40 high
    // gives exactly 70 and starts at 15.
    buildParts({.icon = "clockImage",
                .iconW = 35,
                .iconH = 45,
                .labelW = 230,
                .labelLeft = 80,
                .extraH = 30,
                .minH = 70,
                .labelTop = 15,
                .labelTopAtMin = 22,
                .iconRaise = 2});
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
