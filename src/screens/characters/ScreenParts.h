#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "core/ScreenKit.h"
#include "platform/display/Container.h"
#include "platform/display/Event.h"

namespace vh {

class InputField;
class Vorhast;

namespace parts {

// Where a label goes and how it shows, in design units.
struct LabelAt {
    std::string name;
    float x = 0;
    float y = 0;
    float width = 0;
    float height = 0;
    uint32_t color = 0xFFFFFF;
    bool wrap = false;
};

// A kit label with its text, scaled and placed on top of `parent`; labels
// never catch taps, so the controls under them do.
std::shared_ptr<KitLabel> label(Vorhast& app, Container& parent, const TextFormat& format,
                                std::string text, const LabelAt& at);

// The format a text needs to stand on one line of w design units: the given
// one, or one set smaller; the translations differ in length.
TextFormat oneLine(Vorhast& app, const TextFormat& format, const std::string& text, float w);

// Shows a name someone chose on one line of w design units: whole when it
// fits, else cut behind an ellipsis, before its `keep` ending (a level) when
// the text has one.
void fitText(KitLabel& label, const std::string& text, float w, std::string_view keep = {});

// A text field the player types into, on a dark backing of the same size.
std::shared_ptr<InputField> inputField(Vorhast& app, Container& parent, std::string name,
                                       const TextFormat& format, float x, float y, float width,
                                       float height);

// A full-stage dimming layer of that name over everything `screen` shows.
void dim(Vorhast& app, Container& screen, std::string_view name);
void undim(Container& screen, std::string_view name);

// Centres a dialog box of that design size on the stage, its title plate
// (hanging `hang` units above the box) included, so neither leaves it.
void centreDialog(Vorhast& app, DisplayObject& dialog, float width, float height, float hang = 20);

// The frame every dialog of these screens has, in design units: the large
// box, the title plate over its top edge with the text of `titleKey`, and
// the close cross on its top right corner (returned, to be wired).
std::shared_ptr<DisplayObject> dialogFrame(Vorhast& app, Container& dialog, float width,
                                           float height, std::string_view titleKey);

// The first occurrence of the mark replaced, as the texts carry each once.
void replaceFirst(std::string& text, std::string_view mark, std::string_view by);

// Calls `f(screen)` on a Click of `control`, while the screen lives.
template <class S, class F>
void onClick(DisplayObject& control, const std::shared_ptr<S>& screen, F f) {
    control.addListener(EventType::Click, screen, [f = std::move(f)](S& s, Event& e) {
        e.stopPropagation();
        f(s);
    });
}

}  // namespace parts
}  // namespace vh
