#pragma once

#include <memory>
#include <string>

#include "core/VHScreen.h"
#include "screens/trading/ArrowHold.h"
#include "screens/trading/MarketRules.h"

namespace vh {

class KitLabel;
class VHMarketBuyEx;

// The market's filters: the range of card levels it lists, chosen with two
// press-and-hold steppers, and whether only the offers made to the player by
// name are listed. Submit keeps the choice in the market's class-wide
// filters and, when anything changed, opens the market afresh so that it
// asks the server again; Cancel keeps nothing. It asks the server nothing.
class VHMarketFilters : public VHScreen {
  public:
    using VHScreen::VHScreen;
    ~VHMarketFilters() override;

    static constexpr int64_t kStepMs = trading::ArrowHold::kTickMs;
    static constexpr const char* arrowUpImg = "arrowUpImg";
    static constexpr const char* arrowUpImgMO = "arrowUpImgMO";
    static constexpr const char* arrowDownImg = "arrowDownImg";
    static constexpr const char* arrowDownImgMO = "arrowDownImgMO";

    void startAnim() override;
    void unLoad() override;

    // The clamps, after every press, tick and release.
    void fixValues();
    // The from-level's arrows, then the to-level's.
    void arrowUpClickedDown();
    void arrowUpClickedUp();
    void arrowDownClickedDown();
    void arrowDownClickedUp();
    void arrowUpClickedDown2();
    void arrowUpClickedUp2();
    void arrowDownClickedDown2();
    void arrowDownClickedUp2();
    void timerActions();
    void muteMusicButtonClicked();
    void btnSubmitClicked();
    void btnCancelClicked();

    std::string fromLevel() const;
    std::string toLevel() const;
    // Ticks of the hold under way, and the step of its next tick.
    int cnt() const { return held_.ticks(); }
    int64_t multiplier() const { return held_.nextStep(); }

    std::weak_ptr<VHMarketBuyEx> parentMarket;
    bool isMusicChecked = false;
    bool isMusicChanged = false;
    bool isUpPressed = false;
    bool isDownPressed = false;
    bool isUpPressed2 = false;
    bool isDownPressed2 = false;
    std::shared_ptr<KitLabel> pjName;
    std::shared_ptr<KitLabel> pjName2;

  private:
    void build();
    void level(float x, float labelW, const char* key, std::shared_ptr<KitLabel>& field,
               void (VHMarketFilters::*up)(), void (VHMarketFilters::*down)(),
               const std::string& suffix);
    void placeBox();
    // A press on one of the four arrows: the from-level's or the to-level's.
    void pressed(bool up, bool toLevel, void (VHMarketFilters::*released)());
    void released();
    KitLabel* heldField() const;
    void close();

    market::HoldStepper held_;
    trading::ArrowHold hold_;
    std::shared_ptr<DisplayObject> box_;
    // Submit opened the market afresh: the new one has no cover to lift.
    bool reopened_ = false;
};

}  // namespace vh
