/*
 * Gives the shared screen kit the measures and colours of the account dialogs, and turns an error
 * code or the build flags into the word to show or send. Nothing here keeps state between calls.
 */
#include "screens/account/AccountParts.h"

#include "core/Vorhast.h"
#include "screens/common/ScreenParts.h"

namespace vh::account {

std::shared_ptr<InputField> addInput(Vorhast& app, Container& parent, std::string name,
                                     std::string_view backing, float x, float y, float w, float h,
                                     bool masked) {
    // A copy, so dropping bold and setting size 15 for this field leaves the application's own
    // format as it is.
    TextFormat format = app.normalCenterFormat;
    format.bold = false;
    format.size = 15;
    // The field is a little lower than its backing and centred on it, so
    // the text sits in the middle of the drawn box.
    return parts::inputField(app, parent, format,
                             {.name = std::move(name),
                              .backing = backing,
                              .x = x,
                              .y = y,
                              .width = w,
                              .height = h,
                              .color = 0x141b2b,
                              .masked = masked,
                              .inset = 1,
                              .drop = 0});
}

void buildDialogBox(Vorhast& app, Container& dialog, std::string_view titleKey) {
    // The title keeps clear of the studs at the plate's ends.
    parts::dialogFrame(app, dialog,
                       {.width = kDialogW,
                        .height = kDialogH,
                        .titleKey = titleKey,
                        .hang = 0,
                        .plate = {.name = "titlePlate",
                                  .width = 220,
                                  .height = 30,
                                  .top = -12,
                                  .inset = 22,
                                  .textTop = -9,
                                  .textHeight = 24,
                                  .color = 0xf1e6c8},
                        .closeCross = false});
}

// Absent and empty differ here: a missing code is looked up as "UNKNOW_MSG", while an empty one is
// looked up as it stands.
std::string errorText(const Vorhast& app, const std::optional<std::string>& code) {
    return app.getNlsString(code ? *code : "UNKNOW_MSG");
}

// The order of the tests decides when several flags are set: iOS comes before Android, and both
// before isFash. isInstaller counts only together with isFash; on its own it gives "unknown".
std::string platformWord(const BuildSettings& flags) {
    if (flags.isIOS) return "IOS";
    if (flags.isAndroid) return "Android";
    if (flags.isFash) return flags.isInstaller ? "Installer" : "Desktop";
    return "unknown";
}

}  // namespace vh::account
