#include "core/VHStockDialog.h"

#include <algorithm>
#include <string>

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

namespace {

// The box is 360 units wide; before a text sizes it, it has the proportions
// it is drawn at.
constexpr float kBoxW = 360;
constexpr float kDrawnH = 120;
// The rounded top and bottom of the frame, which keep their height; the
// middle reaches a unit under each, so no seam shows between the parts.
constexpr float kCapH = 20;
constexpr float kOverlap = 1;

}  // namespace

void VHStockDialog::buildParts(const Layout& layout) {
    layout_ = layout;
    Vorhast& app = *parentVorhast;
    box = std::make_shared<Container>();
    box->setName("box");
    const std::string low = app.useLowQuality ? "Low" : "";
    // Drawn in three parts so the frame stays as thick at the top and bottom
    // as at the sides, whatever height the text gives the box.
    for (const char* part : {"Middle", "Top", "Bottom"}) {
        auto p = app.kit().picture("dialogBackBig" + std::string(part) + low);
        p->setName(std::string("box") + part);
        box->addChild(p);
    }
    boxH_ = kDrawnH;
    sizeBox();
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
    sizeBox();
    auto iconCentre = app.scaleVNumber(boxH_ / 2 - layout_.iconRaise);
    icon->setPosition(app.scaleVNumber(40), iconCentre - icon->height() / 2);
    centreOnStage();
}

void VHStockDialog::sizeBox() {
    Vorhast& app = *parentVorhast;
    // A box lower than both rounded ends shares its height between them.
    const float cap = std::min(kCapH, boxH_ / 2);
    auto place = [&](const char* name, float y, float h) {
        auto p = box->childByName(name);
        p->setPosition(0, app.scaleVNumber(y));
        p->setWidth(app.scaleVNumber(kBoxW));
        p->setHeight(app.scaleVNumber(h));
    };
    place("boxTop", 0, cap);
    place("boxMiddle", cap - kOverlap, std::max(0.0f, boxH_ - 2 * cap) + 2 * kOverlap);
    place("boxBottom", boxH_ - cap, cap);
}

void VHStockDialog::centreOnStage() {
    Vorhast& app = *parentVorhast;
    setPosition((app.stageW - box->width()) / 2, (app.stageH - box->height()) / 2);
}

void VHStockDialog::takeOut() {
    if (parentVorhast) removeFromParent();
}

}  // namespace vh
