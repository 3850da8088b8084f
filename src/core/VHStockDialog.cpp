#include "core/VHStockDialog.h"

#include <algorithm>

#include "core/Vorhast.h"

namespace vh {

std::string VHStockDialog::dropLeadingBreak(std::string text) {
    if (text.starts_with("\r\n")) {
        text.erase(0, 2);
    } else if (!text.empty() && (text[0] == '\n' || text[0] == '\r')) {
        text.erase(0, 1);
    }
    return text;
}

void VHStockDialog::buildParts(const Layout& layout) {
    layout_ = layout;
    Vorhast& app = *parentVorhast;
    box = app.kit().picture(app.useLowQuality ? "dialogBackBigLow" : "dialogBackBig");
    box->setName("box");
    // The picture's own proportions at 360 wide until a text sizes it.
    float ownW = box->width() > 0 ? box->width() : 360;
    float ownH = box->height();
    box->setWidth(360);
    box->setHeight(ownH * 360 / ownW);
    boxH_ = box->height();
    app.scaleObject(*box);
    addChild(box);

    icon = app.placePicture(*this, layout.icon,
                            {.name = "icon", .width = layout.iconW, .height = layout.iconH});

    msgLabel = app.kit().label(app.mediumCenterFormat);
    msgLabel->setName("msgLabel");
    msgLabel->setColor(0x000000);
    msgLabel->setWordWrap(true);
    msgLabel->setTouchable(false);
    msgLabel->setBoxSize(layout.labelW, 0);
    app.scaleLabel(*msgLabel);
    addChild(msgLabel);
    centreOnStage();
}

void VHStockDialog::layoutForText(std::string text) {
    if (!parentVorhast || !box) return;
    Vorhast& app = *parentVorhast;
    text = dropLeadingBreak(std::move(text));
    float textH = app.kit().calculateTextFieldH(text, layout_.labelW, 14);
    float h = textH + layout_.extraH;
    bool atMin = h < layout_.minH;
    boxH_ = std::max(h, layout_.minH);
    msgLabel->setText(text);
    msgLabel->setBoxSize(layout_.labelW, textH);
    app.scaleLabel(*msgLabel);
    msgLabel->setPosition(app.scaleVNumber(layout_.labelLeft),
                          app.scaleVNumber(atMin ? layout_.labelTopAtMin : layout_.labelTop));
    box->setWidth(360);
    box->setHeight(boxH_);
    app.scaleObject(*box);
    auto iconCentre = app.scaleVNumber(boxH_ / 2 - layout_.iconRaise);
    icon->setPosition(app.scaleVNumber(40), iconCentre - icon->height() / 2);
    centreOnStage();
}

void VHStockDialog::centreOnStage() {
    Vorhast& app = *parentVorhast;
    setPosition((app.stageW - box->width()) / 2, (app.stageH - box->height()) / 2);
}

void VHStockDialog::takeOut() {
    if (parentVorhast) removeFromParent();
}

}  // namespace vh
