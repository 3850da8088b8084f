/*
 * Builds the pieces the kingdom screens share, placed in design units, and passes a pop-up's
 * closing on to the screen beneath it.
 */
#include "screens/kingdoms/KingdomParts.h"

#include "core/OwnerCallback.h"
#include "screens/common/ScreenParts.h"
#include "screens/common/SubWindowHost.h"

namespace vh::kingdoms {

TextButton textButton(Vorhast& app, Container& parent, const std::string& name, const char* key,
                      const TextFormat& format, const ButtonAt& at) {
    TextButton b;
    b.button = app.placeButton(
        parent, "btnActionIMG", "btnActionIMGMO",
        {.name = name, .x = at.x, .y = at.y, .width = at.width, .height = at.height});
    const std::string text = app.getNlsString(key);
    // The caption keeps 2 units free on both sides: a button 66 wide fits its text into 62,
    // starting at x + 2.
    const TextFormat fitted = parts::oneLine(app, format, text, at.width - 4);
    b.text = parts::label(app, parent, fitted, text,
                          {.name = name + "Text",
                           .x = at.x + 2,
                           .y = at.y + at.height / 2 - 7,
                           .width = at.width - 4,
                           .color = 0xFFFFFF});
    return b;
}

void separators(Vorhast& app, Container& box, const RowsAt& at) {
    const float below = at.y + static_cast<float>(at.count) * at.step;
    for (auto [name, y] : {std::pair{"separator1", at.y - 3}, {"separator2", below}}) {
        app.placePicture(box, "backOpaque",
                         {.name = name, .x = at.x, .y = y, .width = at.width, .height = 1});
    }
}

void tellClosed(const std::weak_ptr<ScreenBase>& opener) {
    callOwner(opener, [](ScreenBase& s) {
        // An opener that is no SubWindowHost is passed over without a word.
        if (auto* host = dynamic_cast<SubWindowHost*>(&s)) host->subWindowClosed();
    });
}

// Codes are compared as exact text; an unknown one gives an empty word, which lets the caller
// leave out the space after it as well.
std::string roleWord(const Vorhast& app, const std::string& role) {
    if (role == "8") return app.getNlsString("SOLDIER");
    if (role == "16") return app.getNlsString("PRINCE");
    if (role == "32") return app.getNlsString("KING");
    return {};
}

}  // namespace vh::kingdoms
