/*
 * Shows the texts of a class-wide queue one at a time. startAnim builds the box, the label and the
 * OK button but puts no message in the label. Each showTextValue call, from OK or from outside,
 * moves the front message into it, and the call that finds the queue empty closes the box.
 */
#include "core/VHDialogMessage.h"

#include "core/OwnerCallback.h"
#include "core/Vorhast.h"

namespace vh {

void VHDialogMessage::startAnim() {
    if (!parentVorhast) return;
    Vorhast& app = *parentVorhast;
    box_ = app.placePicture(*this, "backmeswsage",
                            {.name = "backmeswsage", .width = 320, .height = 150});

    msgLabel = app.kit().label(app.mediumCenterFormat);
    msgLabel->setName("msgLabel");
    msgLabel->setColor(0xFFFFFF);
    msgLabel->setWordWrap(true);
    msgLabel->setTouchable(false);
    // The box less its margin, in design units like everything before the
    // label is scaled as a whole.
    msgLabel->setBoxSize(320 - 25, 110);
    app.scaleLabel(*msgLabel);
    msgLabel->setPosition((box_->width() - msgLabel->width()) / 2, app.scaleVNumber(15));
    addChild(msgLabel);

    auto ok = app.placeButton(*this, "btnSubmitImgNormal", "btnSubmitImgMo",
                              {.name = "btnSubmit", .width = 45, .height = 45});
    // In design units this is x = (320 - 45) / 2 = 137.5 and y = 150 - 45 - 2 = 103.
    ok->setPosition((box_->width() - ok->width()) / 2,
                    box_->height() - ok->height() - app.scaleVNumber(2));
    ok->addListener(EventType::Click, self<VHDialogMessage>(), [](VHDialogMessage& d, Event& e) {
        e.stopPropagation();
        if (d.parentVorhast) d.parentVorhast->playSound("btnLPressed");
        d.showTextValue();
    });
    setPosition((app.stageW - box_->width()) / 2, -app.scaleVNumber(10));
}

void VHDialogMessage::showTextValue() {
    if (isUnloaded) return;
    // Two queued messages take three calls: two show them, and the third finds nothing left and
    // unloads.
    if (msgQueue->empty()) {
        unLoad();
        return;
    }
    if (msgLabel) msgLabel->setText(msgQueue->front());
    msgQueue->pop_front();
}

void VHDialogMessage::unLoad() {
    if (isUnloaded) return;
    if (parentVorhast) removeFromParent();
    callOwner(owner, [](ScreenBase& o) { o.dialogClosed(); });
    VHScreen::unLoad();
}

}  // namespace vh
