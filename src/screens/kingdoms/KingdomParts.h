#pragma once

#include <memory>
#include <string>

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

// The word of a kingdom role: noble, counselor, emperor; none for another
// code.
std::string roleWord(const Vorhast& app, const std::string& role);

}  // namespace kingdoms
}  // namespace vh
