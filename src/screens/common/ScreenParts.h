#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "core/AnswerLedger.h"
#include "core/ScreenKit.h"
#include "platform/display/Container.h"
#include "platform/display/Event.h"

namespace vh {

class InputField;
class Vorhast;

// The classic parts every screen is built of, whatever its subsystem.
namespace parts {

// Where a label goes and how it shows, in design units.
struct LabelAt {
    std::string name;
    float x = 0;
    float y = 0;
    float width = 0;
    // None: as high as its text.
    float height = 0;
    uint32_t color = 0xFFFFFF;
    bool wrap = false;
    // Word-wrapped in its box, and set smaller (fitFormat) and centred in
    // the box when the text needs more height than it has.
    bool fit = false;
};

// A kit label with its text, scaled and placed on top of `parent`; labels
// never catch taps, so the controls under them do.
std::shared_ptr<KitLabel> label(Vorhast& app, Container& parent, const TextFormat& format,
                                std::string text, const LabelAt& at);

// The format a text needs to stand on one line of w design units: the given
// one, or one set smaller; the translations differ in length.
TextFormat oneLine(Vorhast& app, const TextFormat& format, const std::string& text, float w);

// The format a text needs to fit a box of w x h design units, word-wrapped:
// the given one, or one set smaller, down to a size still read easily; the
// translations differ in length and a text is never cut off.
TextFormat fitFormat(Vorhast& app, const TextFormat& format, const std::string& text, float w,
                     float h);

// Shows a name someone chose on one line of w design units: whole when it
// fits, else cut behind an ellipsis, before its `keep` ending (a level) when
// the text has one.
void fitText(KitLabel& label, const std::string& text, float w, std::string_view keep = {});

// Where a text field goes on its backing picture, and how it shows, in
// design units.
struct InputAt {
    std::string name;
    // The backing is named after the field with "Back" appended.
    std::string_view backing = "backTextBlack";
    float x = 0;
    float y = 0;
    float width = 0;
    float height = 0;
    uint32_t color = 0xFFFFFF;
    bool masked = false;
    // The field's margin inside its backing on every side, and how much
    // lower than that it sits.
    float inset = 0;
    float drop = 2;
};

// A text field the player types into, on its backing.
std::shared_ptr<InputField> inputField(Vorhast& app, Container& parent, const TextFormat& format,
                                       const InputAt& at);

// A check box showing its tick, made as a button so it answers taps; one
// already in `slot` is replaced where it lies among the children, keeping its
// opacity and visibility.
void placeCheckBox(Vorhast& app, Container& parent, std::shared_ptr<DisplayObject>& slot,
                   bool ticked, std::string name, float x, float y, float size);

// A full-stage dimming layer of that name over everything `screen` shows;
// each dim lays one more, each undim lifts one, so pop-ups over pop-ups
// each keep theirs.
void dim(Vorhast& app, Container& screen, std::string_view name);
void undim(Container& screen, std::string_view name);

// Centres a dialog box of that design size on the stage, its title plate
// (hanging `hang` units above the box) included, so neither leaves it.
void centreDialog(Vorhast& app, DisplayObject& dialog, float width, float height, float hang = 20);

// The title plate over the top edge of a dialog, centred on it, with the
// title's text; in design units from the box's corner.
struct TitlePlate {
    std::string_view name = "titleBack";
    float width = 200;
    float height = 40;
    float top = -20;
    // The text keeps `inset` from the plate's ends; given a height, it is
    // fitted to that box (LabelAt::fit).
    float inset = 0;
    float textTop = -11;
    float textHeight = 0;
    uint32_t color = 0xFFFFFF;
};

// The frame of a dialog: the large box centred on the stage, the title
// plate with the text of `titleKey`, and the close cross on the box's top
// right corner.
struct DialogFrame {
    float width = 0;
    float height = 0;
    std::string_view titleKey;
    // How far over the box the plate reaches, for the centring.
    float hang = 20;
    TitlePlate plate;
    bool closeCross = true;
};

// Returns the close cross, to be wired; null for a frame without one.
std::shared_ptr<DisplayObject> dialogFrame(Vorhast& app, Container& dialog,
                                           const DialogFrame& frame);

// The first occurrence of the mark replaced, as the texts carry each once.
void replaceFirst(std::string& text, std::string_view mark, std::string_view by);

// The server took `rule` and has not answered within the reply wait: its
// answer, should it still come, is not acted on, and the silent connection
// is closed, so the next try opens one afresh.
void dropSilentServer(Vorhast& app, const RequestOwner& owner, const std::string& rule);

// Calls `f(screen)` on a Click of `control`, while the screen lives.
template <class S, class F>
void onClick(DisplayObject& control, const std::shared_ptr<S>& screen, F f) {
    control.addListener(EventType::Click, screen, [f = std::move(f)](S& s, Event& e) {
        e.stopPropagation();
        f(s);
    });
}

// The same on a control that may be missing: a missing one wires nothing.
template <class S, class F>
void onClick(const std::shared_ptr<DisplayObject>& control, const std::shared_ptr<S>& screen, F f) {
    if (control) onClick(*control, screen, std::move(f));
}

}  // namespace parts
}  // namespace vh
