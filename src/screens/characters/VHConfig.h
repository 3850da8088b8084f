#pragma once

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "core/ScreenKit.h"
#include "core/VHScreen.h"

namespace vh {

// The options: mute sounds and music, the duel's card size, the window's
// resolution in installer builds, the website and forum, and quitting on
// Android. Choices are applied and stored only by OK; the opener is called
// back however the dialog closes.
class VHConfig : public VHScreen {
  public:
    using VHScreen::VHScreen;

    static constexpr std::array<const char*, 4> cardSized = {"CS_VERY_SMALL", "CS_SMALL",
                                                             "CS_MEDIUM", "CS_BIG"};
    static constexpr std::array<const char*, 4> sResolution = {"640", "800", "1024", "full"};
    static constexpr std::array<const char*, 4> sResolutionValues = {"640x480", "800x600",
                                                                     "1024x768", "FULLSCREEN"};

    void startAnim() override;
    void unLoad() override;

    void muteSoundsButtonClicked();
    void muteMusicButtonClicked();
    void cardSizeLeftButtonClicked() { stepCardSize(-1); }
    void cardSizeRightButtonClicked() { stepCardSize(1); }
    void sResolutionLeftButtonClicked() { stepResolution(-1); }
    void sResolutionRightButtonClicked() { stepResolution(1); }
    void btnSubmitClicked();
    void btnCancelClicked();
    void exitClicked();
    void btnWebsiteObvButtonClicked();
    void btnForumObvButtonClicked();
    // The address a web button opens, with the language as its last query
    // key; empty when this deployment names none.
    static std::string withLanguage(std::string_view address);

    std::weak_ptr<ScreenBase> parentVHScreen;
    std::weak_ptr<ScreenBase> parentVHScreenEx;
    // Run when the window closes; it never outlives the opener's own life.
    std::function<void()> onClosed;
    bool isSoundChecked = false;
    bool isMusicChecked = false;
    std::string currentCardSize = "CS_BIG";
    std::optional<std::string> currentResolution;
    std::optional<std::string> currentResolutionLabel;
    bool showMsgRestart = false;

  private:
    void build();
    void readPreferences();
    void placeCheckBox(std::shared_ptr<DisplayObject>& box, const char* name, bool ticked, float y,
                       void (VHConfig::*handler)());
    // Flips a check box and its flag, with the press sound.
    void toggle(bool& ticked, std::shared_ptr<DisplayObject>& box, const char* name, float y,
                void (VHConfig::*handler)());
    void stepCardSize(int by);
    void stepResolution(int by);
    void openAddress(std::string_view address);
    void tellOpener();

    float boxH_ = 240;
    std::shared_ptr<DisplayObject> soundBox_;
    std::shared_ptr<DisplayObject> musicBox_;
    std::shared_ptr<KitLabel> cardSizeValue_;
    std::shared_ptr<KitLabel> resolutionValue_;
};

}  // namespace vh
