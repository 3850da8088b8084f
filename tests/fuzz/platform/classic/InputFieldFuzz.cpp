// Whatever is typed, composed, pressed, dragged or keyed into an input field,
// its text stays valid UTF-8, its caret inside the text and on screen
// geometry that is finite, and a password never reaches the clipboard.
#include <SDL_keycode.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

#include "platform/classic/ClassicLayer.h"
#include "platform/classic/InputField.h"
#include "platform/classic/TextInputService.h"
#include "platform/classic/TrueTypeFonts.h"
#include "platform/text/Utf8.h"

namespace {

void require(bool ok) {
    if (!ok) std::abort();
}

// Valid exactly when sanitising would keep the text as it is: every letter
// read encodes back to its own bytes. Checked in place, without the copy.
void requireValid(std::string_view s) {
    std::string letter;
    for (size_t i = 0; i < s.size();) {
        const size_t start = i;
        const char32_t cp = vh::utf8::decode(s, i);
        letter.clear();
        vh::utf8::append(letter, cp);
        require(i > start && s.substr(start, i - start) == letter);
    }
}

bool startsLetter(std::string_view s, size_t i) {
    return i == s.size() || (i < s.size() && (static_cast<uint8_t>(s[i]) & 0xC0) != 0x80);
}

const int32_t kKeys[] = {SDLK_LEFT, SDLK_RIGHT,     SDLK_UP,     SDLK_DOWN,   SDLK_HOME,
                         SDLK_END,  SDLK_BACKSPACE, SDLK_DELETE, SDLK_RETURN, SDLK_a,
                         SDLK_c,    SDLK_x,         SDLK_v};

std::shared_ptr<vh::TrueTypeFonts> fonts() {
    static auto f = [] {
        auto t = std::make_shared<vh::TrueTypeFonts>();
        t->registerFace("Alger", vh::TrueTypeFonts::filesIn(VH_FONT_DIR));
        return t;
    }();
    return f;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    vh::ClassicLayer layer(120, 80);
    auto ime = std::make_shared<vh::HeadlessTextInput>();
    auto clip = std::make_shared<vh::HeadlessClipboard>();
    vh::FocusManager focus(layer.stage(), ime, clip);
    auto field = std::make_shared<vh::InputField>(fonts());
    vh::TextFormat f;
    f.font = "Alger";
    f.size = 12;
    field->setDefaultTextFormat(f);
    field->setBoxSize(80, 40);
    layer.stage()->addChild(field);
    focus.setFocus(field);
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);

    size_t lastSize = 0;
    for (size_t i = 0; i + 2 < size && i < 600; i += 3) {
        const uint8_t op = data[i] % 9, a = data[i + 1], b = data[i + 2];
        const vh::Point at{static_cast<float>(a) - 20.f, static_cast<float>(b) - 20.f};
        clip->contents = "clip\xC3\xB1";
        const bool password = field->displayAsPassword();
        const auto before = clip->contents;
        switch (op) {
            case 0:
                field->typed(bytes.substr(i + 1, 2 + a % 4));
                break;
            case 1:
                field->keyDown(kKeys[a % std::size(kKeys)], b, clip.get());
                break;
            case 2:
                field->pressAt(at, b & 1);
                break;
            case 3:
                field->dragTo(at);
                break;
            case 4:
                field->selectWordAt(at);
                break;
            case 5:
                field->setComposition(bytes.substr(i + 1, a % 5), b % 8);
                break;
            case 6:
                if (a & 1) field->setDisplayAsPassword(!password);
                if (a & 2) field->setInputMultiline(!field->multiline());
                if (a & 4) field->setWordWrap(!field->wordWrap());
                if (a & 8) field->setBoxSize(b, static_cast<float>(a));
                break;
            case 7:
                field->setMaxChars(a % 12);
                break;
            default:
                if (a % 16 == 0) layer.renderFrame();
                break;
        }
        if (password) require(clip->contents == before || op == 6);
        const auto& m = field->model();
        // The text is read whole only when it may have changed; in valid text
        // the selection is valid when both its ends start a letter.
        if (op <= 1 || op == 5 || m.text().size() != lastSize) {
            requireValid(m.text());
            lastSize = m.text().size();
        }
        require(m.caret() <= m.text().size() && m.anchor() <= m.text().size());
        require(startsLetter(m.text(), m.caret()) && startsLetter(m.text(), m.anchor()));
        const vh::Rect c = field->caretBounds();
        require(std::isfinite(c.x) && std::isfinite(c.y) && std::isfinite(c.height));
        require(field->offsetAt(at) <= m.displayText().size() + field->composition().size());
    }
    layer.renderFrame();
    return 0;
}
