#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/NeighbourOpeners.h"
#include "core/VHScreen.h"
#include "downloaders/files/LoaderCallers.h"
#include "screens/common/PagedLists.h"
#include "screens/common/SubWindowHost.h"

namespace vh {

class KitLabel;
class Timer;
class VHBitmap;
class VHKingdom;

// One member of the own kingdom: role icon, role word, nick and level,
// profession, time since the last visit, and the select button or the
// selection mark.
class VHPlayerKingdomSlot : public Container {
  public:
    static std::shared_ptr<VHPlayerKingdomSlot> create(Vorhast& app);

    void cleanUp();
    void setInfo(const std::string& nick, const std::string& level, const std::string& minutes,
                 const std::string& profession, const std::string& role);
    void setSelected(bool selected);
    void unload();
    void btnSelectClicked();

    std::weak_ptr<VHKingdom> parentMatches;
    std::string duelId;
    std::string nick;
    bool isSelected = false;

  private:
    explicit VHPlayerKingdomSlot(Vorhast& app) : app_(&app) {}
    void build();

    Vorhast* app_;
    std::shared_ptr<KitLabel> txtName_, txtTime_, selectText_;
    std::shared_ptr<DisplayObject> select_, mark_, roleIcon_, professionIcon_;
};

// The player's own kingdom over the hub: its name, emblem, emperor, counts,
// gold and resources, and its members five a page, whom the emperor
// promotes, demotes and banishes; every member may look one up, invite,
// donate, leave or go to the list of kingdoms.
class VHKingdom : public VHScreen,
                  public HubPopUp,
                  public SubWindowHost,
                  public IVHClanLogoLoaderCaller {
  public:
    using VHScreen::VHScreen;
    ~VHKingdom() override;

    static constexpr size_t kPerPage = 5;
    // The member actions, each sent once until it is answered.
    enum class Action { Promote, Demote, Banish };

    void linkHub(const std::weak_ptr<ScreenBase>& hub) override { parentRooms = hub; }
    // A sub-window over the kingdom closed: the one open is told.
    void subWindowClosed() override;

    void startLoad() override;
    void startAnim() override;
    void unLoad() override;
    void dialogOptionClosed(bool confirmed) override;
    void imageLoaded(const std::shared_ptr<const BitmapData>& emblem,
                     const std::string& tag) override;

    void recountPopulation();
    void showMatches(size_t first);
    void slotSelected(const std::string& nick);
    void setSelectionMode(bool selected);
    void playerInfoClosed();
    void inviteClosed();
    void donateClosed();

    void btnUnselectClicked();
    void btnInfoClicked();
    void memberAction(Action action);
    void btnInviteClicked();
    void btnDonateClicked();
    void btnLeaveClicked();
    void btnUpdateClicked();
    void btnOthersClicked();
    void btnCloseClicked();
    void scrollerDownLClicked();
    void scrollerDownRClicked();

    // Whether a member action or the leave waits for its answer.
    bool waitingForAnswer() const { return pending_.has_value(); }

    std::weak_ptr<ScreenBase> parentRooms;
    parts::KeyedRows serverMatches{0};
    std::vector<std::shared_ptr<VHPlayerKingdomSlot>> duels;
    size_t duelIdx = 0;
    std::optional<std::string> lastIdSelected;
    bool allowClicks = true;
    int princessCnt = 0;
    int soldierCnt = 0;

  private:
    enum class Sub { None, Sheet, Invite, Donate };
    enum class Pending { Member, Leave };

    void build();
    void fetchInfo();
    void fetchMembers();
    void infoArrived(const APIPackage& p);
    void membersArrived(const APIPackage& p);
    void actionAnswered(const APIPackage& p);
    void leaveAnswered(const APIPackage& p);
    void answerLate();
    void send(Pending what, const std::string& rule, const std::string& params);
    // Opens a pop-up of the kingdom over it, dimmed under `dimmer`; a pop-up
    // the client cannot build leaves the kingdom as it is.
    void openSub(Sub sub, const char* name, const char* dimmer);
    void closeSub(Sub sub, const char* dimmer);
    // Replaces the kingdom with another kingdom screen, which the hub goes
    // on to.
    void replaceBy(const char* name);
    void close();
    std::string kingdomId() const;
    void setShown(std::string_view name, bool shown);

    Sub sub_ = Sub::None;
    std::optional<Pending> pending_;
    bool emperor_ = false;
    std::unique_ptr<Timer> wait_;
    std::shared_ptr<KitLabel> pagesText_;
    std::vector<std::shared_ptr<VHBitmap>> loaders_;
};

// Opens the own kingdom in place of `from` (none: over the hub), handing it
// the hub it returns to.
std::shared_ptr<ScreenBase> openKingdomScreen(Vorhast& app, std::optional<std::string_view> from,
                                              const std::string& name,
                                              const std::weak_ptr<ScreenBase>& hub);

}  // namespace vh
