#include "core/tutorial/VHTutorialMsg.h"

#include <algorithm>
#include <charconv>

#include "core/Vorhast.h"

namespace vh {

int VHTutorialMsg::isStepDone(std::string_view code) {
    auto it = stepsDone->find(code);
    if (it == stepsDone->end()) return 0;
    int n = 0;
    const std::string& v = it->second;
    std::from_chars(v.data(), v.data() + v.size(), n);
    return n;
}

void VHTutorialMsg::setStepCode(const std::string& code) {
    stepsDone[code] = std::to_string(isStepDone(code) + 1);
    stepCode = code;
}

void VHTutorialMsg::startAnim() {
    if (!parentVorhast) return;
    parentVorhast->playSound("popUp");
    setName("VHTutorialMsg");
}

float VHTutorialMsg::getMsgW() const {
    return parentVorhast ? parentVorhast->scaleVNumber(static_cast<float>(msgW + 20)) : 0;
}

float VHTutorialMsg::getMsgH() const {
    return parentVorhast ? parentVorhast->scaleVNumber(static_cast<float>(msgH + 20)) : 0;
}

void VHTutorialMsg::showTutorial() {
    if (!parentVorhast) return;
    Vorhast& app = *parentVorhast;
    auto px = [&](float design) { return app.scaleVNumber(design); };
    float boxW = static_cast<float>(msgW + 20);
    float boxH = static_cast<float>(msgH + 20);

    auto box = app.placePicture(
        *this, app.useLowQuality ? "dialogTutorialBackBigLow" : "dialogTutorialBackBig",
        {.name = "box", .width = boxW, .height = boxH});

    // The labels that wrap are laid out in pixels, at the size they are
    // drawn: laid out in design units and then scaled, their lines wrap and
    // stand apart by the font at another size, and on a phone the text drew
    // taller than it measured, under the controls and cut at its label's
    // bottom.
    const float scale = px(1);
    auto atDrawnSize = [scale](TextFormat format) {
        format.size = format.size.value_or(TextStyle{}.size) * scale;
        return format;
    };
    const float textW = static_cast<float>(msgW - 50);
    auto text = app.kit().label(atDrawnSize(app.littleCenterFormat));
    text->setName("msgLabel");
    text->setColor(0x000000);
    text->setWordWrap(true);
    text->setTouchable(false);
    text->setText(msgText);
    text->setBoxSize(px(textW), px(static_cast<float>(msgH - 30)));
    // The label grows to its text; the controls below follow that height.
    const float textPx = text->textHeight();
    text->setBoxSize(px(textW), textPx);
    text->setPosition(px(35), px(25));
    addChild(text);
    const float textH = scale > 0 ? textPx / scale : 0;

    // The controls sit on the box's bottom, or below a text that reaches
    // down to them, never over its last lines.
    constexpr float kControlsRow = 46;
    constexpr float kGapAboveControls = 4;
    rowTop_ = std::max(boxH, 25 + textH + kGapAboveControls + kControlsRow) - kControlsRow;
    // A text pushed the controls down: the box grows under them, or they
    // would hang over the table below it.
    if (box && rowTop_ + kControlsRow > boxH) box->setHeight(px(rowTop_ + kControlsRow));

    auto ok = app.placeButton(
        *this, "btnActionIMG", "btnActionIMGMO",
        {.name = "btnAddNew", .x = (boxW - 60) / 2, .y = rowTop_, .width = 60, .height = 30});
    ok->addListener(EventType::Click, self<VHTutorialMsg>(), [](VHTutorialMsg& t, Event& e) {
        e.stopPropagation();
        t.btnSubmitClicked();
    });
    auto okLabel = app.kit().label(atDrawnSize(app.veryLittleBoldCenterFormat));
    okLabel->setName("txtAddNew");
    okLabel->setColor(0xFFFFFF);
    okLabel->setWordWrap(true);
    okLabel->setTouchable(false);
    okLabel->setText(app.getNlsString("CONTINUE_TUT"));
    okLabel->setBoxSize(px(60), px(30));
    okLabel->setPosition(ok->x(), ok->y() + px(7));
    ok->setVisible(showOk);
    okLabel->setVisible(showOk);
    addChild(okLabel);

    placeSkipBox();
    auto skipLabel = app.kit().label(app.littleFormat);
    skipLabel->setName("muteMusicLabel");
    skipLabel->setColor(0x000000);
    skipLabel->setTouchable(false);
    skipLabel->setText(app.getNlsString("SKIP"));
    skipLabel->setBoxSize(skipLabel->textWidth(), 0);
    skipLabel->setBoxSize(skipLabel->textWidth(), skipLabel->textHeight());
    app.scaleLabel(*skipLabel);
    skipLabel->setPosition(px(msgW - 55 + 30 - 6.5), px(rowTop_ + 5));
    skipLabel->setVisible(showSkip);
    addChild(skipLabel);

    app.placePicture(*this, "face",
                     {.name = "face", .x = (boxW - 55) / 2, .y = -3, .width = 55, .height = 30});
}

void VHTutorialMsg::placeSkipBox() {
    Vorhast& app = *parentVorhast;
    int index = skipBox_ ? childIndex(skipBox_.get()) : -1;
    if (skipBox_) removeChild(skipBox_);
    // The check box shows one picture in every state, ticked or not.
    const char* pic = isMusicChecked ? "CheckBoxEnabled" : "CheckBoxDisabled";
    skipBox_ = app.placeButton(*this, pic, pic,
                               {.name = "muteMusicButton",
                                .x = static_cast<float>(msgW - 55),
                                .y = rowTop_,
                                .width = 30,
                                .height = 30});
    skipBox_->setVisible(showSkip);
    skipBox_->addListener(EventType::Click, self<VHTutorialMsg>(), [](VHTutorialMsg& t, Event& e) {
        e.stopPropagation();
        t.skipClicked();
    });
    // A box made again for a tick keeps the place of the one it replaces.
    if (index >= 0) setChildIndex(skipBox_.get(), index);
}

void VHTutorialMsg::btnSubmitClicked() {
    if (!parentVorhast) return;
    parentVorhast->playSound("btnLPressed");
    std::string code = stepCode;
    // Continue ends every box shown, so the opener starts its next step
    // from none.
    parentVorhast->unloadScreen("VHTutorialMsg");
    unLoad();
    tellOwner([&](auto& owner) { owner.tutorialStepDone(code); });
}

void VHTutorialMsg::toggleSkip() {
    if (!parentVorhast) return;
    parentVorhast->playSound("btnLPressed");
    isMusicChecked = !isMusicChecked;
    placeSkipBox();
}

void VHTutorialMsg::skipClicked() {
    if (!parentVorhast) return;
    toggleSkip();
    showDialogOption(parentVorhast->getNlsString("MSG_ASK_SKIPTUTORIAL"));
}

void VHTutorialMsg::dialogOptionClosed(bool confirmed) {
    VHScreen::dialogOptionClosed(confirmed);
    if (isUnloaded) return;
    if (confirmed) {
        tellOwner([](auto& owner) { owner.tutorialSkipped(); });
    } else {
        toggleSkip();
    }
}

void VHTutorialMsg::unLoad() {
    if (isUnloaded) return;
    if (parentVorhast) removeFromParent();
    VHScreen::unLoad();
}

}  // namespace vh
