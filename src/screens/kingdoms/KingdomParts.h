#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/Vorhast.h"

namespace vh {

class Container;
class DisplayObject;
class KitLabel;

// What the two kingdom screens are both made of.
namespace kingdoms {

// A text button of the kingdom screens: the action-button pictures and a
// white caption centred on them, named after the button with "Text".
struct TextButton {
    std::shared_ptr<DisplayObject> button;
    std::shared_ptr<KitLabel> text;
};
struct ButtonAt {
    float x = 0;
    float y = 0;
    float width = 0;
    float height = 0;
};
TextButton textButton(Vorhast& app, Container& parent, const std::string& name, const char* key,
                      const TextFormat& format, const ButtonAt& at);

// Where a screen's rows lie, in design units: the first row's corner, the
// rows' width and the step from one row to the next.
struct RowsAt {
    float x = 0;
    float y = 0;
    float width = 0;
    float step = 0;
    size_t count = 0;
};
// The separator lines above and below the rows.
void separators(Vorhast& app, Container& box, const RowsAt& at);
// The separators and the pool of rows between them, named `prefix` and
// their index, hidden until a page fills them.
template <class Slot>
std::vector<std::shared_ptr<Slot>> rowPool(Vorhast& app, Container& box, const std::string& prefix,
                                           const RowsAt& at) {
    separators(app, box, at);
    std::vector<std::shared_ptr<Slot>> rows;
    for (size_t i = 0; i < at.count; ++i) {
        auto slot = Slot::create(app);
        slot->setName(prefix + std::to_string(i));
        slot->setPosition(app.scaleVNumber(at.x),
                          app.scaleVNumber(at.y + static_cast<float>(i) * at.step));
        slot->setVisible(false);
        box.addChild(slot);
        rows.push_back(slot);
    }
    return rows;
}

// Tells the screen a kingdom pop-up lies over (the hub, the own kingdom)
// that it closed, while that screen lives.
void tellClosed(const std::weak_ptr<ScreenBase>& opener);

// The word of a kingdom role: noble, counselor, emperor; none for another
// code.
std::string roleWord(const Vorhast& app, const std::string& role);

}  // namespace kingdoms
}  // namespace vh
