// Wherever a field is pressed, dragged or double-clicked, and however its box,
// lines, wrapping, mask and composition change, the caret and selection stay
// on letters inside the text and the caret on finite geometry.
#include <cstdint>
#include <string>
#include <string_view>

#include "InputFieldRig.h"

using namespace vh::fuzz;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    FieldRig rig;
    auto& field = *rig.field;
    // The first byte holds the length of the text the field starts with;
    // the rest are steps.
    const size_t textLength = std::min<size_t>(data[0] % 64, size - 1);
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    field.setInputText(std::string(bytes.substr(1, textLength)));
    rig.requireSelectionInText();

    for (size_t i = 1 + textLength; i + 2 < size && i < kMaxStepBytes; i += 3) {
        const uint8_t op = data[i] % 7, a = data[i + 1], b = data[i + 2];
        const vh::Point at = pointFrom(a, b);
        switch (op) {
            case 0:
                field.pressAt(at, b & 1);
                break;
            case 1:
                field.dragTo(at);
                break;
            case 2:
                field.selectWordAt(at);
                break;
            case 3:
                field.keyDown(kKeys[a % kNavigationKeys], b, rig.clip.get());
                break;
            case 4:
                field.setComposition(bytes.substr(i + 1, a % 5), b % 8);
                break;
            case 5:
                rig.toggleModes(a);
                break;
            default:
                field.setBoxSize(b, static_cast<float>(a));
                break;
        }
        rig.requireSelectionInText();
        rig.requireFiniteGeometry(at);
    }
    return 0;
}
