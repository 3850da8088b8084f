#include "screens/account/AccountParts.h"

#include <algorithm>

#include "core/Vorhast.h"
#include "core/kit/ClassicScreenKit.h"
#include "platform/runtime/Clock.h"

namespace vh::account {

namespace {

// One step of the tweens' clock; the frame loop decides how often it comes.
constexpr int64_t kTweenStepMs = 16;

// How a label too long for its box shrinks: in steps of half a point, to
// no less than this share of its format's size.
constexpr float kShrinkStep = 0.5f;
constexpr float kSmallestShare = 0.6f;
constexpr float kMeasureShare = 0.94f;

std::shared_ptr<TrueTypeFonts> fontsOf(Vorhast& app) {
    return ClassicScreenKit::fontsOf(app.kit());
}

}  // namespace

namespace {

std::shared_ptr<KitLabel> wrappedLabel(Vorhast& app, const TextFormat& format,
                                       const std::string& text, float w, float h) {
    auto label = app.kit().label(format);
    label->setWordWrap(true);
    label->setBoxSize(w, h);
    label->setText(text);
    return label;
}

}  // namespace

TextFormat fitFormat(Vorhast& app, const TextFormat& format, const std::string& text, float w,
                     float h) {
    if (!format.size) return format;
    // One line always fits, even in a box drawn a little lower than a line.
    const float room = std::max(h, wrappedLabel(app, format, "Ag", w, h)->textHeight());
    // Measured a little narrower than drawn: the scaled face is set at a
    // whole pixel size, a little wider than the design size scaled.
    const float measureW = w * kMeasureShare;
    TextFormat fitted = format;
    while (wrappedLabel(app, fitted, text, measureW, h)->textHeight() > room &&
           *fitted.size - kShrinkStep >= *format.size * kSmallestShare) {
        fitted.size = *fitted.size - kShrinkStep;
    }
    return fitted;
}

std::shared_ptr<KitLabel> addLabel(Vorhast& app, Container& parent, const TextFormat& format,
                                   std::string name, std::string text, float x, float y, float w,
                                   float h, uint32_t color) {
    const TextFormat fitted = fitFormat(app, format, text, w, h);
    auto label = wrappedLabel(app, fitted, text, w, h);
    float top = y;
    if (fitted.size != format.size && label->textHeight() <= h) {
        top += (h - label->textHeight()) / 2;
    }
    label->setName(std::move(name));
    label->setColor(color);
    label->setTouchable(false);
    app.scaleLabel(*label);
    label->setPosition(app.scaleVNumber(x), app.scaleVNumber(top));
    parent.addChild(label);
    return label;
}

std::shared_ptr<InputField> addInput(Vorhast& app, Container& parent, std::string name,
                                     std::string_view backing, float x, float y, float w, float h,
                                     bool masked) {
    app.placePicture(parent, backing,
                     {.name = name + "Back", .x = x, .y = y, .width = w, .height = h});
    auto field = std::make_shared<InputField>(fontsOf(app));
    field->setName(std::move(name));
    TextFormat format = app.normalCenterFormat;
    format.bold = false;
    format.size = 15;
    field->setDefaultTextFormat(format);
    field->setTextColor(0x141b2b);
    field->setDisplayAsPassword(masked);
    // The field is a little lower than its backing and centred on it, so
    // the text sits in the middle of the drawn box.
    const float inset = 1;
    field->setBoxSize(w - 2 * inset, h - 2 * inset);
    app.scaleLabel(*field);
    field->setPosition(app.scaleVNumber(x + inset), app.scaleVNumber(y + inset));
    parent.addChild(field);
    return field;
}

void placeCheckBox(Vorhast& app, Container& parent, std::shared_ptr<DisplayObject>& slot,
                   bool ticked, std::string name, float x, float y, float size) {
    float alpha = 1;
    bool visible = true;
    int index = -1;
    if (slot) {
        alpha = slot->alpha();
        visible = slot->visible();
        index = parent.childIndex(slot.get());
        parent.removeChild(slot);
    }
    const char* look = ticked ? "CheckBoxEnabled" : "CheckBoxDisabled";
    slot =
        app.placeButton(parent, look, look,
                        {.name = std::move(name), .x = x, .y = y, .width = size, .height = size});
    if (index >= 0) parent.setChildIndex(slot.get(), index);
    slot->setAlpha(alpha);
    slot->setVisible(visible);
}

void addDimmer(Vorhast& app, Container& parent, std::string name) {
    auto dim = app.kit().picture("backDisabled");
    dim->setName(std::move(name));
    // A little larger than the stage, so no edge shows wherever the parent
    // stands.
    dim->setPosition(-parent.x() - 2, -parent.y() - 2);
    dim->setWidth(app.stageW + 4);
    dim->setHeight(app.stageH + 4);
    parent.addChild(dim);
}

void removeNamed(Container& parent, std::string_view name) {
    while (auto c = parent.childByName(name)) parent.removeChild(c);
}

void buildDialogBox(Vorhast& app, Container& dialog, std::string_view titleKey) {
    app.placePicture(dialog, "dialogBackBig",
                     {.name = "background", .width = kDialogW, .height = kDialogH});
    app.placePicture(dialog, "dialogHeaderMed",
                     {.name = "titlePlate", .x = 50, .y = -12, .width = 220, .height = 30});
    // The title keeps clear of the studs at the plate's ends.
    addLabel(app, dialog, app.normalCenterFormat, "titleLabel", app.getNlsString(titleKey), 72, -9,
             176, 24, 0xf1e6c8);
    dialog.setPosition((app.stageW - app.scaleVNumber(kDialogW)) / 2,
                       (app.stageH - app.scaleVNumber(kDialogH)) / 2);
}

std::string errorText(const Vorhast& app, const std::optional<std::string>& code) {
    return app.getNlsString(code ? *code : "UNKNOW_MSG");
}

std::string platformWord(const BuildSettings& flags) {
    if (flags.isIOS) return "IOS";
    if (flags.isAndroid) return "Android";
    if (flags.isFash) return flags.isInstaller ? "Installer" : "Desktop";
    return "unknown";
}

ScreenTweens::ScreenTweens(TimerService& timers, const Clock& clock)
    : clock_(clock), lastMs_(clock.nowMs()), timer_(timers, kTweenStepMs) {
    timer_.onTick([this] {
        const int64_t now = clock_.nowMs();
        const double seconds = static_cast<double>(now - lastMs_) / 1000.0;
        lastMs_ = now;
        anim_.advanceTime(seconds);
    });
    timer_.start();
}

void dropSilentServer(Vorhast& app, const RequestOwner& owner, const std::string& rule) {
    app.markStale(rule, owner);
    app.disconnectAll();
}

}  // namespace vh::account
