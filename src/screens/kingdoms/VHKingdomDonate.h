#pragma once

#include <memory>
#include <optional>
#include <string>

#include "core/ClassWide.h"
#include "core/NeighbourOpeners.h"
#include "core/VHScreen.h"
#include "platform/display/EventDispatcher.h"
#include "platform/runtime/Timer.h"
#include "screens/kingdoms/KingdomForms.h"

namespace vh {

class KitLabel;

// The pop-up over the own kingdom in which a member gives gold to its
// treasury: the amount is chosen with two arrows, tapped or held, never
// typed; it tells the kingdom (subWindowClosed) when it closes.
class VHKingdomDonate : public VHScreen, public HubPopUp {
  public:
    using VHScreen::VHScreen;
    ~VHKingdomDonate() override;

    static constexpr int64_t kStepMs = 500;
    // The amount of the last donation the server took, the next opening's.
    static inline ClassWide<std::string> lastPrice{std::string("10")};

    void linkHub(const std::weak_ptr<ScreenBase>& kingdom) override { parentKingdom = kingdom; }

    void startAnim() override;
    void unLoad() override;

    void arrowUpClickedDown();
    void arrowDownClickedDown();
    void arrowUpClickedUp();
    void arrowDownClickedUp();
    void timerActions();
    void btnSubmitClicked();
    void btnCancelClicked();

    int64_t amount() const { return stepper_.amount(); }
    bool isUpPressed() const { return stepper_.isUpPressed; }
    bool isDownPressed() const { return stepper_.isDownPressed; }
    // Whether a donation waits for its answer.
    bool waitingForAnswer() const { return sending_.has_value(); }

    std::weak_ptr<ScreenBase> parentKingdom;

  private:
    void build();
    void pressed(bool up);
    // Any end of a hold: the release, wherever it is, or the pointer
    // leaving the arrow held.
    void endHold();
    void showAmount();
    void answered(const APIPackage& p);
    void answerLate();
    void sending(std::optional<int64_t> amount);
    void close();

    kingdoms::DonationStepper stepper_{1};
    // The amount sent, while its answer is awaited.
    std::optional<int64_t> sending_;
    std::shared_ptr<KitLabel> pjName_;
    std::unique_ptr<Timer> timer_;
    std::unique_ptr<Timer> wait_;
    // The stage's listeners of a hold under way.
    std::weak_ptr<DisplayObject> holdStage_;
    std::optional<ListenerId> releaseListener_, moveListener_;
    std::weak_ptr<DisplayObject> heldArrow_;
};

}  // namespace vh
