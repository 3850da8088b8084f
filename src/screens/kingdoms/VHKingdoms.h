#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/NeighbourOpeners.h"
#include "core/VHScreen.h"
#include "downloaders/files/LoaderCallers.h"
#include "screens/common/PagedLists.h"

namespace vh {

class KitLabel;
class Timer;
class VHBitmap;
class VHKingdoms;

// One kingdom of the list: its emblem, name, emperor and member count, and
// Enrol for a player without a kingdom.
class VHKingdomSlot : public Container, public IVHClanLogoLoaderCaller {
  public:
    static std::shared_ptr<VHKingdomSlot> create(Vorhast& app);

    void cleanUp();
    void setInfo(const std::string& name, const std::string& emperor, const std::string& members,
                 const std::string& id);
    void unload();
    void btnEnrolClicked();
    void imageLoaded(const std::shared_ptr<const BitmapData>& emblem,
                     const std::string& tag) override;

    std::weak_ptr<VHKingdoms> parentMatches;
    std::string duelId;
    std::optional<std::string> clanId;

  private:
    explicit VHKingdomSlot(Vorhast& app) : app_(&app) {}
    void build();

    Vorhast* app_;
    std::shared_ptr<KitLabel> txtName_, txtKing_, txtMembers_, enrolText_;
    std::shared_ptr<DisplayObject> enrol_, logo_;
};

// The kingdoms of the world, six a page: a player without a kingdom asks to
// enter one or founds one; a member goes to his own.
class VHKingdoms : public VHScreen, public HubPopUp {
  public:
    using VHScreen::VHScreen;
    ~VHKingdoms() override;

    static constexpr size_t kPerPage = 6;

    void linkHub(const std::weak_ptr<ScreenBase>& hub) override { parentRooms = hub; }

    void startLoad() override;
    void startAnim() override {}
    void unLoad() override;

    void showMatches(size_t first);
    void enrolClicked(const std::string& id);
    void btnRefreshClicked();
    void btnCreateClicked();
    void btnMyKingdomClicked();
    void btnCloseClicked();
    void scrollerDownLClicked();
    void scrollerDownRClicked();

    bool waitingForEntry() const { return entering_; }

    std::weak_ptr<ScreenBase> parentRooms;
    parts::KeyedRows serverMatches{0};
    std::vector<std::shared_ptr<VHKingdomSlot>> duels;
    size_t duelIdx = 0;
    bool allowClicks = true;

  private:
    void build();
    void search();
    void searchArrived(const APIPackage& p);
    void entryAnswered(const APIPackage& p);
    void entryLate();
    void setShown(std::string_view name, bool shown);
    void replaceBy(const char* name);

    bool entering_ = false;
    std::unique_ptr<Timer> wait_;
    std::shared_ptr<KitLabel> pagesText_;
    std::vector<std::shared_ptr<VHBitmap>> loaders_;
};

}  // namespace vh
