#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "core/ClassWide.h"
#include "core/OwnerCallback.h"
#include "core/ScreenKit.h"
#include "core/VHScreen.h"

namespace vh {

// The box a screen lays over itself to show one tutorial step: a face on
// its top edge, the step's text, an optional Continue button and an optional
// Skip check box. It reports Continue as tutorialStepDone(code) and a
// confirmed Skip as tutorialSkipped() to its opener.
class VHTutorialMsg : public VHScreen, public OwnedWindow {
  public:
    using VHScreen::VHScreen;

    // How often each step was shown since the character list last opened,
    // as decimal text.
    static inline ClassWide<std::map<std::string, std::string, std::less<>>> stepsDone{};
    static int isStepDone(std::string_view code);
    // Each character chosen meets the tutorial's steps afresh.
    static void forgetStepsShown() { stepsDone->clear(); }

    // Set by the opener before showTutorial; design units.
    int msgW = 0;
    int msgH = 0;
    std::string msgText;
    bool showOk = true;
    bool showSkip = true;
    std::string stepCode;
    bool isMusicChecked = false;

    void startAnim() override;
    // Counts one showing of the step and records its code.
    void setStepCode(const std::string& code);
    void showTutorial();
    // The box's size on the stage, in pixels; valid after showTutorial.
    float getMsgW() const;
    float getMsgH() const;
    void btnSubmitClicked();
    void skipClicked();
    // The answer to the skip question.
    void dialogOptionClosed(bool confirmed) override;
    void unLoad() override;

  private:
    void toggleSkip();
    void placeSkipBox();
    template <class F>
    void tellOwner(F&& f) {
        callOwner(owner, std::forward<F>(f));
    }

    std::shared_ptr<DisplayObject> skipBox_;
    float rowTop_ = 0;
};

}  // namespace vh
