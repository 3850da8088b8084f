// However a field's text, composition, selection, box and caret blink change
// between frames, drawing the layer stays inside its frame and the field
// keeps a selection inside its text.
#include <cstdint>
#include <string_view>

#include "InputFieldRig.h"

using namespace vh::fuzz;

namespace {
void drawFrame(FieldRig& rig) {
    const auto& frame = rig.layer.renderFrame();
    require(frame.width() == 120 && frame.height() == 80);
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FieldRig rig;
    auto& field = *rig.field;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);

    // A frame after the steps whose top bit asks for one, and after the
    // last: a frame after every step made composing most of the run, where
    // one after several changes draws their damage together, as the client's
    // frame loop does. Drawing is what is fuzzed here, so the steps are few.
    size_t i = 0;
    for (; i + 2 < size && i < 96; i += 3) {
        const uint8_t op = data[i] % 7, a = data[i + 1], b = data[i + 2];
        switch (op) {
            case 0:
                field.typed(bytes.substr(i + 1, 2 + a % 4));
                break;
            case 1:
                field.setComposition(bytes.substr(i + 1, a % 5), b % 8);
                break;
            case 2:
                field.pressAt(pointFrom(a, b), false);
                break;
            case 3:
                field.dragTo(pointFrom(a, b));
                break;
            case 4:
                rig.toggleModes(a);
                break;
            case 5:
                field.setBoxSize(b, static_cast<float>(a));
                break;
            default:
                // The caret blinks on the manager's clock.
                rig.focus.advanceTime(a * (vh::FocusManager::kBlinkSeconds / 64));
                break;
        }
        if (data[i] & 0x80) drawFrame(rig);
        rig.requireSelectionInText();
    }
    if (i > 0) drawFrame(rig);
    return 0;
}
