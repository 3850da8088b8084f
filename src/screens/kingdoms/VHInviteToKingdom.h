#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/NeighbourOpeners.h"
#include "core/VHScreen.h"
#include "platform/runtime/Timer.h"

namespace vh {

class InputField;
class VHBitmap;

// The pop-up over the own kingdom in which a member invites a player, typed
// or picked among his friends, into his kingdom; it tells the kingdom
// (subWindowClosed) when it closes.
class VHInviteToKingdom : public VHScreen, public HubPopUp {
  public:
    using VHScreen::VHScreen;
    ~VHInviteToKingdom() override;

    void linkHub(const std::weak_ptr<ScreenBase>& kingdom) override { parentKingdom = kingdom; }

    void startAnim() override;
    void unLoad() override;
    void dialogClosed() override;

    void btnSubmitClicked();
    void btnCancelClicked();
    void btnFriendsClicked();
    void friendsClosed(const std::string& chosen);

    // Whether the invitation waits for its answer.
    bool waitingForAnswer() const { return waiting_; }
    std::string nickText() const;
    void typeNick(const std::string& nick);

    std::weak_ptr<ScreenBase> parentKingdom;
    // Set once the server took an invitation: the pop-up closes with the
    // dialog that says so.
    bool succes = false;

  private:
    void build();
    void answered(const APIPackage& p);
    void answerLate();
    void waiting(bool wait);
    void close();

    bool waiting_ = false;
    std::shared_ptr<InputField> nick_;
    std::unique_ptr<Timer> wait_;
    std::vector<std::shared_ptr<VHBitmap>> loaders_;
};

}  // namespace vh
