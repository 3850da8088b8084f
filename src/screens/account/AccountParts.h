#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "core/AnswerLedger.h"
#include "core/ScreenKit.h"
#include "platform/anim/AnimClock.h"
#include "platform/classic/InputField.h"
#include "platform/display/Container.h"
#include "platform/runtime/Timer.h"

namespace vh {

class Clock;
class Vorhast;
struct BuildSettings;

namespace account {

// The format a text needs to fit a box of w x h design units, word-wrapped:
// the given one, or one set smaller, down to a size still read easily; the
// translations differ in length and a text is never cut off.
TextFormat fitFormat(Vorhast& app, const TextFormat& format, const std::string& text, float w,
                     float h);

// A text in design units on `parent`, scaled like every classic label,
// word-wrapped in its box; a text that needs more height than the box is
// set smaller (fitFormat) and centred in it.
std::shared_ptr<KitLabel> addLabel(Vorhast& app, Container& parent, const TextFormat& format,
                                   std::string name, std::string text, float x, float y, float w,
                                   float h, uint32_t color);

// An input field of the text table's face on a text backing, both in design
// units; the backing is named after the field with "Back" appended.
std::shared_ptr<InputField> addInput(Vorhast& app, Container& parent, std::string name,
                                     std::string_view backing, float x, float y, float w, float h,
                                     bool masked);

// A check box showing its tick, made as a button so it answers taps; one
// already in `slot` is replaced where it lies among the children, keeping its
// opacity and visibility.
void placeCheckBox(Vorhast& app, Container& parent, std::shared_ptr<DisplayObject>& slot,
                   bool ticked, std::string name, float x, float y, float size);

// A full-stage dimmer of that name on top of `parent`, which blocks taps on
// everything under it.
void addDimmer(Vorhast& app, Container& parent, std::string name);
// Takes every child of that name out of `parent`.
void removeNamed(Container& parent, std::string_view name);

// The dialog box of the account dialogs: the large background of 320 x 280
// design units centred on the stage with the title plate across its top
// edge holding the title.
void buildDialogBox(Vorhast& app, Container& dialog, std::string_view titleKey);
inline constexpr float kDialogW = 320;
inline constexpr float kDialogH = 280;

// The text of an error code the server sent, used as a key of its own: the
// code itself when the table has no text, "UNKNOW_MSG" when there is no code.
std::string errorText(const Vorhast& app, const std::optional<std::string>& code);

// The account server took `rule` and has not answered within the reply
// wait: its answer, should it still come, is not acted on, and the silent
// connection is closed, so the next try opens one afresh.
void dropSilentServer(Vorhast& app, const RequestOwner& owner, const std::string& rule);

// The word the registration sends for the platform it runs on.
std::string platformWord(const BuildSettings& flags);

// The tweens of one classic screen, advanced by the client's timers on the
// client's clock: the classic layer has no animation clock a screen reaches.
// Nothing moves once it is destroyed.
class ScreenTweens {
  public:
    ScreenTweens(TimerService& timers, const Clock& clock);
    AnimClock& clock() { return anim_; }

  private:
    AnimClock anim_;
    const Clock& clock_;
    int64_t lastMs_;
    Timer timer_;
};

}  // namespace account
}  // namespace vh
