#include "screens/common/ScreenParts.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/Vorhast.h"
#include "core/kit/ClassicScreenKit.h"
#include "locale/VHLocale.h"
#include "platform/classic/InputField.h"
#include "utils/TextFit.h"

namespace vh::parts {

namespace {

// Texts are measured against a little less than their room: the scaled
// face is set at a whole pixel size, a little wider than the design size
// scaled.
constexpr float kMeasuredRoom = 0.88f;

// How a wrapped label too long for its box shrinks: in steps of half a
// point, to no less than this share of its format's size, measured a little
// narrower than drawn.
constexpr float kShrinkStep = 0.5f;
constexpr float kSmallestShare = 0.6f;
constexpr float kMeasureShare = 0.94f;

std::shared_ptr<KitLabel> wrappedLabel(Vorhast& app, const TextFormat& format,
                                       const std::string& text, float w, float h) {
    auto label = app.kit().label(format);
    label->setWordWrap(true);
    label->setBoxSize(w, h);
    label->setText(text);
    return label;
}

}  // namespace

std::shared_ptr<KitLabel> label(Vorhast& app, Container& parent, const TextFormat& format,
                                std::string text, const LabelAt& at) {
    const TextFormat shown = at.fit ? fitFormat(app, format, text, at.width, at.height) : format;
    auto l = app.kit().label(shown);
    l->setName(at.name);
    l->setColor(at.color);
    l->setWordWrap(at.wrap || at.fit);
    l->setTouchable(false);
    l->setText(std::move(text));
    float h = at.height > 0 ? at.height : 0;
    l->setBoxSize(at.width, h);
    if (h == 0) l->setBoxSize(at.width, l->textHeight());
    float top = at.y;
    if (at.fit && shown.size != format.size && l->textHeight() <= h) {
        top += (h - l->textHeight()) / 2;
    }
    app.scaleLabel(*l);
    l->setPosition(app.scaleVNumber(at.x), app.scaleVNumber(top));
    parent.addChild(l);
    return l;
}

TextFormat oneLine(Vorhast& app, const TextFormat& format, const std::string& text, float w) {
    if (!format.size) return format;
    TextFormat fitted = format;
    const auto widthAt = [&](float size) {
        fitted.size = size;
        auto probe = app.kit().label(fitted);
        probe->setWordWrap(false);
        probe->setText(text);
        return probe->textWidth();
    };
    const float room = w * kMeasuredRoom;
    const float top = *format.size;
    const float width = widthAt(top);
    if (width <= room) return format;
    // Half a point smaller at each step, down to two thirds of the size,
    // which still reads on a phone: the largest step that fits, else the
    // last. A text's width grows with its size, nearly in proportion, so
    // the step its width points at is tried first and only its neighbours
    // after it, not every step from the top.
    std::vector<float> steps{top};
    while (steps.back() > top * 2 / 3) steps.push_back(steps.back() - 0.5f);
    const size_t last = steps.size() - 1;
    if (last == 0) return fitted;
    const float guess = std::ceil((top - top * room / width) / 0.5f);
    size_t k = std::clamp<size_t>(guess > 0 ? static_cast<size_t>(guess) : 1, 1, last);
    if (widthAt(steps[k]) <= room) {
        while (k > 1 && widthAt(steps[k - 1]) <= room) --k;
    } else {
        while (k < last && widthAt(steps[k + 1]) > room) ++k;
        if (k < last) ++k;
    }
    fitted.size = steps[k];
    return fitted;
}

TextFormat fitFormat(Vorhast& app, const TextFormat& format, const std::string& text, float w,
                     float h) {
    if (!format.size) return format;
    // One line always fits, even in a box drawn a little lower than a line.
    const float room = std::max(h, wrappedLabel(app, format, "Ag", w, h)->textHeight());
    const float measureW = w * kMeasureShare;
    TextFormat fitted = format;
    const auto fits = [&](float size) {
        fitted.size = size;
        return wrappedLabel(app, fitted, text, measureW, h)->textHeight() <= room;
    };
    if (fits(*format.size)) return format;
    // A step smaller at a time while the next step keeps the given share.
    fitted.size =
        largestFittingSize(*format.size, kShrinkStep, *format.size * kSmallestShare, fits);
    return fitted;
}

void fitText(KitLabel& label, const std::string& text, float w, std::string_view keep) {
    label.setWordWrap(false);
    const std::string ending = text.ends_with(keep) ? std::string(keep) : std::string();
    const std::string_view name = std::string_view(text).substr(0, text.size() - ending.size());
    const float room = w * kMeasuredRoom;
    label.setText(cutToFit(name,
                           [&](std::string_view shown) {
                               label.setText(std::string(shown) + ending);
                               return label.textWidth() <= room;
                           }) +
                  ending);
}

std::shared_ptr<InputField> inputField(Vorhast& app, Container& parent, const TextFormat& format,
                                       const InputAt& at) {
    app.placePicture(
        parent, at.backing,
        {.name = at.name + "Back", .x = at.x, .y = at.y, .width = at.width, .height = at.height});
    // A kit of another kind gives faces that hold none: the field stays,
    // empty of glyphs, so no screen holds a missing one.
    auto field = std::make_shared<InputField>(ClassicScreenKit::fontsOf(app.kit()));
    field->setName(at.name);
    field->setDefaultTextFormat(format);
    field->setTextColor(at.color);
    field->setDisplayAsPassword(at.masked);
    field->setBoxSize(at.width - 2 * at.inset, at.height - 2 * at.inset);
    app.scaleLabel(*field);
    field->setPosition(app.scaleVNumber(at.x + at.inset),
                       app.scaleVNumber(at.y + at.inset + at.drop));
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
    // A box shows one picture in every state, ticked or not.
    const char* look = ticked ? "CheckBoxEnabled" : "CheckBoxDisabled";
    slot =
        app.placeButton(parent, look, look,
                        {.name = std::move(name), .x = x, .y = y, .width = size, .height = size});
    if (index >= 0) parent.setChildIndex(slot.get(), index);
    slot->setAlpha(alpha);
    slot->setVisible(visible);
}

void dim(Vorhast& app, Container& screen, std::string_view name) {
    // The layer lies in the screen, which may stand anywhere on the stage,
    // and reaches past the side bars of a wide stage.
    auto layer = app.kit().picture("backDisabled");
    layer->setName(std::string(name));
    layer->setWidth(app.stageW + 2 * app.displacementW + 100);
    layer->setHeight(app.stageH + 100);
    Point local = screen.globalToLocal({-50, -50});
    layer->setPosition(local.x, local.y);
    screen.addChild(layer);
}

void undim(Container& screen, std::string_view name) {
    if (auto layer = screen.childByName(name)) screen.removeChild(layer);
}

void centreDialog(Vorhast& app, DisplayObject& dialog, float width, float height, float hang) {
    float x = (app.stageW - app.scaleVNumber(width)) / 2;
    float y = (app.stageH - app.scaleVNumber(height + hang)) / 2 + app.scaleVNumber(hang);
    dialog.setPosition(x, y);
}

std::shared_ptr<DisplayObject> dialogFrame(Vorhast& app, Container& dialog,
                                           const DialogFrame& frame) {
    const TitlePlate& plate = frame.plate;
    centreDialog(app, dialog, frame.width, frame.height, frame.hang);
    app.placePicture(dialog, "dialogBackBig",
                     {.name = "background", .width = frame.width, .height = frame.height});
    const float plateX = (frame.width - plate.width) / 2;
    app.placePicture(dialog, "dialogHeaderMed",
                     {.name = std::string(plate.name),
                      .x = plateX,
                      .y = plate.top,
                      .width = plate.width,
                      .height = plate.height});
    label(app, dialog, app.normalCenterFormat, app.getNlsString(frame.titleKey),
          {.name = "titleLabel",
           .x = plateX + plate.inset,
           .y = plate.textTop,
           .width = plate.width - 2 * plate.inset,
           .height = plate.textHeight,
           .color = plate.color,
           .fit = plate.textHeight > 0});
    if (!frame.closeCross) return nullptr;
    return app.placeButton(
        dialog, "btnCloseImgNormal", "btnCloseImgMo",
        {.name = "btnClose", .x = frame.width - 26, .y = -9, .width = 35, .height = 35});
}

void replaceFirst(std::string& text, std::string_view mark, std::string_view by) {
    text = VHLocale::replaceOnce(std::move(text), mark, by);
}

void dropSilentServer(Vorhast& app, const RequestOwner& owner, const std::string& rule) {
    app.markStale(rule, owner);
    app.disconnectAll();
}

}  // namespace vh::parts
