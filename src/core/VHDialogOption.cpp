#include "core/VHDialogOption.h"

#include "core/Vorhast.h"

namespace vh {

void VHDialogOption::startAnim() {
    if (!parentVorhast) return;
    Vorhast& app = *parentVorhast;
    buildParts({"interrogantImage", 40, 40, 230, 85, 70, 0, 15, 15, 20});
    auto make = [&](const char* name, const char* up, const char* down, float size) {
        auto b = app.kit().button(up, down);
        b->setName(name);
        b->setWidth(size);
        b->setHeight(size);
        app.scaleButton(*b);
        addChild(b);
        return b;
    };
    btnCancel_ = make("btnCancel", "btnCancelImgNormal", "btnCancelImgMo", 43);
    btnSubmit_ = make("btnSubmit", "btnSubmitImgNormal", "btnSubmitImgMo", 45);
    btnCancel_->addListener(EventType::Click, self<VHDialogOption>(),
                            [](VHDialogOption& d, Event& e) {
                                e.stopPropagation();
                                d.btnCancelClicked();
                            });
    btnSubmit_->addListener(EventType::Click, self<VHDialogOption>(),
                            [](VHDialogOption& d, Event& e) {
                                e.stopPropagation();
                                d.btnSubmitClicked();
                            });
    placeButtons();
}

void VHDialogOption::placeButtons() {
    Vorhast& app = *parentVorhast;
    float h = boxDesignHeight();
    btnCancel_->setPosition(app.scaleVNumber(142.5), app.scaleVNumber(h - 2 - 43));
    btnSubmit_->setPosition(app.scaleVNumber(216.5), app.scaleVNumber(h - 2 - 45));
}

void VHDialogOption::setTextValue(const std::optional<std::string>& text) {
    if (!parentVorhast) return;
    layoutForText(text.value_or(""));
    placeButtons();
}

void VHDialogOption::btnSubmitClicked() {
    if (!parentVorhast) return;
    parentVorhast->playSound("btnLPressed");
    valueRtr = true;
    unLoad();
}

void VHDialogOption::btnCancelClicked() {
    if (!parentVorhast) return;
    parentVorhast->playSound("btnLPressed");
    valueRtr = false;
    unLoad();
}

void VHDialogOption::unLoad() {
    if (isUnloaded) return;
    takeOut();
    bool choice = valueRtr;
    tellOwner([choice](auto& owner) { owner.dialogOptionClosed(choice); });
    VHStockDialog::unLoad();
}

}  // namespace vh
