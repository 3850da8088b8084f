/*
 * Builds the pieces that dialogs and screens share: labels, fitted texts, input fields, dimmers
 * and the dialog frame. Callers give positions and sizes in design units, and the functions scale
 * them for the stage through the app. Each piece is added on top of what its parent already holds,
 * so the order of calls decides what covers what. Children get names, by which undim finds its
 * layer again.
 */
#include "screens/characters/ScreenParts.h"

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

}  // namespace

// The box is sized in design units, and scaleLabel then scales the label as a whole; only the
// position is scaled by hand. The text must be set before the box is measured.
std::shared_ptr<KitLabel> label(Vorhast& app, Container& parent, const TextFormat& format,
                                std::string text, const LabelAt& at) {
    auto l = app.kit().label(format);
    l->setName(at.name);
    l->setColor(at.color);
    l->setWordWrap(at.wrap);
    l->setTouchable(false);
    l->setText(std::move(text));
    float h = at.height > 0 ? at.height : 0;
    l->setBoxSize(at.width, h);
    // Without a given height the width is set first and the height measured after it, since a
    // wrapped text's height depends on the width it wraps at.
    if (h == 0) l->setBoxSize(at.width, l->textHeight());
    app.scaleLabel(*l);
    l->setPosition(app.scaleVNumber(at.x), app.scaleVNumber(at.y));
    parent.addChild(l);
    return l;
}

// Tries the text in half-unit steps until it fits or the size reaches two thirds. For w 200 the
// room is 176, and a size of 18 may go down to 12; a text still too wide there is returned at 12
// all the same, so callers can't count on a fit. A format without a size comes back unchanged.
TextFormat oneLine(Vorhast& app, const TextFormat& format, const std::string& text, float w) {
    if (!format.size) return format;
    TextFormat fitted = format;
    auto probe = app.kit().label(fitted);
    probe->setWordWrap(false);
    probe->setText(text);
    // Down to two thirds of the size, which still reads on a phone.
    const float room = w * kMeasuredRoom;
    while (probe->textWidth() > room && *fitted.size > *format.size * 2 / 3) {
        fitted.size = *fitted.size - 0.5f;
        // A new probe for each size, since the format is handed over when the label is made.
        probe = app.kit().label(fitted);
        probe->setWordWrap(false);
        probe->setText(text);
    }
    return fitted;
}

// Splits off the ending only when the text really ends with it, and measures each shortened name
// together with that ending. With w 100, a name and its level must together stay within 88. An
// empty `keep` matches any text and adds nothing.
void fitText(KitLabel& label, const std::string& text, float w, std::string_view keep) {
    label.setWordWrap(false);
    const std::string ending = text.ends_with(keep) ? std::string(keep) : std::string();
    const std::string_view name = std::string_view(text).substr(0, text.size() - ending.size());
    const float room = w * kMeasuredRoom;
    // The label itself serves as the probe, so it holds whatever was tried last; the outer setText
    // puts the chosen text in.
    label.setText(cutToFit(name,
                           [&](std::string_view shown) {
                               label.setText(std::string(shown) + ending);
                               return label.textWidth() <= room;
                           }) +
                  ending);
}

std::shared_ptr<InputField> inputField(Vorhast& app, Container& parent, std::string name,
                                       const TextFormat& format, float x, float y, float width,
                                       float height) {
    // The backing goes in first so that the field lies over it, and its name is built before
    // `name` is moved away below. It is already on the parent when a kit of another kind makes
    // this function return null.
    app.placePicture(parent, "backTextBlack",
                     {.name = name + "Back", .x = x, .y = y, .width = width, .height = height});
    // The one kit is the classic one; its fonts are those of every label.
    auto* kit = dynamic_cast<ClassicScreenKit*>(&app.kit());
    if (!kit) return nullptr;
    auto field = std::make_shared<InputField>(kit->fonts());
    field->setName(std::move(name));
    field->setDefaultTextFormat(format);
    field->setTextColor(0xFFFFFF);
    field->setBoxSize(width, height);
    app.scaleLabel(*field);
    field->setPosition(app.scaleVNumber(x), app.scaleVNumber(y + 2));
    parent.addChild(field);
    return field;
}

void dim(Vorhast& app, Container& screen, std::string_view name) {
    // The layer lies in the screen, which may stand anywhere on the stage,
    // and reaches past the side bars of a wide stage.
    auto layer = app.kit().picture("backDisabled");
    layer->setName(std::string(name));
    layer->setWidth(app.stageW + 2 * app.displacementW + 100);
    layer->setHeight(app.stageH + 100);
    // The layer starts 50 stage units above and left of the stage corner, whatever the screen's
    // own position. The extra 100 in width and height makes up for that start and leaves 50 over
    // at the far side.
    Point local = screen.globalToLocal({-50, -50});
    layer->setPosition(local.x, local.y);
    screen.addChild(layer);
}

// Does nothing when no child has that name, so it may be called without checking first.
void undim(Container& screen, std::string_view name) {
    if (auto layer = screen.childByName(name)) screen.removeChild(layer);
}

void centreDialog(Vorhast& app, DisplayObject& dialog, float width, float height, float hang) {
    float x = (app.stageW - app.scaleVNumber(width)) / 2;
    // Box and hanging plate are centred as one block, then the box is moved down by the plate's
    // part. At scale 1, with a stage 320 high, a box of 240 and a hang of 20, y is 50: the plate
    // starts at 30 and the box ends at 290, leaving 30 at both ends.
    float y = (app.stageH - app.scaleVNumber(height + hang)) / 2 + app.scaleVNumber(hang);
    dialog.setPosition(x, y);
}

// Also positions the dialog, with the default hang of 20 that matches the title plate's y of -20.
// Call it before adding other content, as the background would cover anything placed earlier.
std::shared_ptr<DisplayObject> dialogFrame(Vorhast& app, Container& dialog, float width,
                                           float height, std::string_view titleKey) {
    centreDialog(app, dialog, width, height);
    app.placePicture(dialog, "dialogBackBig",
                     {.name = "background", .width = width, .height = height});
    app.placePicture(
        dialog, "dialogHeaderMed",
        {.name = "titleBack", .x = (width - 200) / 2, .y = -20, .width = 200, .height = 40});
    label(app, dialog, app.normalCenterFormat, app.getNlsString(titleKey),
          {.name = "titleLabel", .x = (width - 200) / 2, .y = -11, .width = 200});
    return app.placeButton(
        dialog, "btnCloseImgNormal", "btnCloseImgMo",
        {.name = "btnClose", .x = width - 26, .y = -9, .width = 35, .height = 35});
}

void replaceFirst(std::string& text, std::string_view mark, std::string_view by) {
    text = VHLocale::replaceOnce(std::move(text), mark, by);
}

}  // namespace vh::parts
