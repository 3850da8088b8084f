// Whatever is typed, composed, keyed or pasted into an input field, its text
// stays valid UTF-8 within its length, its caret and selection on letters
// inside the text, and a password never reaches the clipboard.
#include <cstdint>
#include <string_view>

#include "InputFieldRig.h"

using namespace vh::fuzz;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FieldRig rig;
    auto& field = *rig.field;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);

    size_t lastSize = 0;
    for (size_t i = 0; i + 2 < size && i < kMaxStepBytes; i += 3) {
        const uint8_t op = data[i] % 6, a = data[i + 1], b = data[i + 2];
        rig.clip->contents = "clip\xC3\xB1";
        const bool password = field.displayAsPassword();
        switch (op) {
            case 0:
                field.typed(bytes.substr(i + 1, 2 + a % 4));
                break;
            case 1:
                field.keyDown(kKeys[a % std::size(kKeys)], b, rig.clip.get());
                break;
            case 2:
                field.setComposition(bytes.substr(i + 1, a % 5), b % 8);
                break;
            case 3:
                field.setMaxChars(a % 12);
                break;
            default:
                rig.toggleModes(a & 3);
                break;
        }
        if (password && op != 4 && op != 5) require(rig.clip->contents == "clip\xC3\xB1");
        const auto& m = field.model();
        // The text is read whole only when it may have changed; in valid text
        // the selection is valid when both its ends start a letter.
        if (op <= 2 || m.text().size() != lastSize) {
            requireValid(m.text());
            lastSize = m.text().size();
        }
        rig.requireSelectionInText();
    }
    rig.requireFiniteGeometry({40, 20});
    return 0;
}
