/*
 * Asks a question in the shared box and carries the answer to the owner. Each button stores its
 * choice in valueRtr and calls unLoad, which takes the window out, reports the choice and then
 * runs the base clean-up. The buttons follow the bottom of the box, so they are placed again
 * whenever a text changes its height.
 */
#include "core/VHDialogOption.h"

#include "core/Vorhast.h"

namespace vh {

void VHDialogOption::startAnim() {
    if (!parentVorhast) return;
    Vorhast& app = *parentVorhast;
    buildParts({.icon = "interrogantImage",
                .iconW = 40,
                .iconH = 40,
                .labelW = 230,
                .labelLeft = 85,
                .extraH = 70,
                .minH = 0,
                .labelTop = 15,
                .labelTopAtMin = 15,
                .iconRaise = 20});
    btnCancel_ = app.placeButton(*this, "btnCancelImgNormal", "btnCancelImgMo",
                                 {.name = "btnCancel", .width = 43, .height = 43});
    btnSubmit_ = app.placeButton(*this, "btnSubmitImgNormal", "btnSubmitImgMo",
                                 {.name = "btnSubmit", .width = 45, .height = 45});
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
    // The box still has its drawn height of 120 here, which puts the button tops at 75 and 73
    // until a text arrives.
    placeButtons();
}

// Needs parentVorhast and both buttons, so it may run only after startAnim has made them.
void VHDialogOption::placeButtons() {
    Vorhast& app = *parentVorhast;
    float h = boxDesignHeight();
    // Both buttons end 2 units above the bottom of the box. A text 30 high gives a box of 30 + 70
    // = 100, with the tops at 55 and 53.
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
    // Copied so that the callback holds the value itself and no reference to this dialog.
    bool choice = valueRtr;
    tellOwner([choice](auto& owner) { owner.dialogOptionClosed(choice); });
    VHStockDialog::unLoad();
}

}  // namespace vh
