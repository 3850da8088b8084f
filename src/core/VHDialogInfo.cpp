/*
 * Puts an icon and a message into the shared dialog box and makes a tap on it close the window.
 * startAnim must run before setTextValue, because layoutForText does nothing until the box exists.
 */
#include "core/VHDialogInfo.h"

#include "core/Vorhast.h"

namespace vh {

void VHDialogInfo::startAnim() {
    if (!parentVorhast) return;
    buildParts({.icon = "informationImage",
                .iconW = 40,
                .iconH = 40,
                .labelW = 220,
                .labelLeft = 90,
                .extraH = 30,
                .minH = 0,
                .labelTop = 15,
                .labelTopAtMin = 15,
                .iconRaise = 2});
    addListener(EventType::Click, self<VHDialogInfo>(), [](VHDialogInfo& d, Event& e) {
        e.stopPropagation();
        d.onClick();
    });
}

void VHDialogInfo::setTextValue(const std::optional<std::string>& text) {
    if (!parentVorhast) return;
    // An empty string counts as a text and leaves the label blank; only a missing one falls back
    // to the key.
    layoutForText(text ? *text : parentVorhast->getNlsString("UNKNOW_MSG"));
}

void VHDialogInfo::onClick() {
    if (!parentVorhast) return;
    parentVorhast->playSound("btnLPressed");
    unLoad();
}

void VHDialogInfo::unLoad() {
    if (isUnloaded) return;
    takeOut();
    // Off the layer first, so the owner may open the next window or switch
    // screens from inside its callback.
    tellOwner([](auto& owner) { owner.dialogClosed(); });
    // Last, because it clears parentVorhast, which takeOut needs.
    VHStockDialog::unLoad();
}

}  // namespace vh
