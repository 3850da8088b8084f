#pragma once
// What the input field targets share: one field, focused on a small classic
// stage with headless text input and clipboard, in the packaged TrueType face,
// and the checks every step of every target keeps.
#include <SDL_keycode.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

#include "fuzz/FuzzChecks.h"
#include "platform/classic/ClassicLayer.h"
#include "platform/classic/InputField.h"
#include "platform/classic/TextInputService.h"
#include "platform/classic/TrueTypeFonts.h"

namespace vh::fuzz {

inline void require(bool ok) {
    if (!ok) std::abort();
}

inline void requireValid(std::string_view s) {
    require(isValidUtf8(s));
}

// Editing keys and shortcuts, navigation first.
inline constexpr int32_t kKeys[] = {SDLK_LEFT, SDLK_RIGHT,     SDLK_UP,     SDLK_DOWN,   SDLK_HOME,
                                    SDLK_END,  SDLK_BACKSPACE, SDLK_DELETE, SDLK_RETURN, SDLK_a,
                                    SDLK_c,    SDLK_x,         SDLK_v};
inline constexpr size_t kNavigationKeys = 6;

// Where an editing or pointer target stops reading steps. Each step lays the
// whole text out again, so a long input costs the square of its length; a
// hundred steps already make a text of many lines that scrolls past the box
// either way.
inline constexpr size_t kMaxStepBytes = 300;

// Loaded once: reading the faces is not what is fuzzed.
inline std::shared_ptr<TrueTypeFonts> packagedFonts() {
    static auto f = [] {
        auto t = std::make_shared<TrueTypeFonts>();
        t->registerFace("Alger", TrueTypeFonts::filesIn(VH_FONT_DIR));
        return t;
    }();
    return f;
}

// A field as a screen has one: on a stage, focused, with a clipboard.
struct FieldRig {
    ClassicLayer layer{120, 80};
    std::shared_ptr<HeadlessTextInput> ime = std::make_shared<HeadlessTextInput>();
    std::shared_ptr<HeadlessClipboard> clip = std::make_shared<HeadlessClipboard>();
    FocusManager focus{layer.stage(), ime, clip};
    std::shared_ptr<InputField> field = std::make_shared<InputField>(packagedFonts());

    FieldRig() {
        TextFormat f;
        f.font = "Alger";
        f.size = 12;
        field->setDefaultTextFormat(f);
        field->setBoxSize(80, 40);
        layer.stage()->addChild(field);
        focus.setFocus(field);
    }

    // The field's own state after any step: caret and anchor inside the text
    // and on letter boundaries.
    void requireSelectionInText() const {
        const auto& m = field->model();
        require(m.caret() <= m.text().size() && m.anchor() <= m.text().size());
        require(startsLetter(m.text(), m.caret()) && startsLetter(m.text(), m.anchor()));
    }

    // Flips the mask, the lines and the wrapping, as three bits ask.
    void toggleModes(uint8_t bits) {
        if (bits & 1) field->setDisplayAsPassword(!field->displayAsPassword());
        if (bits & 2) field->setInputMultiline(!field->multiline());
        if (bits & 4) field->setWordWrap(!field->wordWrap());
    }

    // Geometry after any step: a finite caret, and a point maps into the
    // shown text.
    void requireFiniteGeometry(Point at) {
        const Rect c = field->caretBounds();
        require(std::isfinite(c.x) && std::isfinite(c.y) && std::isfinite(c.height));
        require(field->offsetAt(at) <=
                field->model().displayText().size() + field->composition().size());
    }
};

// A point around the field's box (and past it), from two bytes.
inline Point pointFrom(uint8_t a, uint8_t b) {
    return {static_cast<float>(a) - 20.f, static_cast<float>(b) - 20.f};
}

}  // namespace vh::fuzz
