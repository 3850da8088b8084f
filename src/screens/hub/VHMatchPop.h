#pragma once

#include <memory>
#include <string>

#include "core/VHScreen.h"
#include "platform/display/Subscription.h"
#include "screens/hub/HubPopUps.h"

namespace vh {

class KitLabel;
class Timer;
class VHBitmap;

// The banner hanging from the hub's top edge while the player is signed up
// for a tournament or a siege: the minutes to its start or the round being
// played, read again from the client's tournament state at each change of it
// and every tick; a tap leaves the hub for the tournament's bracket.
class VHMatchPop : public VHScreen, public CallsItsOpener {
  public:
    using VHScreen::VHScreen;
    ~VHMatchPop() override;

    static constexpr int64_t kTickMs = 2000;
    // The banner's own backing picture.
    static constexpr const char* backmeswsage2 = "backmeswsage2";

    void callOpener(OpenerCalls calls) override { opener_ = std::move(calls); }

    void startAnim() override;
    void unLoad() override;

    // The text for the tournament state as it stands now.
    void updateText();
    void btnSubmitClicked();

    std::unique_ptr<Timer> timer;
    std::shared_ptr<KitLabel> msgLabel;
    std::shared_ptr<DisplayObject> tournamentIcon;
    std::shared_ptr<DisplayObject> tournamentIcon2;
    std::shared_ptr<DisplayObject> btnSubmit;

  private:
    OpenerCalls opener_;
    std::shared_ptr<DisplayObject> icon(const char* name, float x);

    Subscription tournamentChanged_;
};

}  // namespace vh
