#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/classic/InputField.h"
#include "platform/display/Container.h"

namespace vh {

class Vorhast;
struct BuildSettings;

// The look the account dialogs share, built of the screen kit.
namespace account {

// An input field of the text table's face on a text backing, both in design
// units; the backing is named after the field with "Back" appended.
std::shared_ptr<InputField> addInput(Vorhast& app, Container& parent, std::string name,
                                     std::string_view backing, float x, float y, float w, float h,
                                     bool masked);

// The dialog box of the account dialogs: the large background of 320 x 280
// design units centred on the stage with the title plate across its top
// edge holding the title, and no close cross.
void buildDialogBox(Vorhast& app, Container& dialog, std::string_view titleKey);
inline constexpr float kDialogW = 320;
inline constexpr float kDialogH = 280;

// The text of an error code the server sent, used as a key of its own: the
// code itself when the table has no text, "UNKNOW_MSG" when there is no code.
std::string errorText(const Vorhast& app, const std::optional<std::string>& code);

// The word the registration sends for the platform it runs on.
std::string platformWord(const BuildSettings& flags);

}  // namespace account
}  // namespace vh
