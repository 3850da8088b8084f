#pragma once

#include <memory>
#include <optional>
#include <string>

#include "core/ClassWide.h"
#include "core/VHScreen.h"

namespace vh {

class InputField;
class VHBitmap;
class VHDuels;

// The setting-up of a new duel over the duel list: search first or not,
// challenge the players online or not, trainers allowed or not, and whom
// the duel is for. It sends nothing itself; the list runs the search or the
// creation and handles every answer.
class VHNewDuel : public VHScreen {
  public:
    using VHScreen::VHScreen;
    ~VHNewDuel() override;

    // The choices outlive the dialog for the run of the client.
    static inline ClassWide<bool> isSoundChecked{true};
    static inline ClassWide<bool> isMusicChecked{true};
    static inline ClassWide<bool> isSearchChecked{true};

    void startAnim() override;
    void unLoad() override;
    // The friend picker closed with its choice (ticked nicks, each followed
    // by a comma).
    void friendsClosed(const std::string& chosen);
    // The search this dialog started found nothing to join.
    void duelNotFound();

    void muteSoundsButtonClicked();
    void muteMusicButtonClicked();
    void searchExistingButtonClicked();
    void btnSubmitClicked();
    void btnFriendsClicked();
    void btnCancelClicked();

    // The invite field's text.
    std::string inviteText() const;
    void setInviteText(const std::string& text);

    std::weak_ptr<VHDuels> parentDuels;
    bool allowClicks = true;

  private:
    void build();
    void placeCheckBox(const char* name, bool ticked, float y, void (VHNewDuel::*handler)());
    void flipSearch(bool withSound);

    std::shared_ptr<InputField> deckName_;
    std::shared_ptr<VHBitmap> friendsUp_, friendsDown_;
};

}  // namespace vh
