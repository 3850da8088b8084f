#include "core/VHDialogInfo.h"

#include "core/Vorhast.h"

namespace vh {

void VHDialogInfo::startAnim() {
    if (!parentVorhast) return;
    buildParts({"informationImage", 40, 40, 220, 90, 30, 0, 15, 15, 2});
    addListener(EventType::Click, self<VHDialogInfo>(), [](VHDialogInfo& d, Event& e) {
        e.stopPropagation();
        d.onClick();
    });
}

void VHDialogInfo::setTextValue(const std::optional<std::string>& text) {
    if (!parentVorhast) return;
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
    VHStockDialog::unLoad();
}

}  // namespace vh
