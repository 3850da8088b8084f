#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/NeighbourOpeners.h"
#include "core/VHScreen.h"
#include "screens/common/SubWindowHost.h"
#include "screens/social/FriendRows.h"

namespace vh {

class InputField;
class KitLabel;
class Timer;
class VHFriends;

// One friend of the list: the state icon, the nick and the buttons of the
// mode (Remove and Information, or Select / Unselect with the mark).
class VHFriendSlot : public Container {
  public:
    static std::shared_ptr<VHFriendSlot> create(Vorhast& app);

    void cleanUp();
    void setInfo(const std::string& nick, const std::string& state, bool picker);
    void setSelected(bool selected);
    void unload();
    void btnActionClicked();
    void btnRemoveButtonClicked();
    void btnSelectButtonClicked();
    void btnUnSelectButtonClicked();

    std::weak_ptr<VHFriends> parentMatches;
    std::string duelId;
    bool isSelected = false;

  private:
    explicit VHFriendSlot(Vorhast& app) : app_(&app) {}
    void build();

    Vorhast* app_;
    std::shared_ptr<KitLabel> txtNick_;
    std::shared_ptr<DisplayObject> remove_, action_, select_, unselect_, selIcon_, matchIcon_;
    std::vector<std::shared_ptr<KitLabel>> texts_;
};

// The player's friends, six a page: in list mode add one by nick, remove
// one, open one's character sheet; as a picker, choose one or several for
// the screen that opened it, which gets the choice when it closes.
class VHFriends : public VHScreen, public HubPopUp, public FriendPicker, public SubWindowHost {
  public:
    using VHScreen::VHScreen;
    ~VHFriends() override;

    static constexpr size_t kPerPage = 6;

    void linkHub(const std::weak_ptr<ScreenBase>& hub) override { parentRooms = hub; }
    void whenChosen(std::function<void(const std::string& chosen)> onClosed) override {
        onChosen_ = std::move(onClosed);
    }
    // The character sheet opened from a row closed.
    void subWindowClosed() override { playerInfoClosed(); }

    void startLoad() override;
    void startAnim() override {}
    void unLoad() override;

    void fetchDuels();
    void showMatches(size_t first);
    void infoClicked(const std::string& nick);
    void removeClicked(const std::string& nick);
    void slotSelected(const std::string& nick);
    void slotUnSelected(const std::string& nick);
    void playerInfoClosed();

    void btnCloseClicked();
    void btnOkClieced();
    void btnAddNewClieced();
    void btnRefreshClicked();
    void btnUnselectAllClieced();
    void scrollerDownLClicked();
    void scrollerDownRClicked();
    void finishMovement();

    bool pickerMode() const { return picker_; }

    std::weak_ptr<ScreenBase> parentRooms;
    social::KeyedRows serverMatches{0};
    std::vector<std::shared_ptr<VHFriendSlot>> duels;
    size_t duelIdx = 0;
    bool allowClicks = true;

  private:
    void build();
    void listArrived(const APIPackage& p);
    void changeAnswered(const APIPackage& p, bool adding);
    // A change (an addition or a removal) waits for its answer: further
    // presses are ignored until it comes or the reply wait runs out.
    void sendChange(const std::string& rule, const std::string& nick, bool adding);
    void changeLate();
    void markRows();
    // Close and OK: the openers are told, then the pop-up goes.
    void close();

    bool picker_ = false;
    bool unique_ = false;
    bool changing_ = false;
    bool loaded_ = false;
    std::function<void(const std::string&)> onChosen_;
    std::shared_ptr<KitLabel> pagesText_;
    std::shared_ptr<InputField> txtFriend_;
    std::unique_ptr<Timer> wait_;
};

}  // namespace vh
