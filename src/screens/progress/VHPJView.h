#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/NeighbourOpeners.h"
#include "core/VHScreen.h"
#include "downloaders/files/LoaderCallers.h"

namespace vh {

class KitLabel;
class Timer;
class VHBitmap;

// The character sheet over the screen that opened it: one character's
// profile and duel statistics, his places in the twelve rankings, and on
// the player's own sheet the missions with their rewards. From another
// player's sheet the player may befriend him and invite him into the own
// kingdom. Packages the sheet does not read go on to the opener that
// listens for them (the hub, the chat, the rankings, the duel, the
// bracket), which it calls back when it closes.
class VHPJView : public VHScreen, public CharacterSheet, public IVHClanLogoLoaderCaller {
  public:
    explicit VHPJView(Vorhast* app);
    ~VHPJView() override;

    static constexpr size_t kMissionRows = 5;

    void linkHub(const std::weak_ptr<ScreenBase>& opener) override;
    void fetchInfo(const std::string& nick) override;

    void startAnim() override;
    void unLoad() override;
    void dataReceived(const APIPackage& package) override;
    void dialogClosed() override;
    void imageLoaded(const std::shared_ptr<const BitmapData>& emblem,
                     const std::string& tag) override;
    void textureLoaded(const std::shared_ptr<Texture>&, const std::string&) override {}

    // Shows or hides every control whose display name begins with `prefix`.
    void setControlsState(std::string_view prefix, bool visible);

    void btnCloseClicked();
    void btnAddFriendClicked();
    void btnInviteClicked();
    void btnTopsClicked();
    void btnBackClicked();
    void btnMissionsClicked();
    void scrollRClicked();
    void scrollLClicked();
    void btnGetPrizeClicked(size_t row);
    void btnGoClicked(size_t row);
    void fetchTopPositions();
    void fetchQuests();
    void showQuests();
    void cleanQuest();

    // Whom the sheet shows, and what it learnt of him.
    std::string activePlayer;
    std::optional<std::string> clanId;
    // The openers, by their kind; at most the chat with the duel or the
    // bracket under it are set together.
    std::weak_ptr<ScreenBase> parentVHRooms;
    std::weak_ptr<ScreenBase> parentVHChat;
    std::weak_ptr<ScreenBase> parentVHTop;
    std::weak_ptr<ScreenBase> parentVHDuel;
    std::weak_ptr<ScreenBase> parentVHMatch;
    std::weak_ptr<ScreenBase> parentVHKingdom;
    std::weak_ptr<ScreenBase> parentVHFriends;

    std::vector<std::string> topTypes;
    bool missionsInit = false;
    std::vector<std::vector<std::string>> serverQuest;
    size_t questIdx = 0;
    std::vector<std::string> questCodes;
    int currentLevel = 0;
    std::optional<std::string> questToOpenDeffered;

  private:
    bool ownSheet() const;
    bool profileShown() const;
    void buildButtons();
    void buildRankings();
    void buildMissions();
    void profileArrived(const APIPackage& p);
    void friendshipArrived(const APIPackage& p);
    void statsArrived(const APIPackage& p);
    void rankArrived(const APIPackage& p);
    void questsArrived(const APIPackage& p);
    void payArrived(const APIPackage& p);
    void inviteArrived(const APIPackage& p);
    void payLate();
    void layProfile(const APIPackage& p);
    void offer(bool addFriend, bool invite);
    void showTopButtons(bool shown);
    void showView(bool profile, bool rankings, bool missions);
    void setShown(std::string_view name, bool shown);
    void setText(std::string_view name, const std::string& text);
    void remove(std::string_view name);
    // A fill under its track: `part` of `width` design units.
    void bar(const std::string& prefix, std::string_view fill, float x, float y, float width,
             float height, double part);
    void setFill(std::string_view name, float width, double part);
    void closeSheet();

    std::shared_ptr<KitLabel> title_;
    std::weak_ptr<ScreenBase> opener_;
    std::vector<std::shared_ptr<VHBitmap>> loaders_;
    std::vector<std::shared_ptr<DisplayObject>> questIcons_;
    std::unique_ptr<Timer> payWait_;
    bool paying_ = false;
    bool friendOffered_ = false;
    bool inviteOffered_ = false;
    bool closing_ = false;
};

}  // namespace vh
