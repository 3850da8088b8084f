#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/AnswerLedger.h"
#include "core/ClassWide.h"
#include "core/VHScreen.h"
#include "downloaders/files/LoaderCallers.h"
#include "screens/hub/DuelRows.h"
#include "screens/hub/HubPopUps.h"

namespace vh {

class KitLabel;
class Timer;
class VHBitmap;
class VHDuels;
class VHNewDuel;

// One row of the open-duel list: the two seats with their names,
// professions and kingdom emblems, and the row's action.
class VHDuelsSlot : public Container, public IVHClanLogoLoaderCaller {
  public:
    // Every screen that draws these buttons takes the same faces.
    static constexpr const char* btnActionIMG = "btnActionIMG";
    static constexpr const char* btnActionIMGMO = "btnActionIMGMO";
    static constexpr const char* btnActionObvIMG = "btnActionObvIMG";
    static constexpr const char* btnActionObvIMGMO = "btnActionObvIMGMO";

    // The row's controls, made once; the row is reused for every page.
    static std::shared_ptr<VHDuelsSlot> create(Vorhast& app);

    void cleanUp();
    void setState(const std::string& state);
    void setPlayer1(const std::string& nick, const std::string& level,
                    const std::string& profession, const std::string& kingdom);
    void setPlayer2(const std::string& nick, const std::string& level,
                    const std::string& profession, const std::string& kingdom);
    void unload();
    void imageLoaded(const std::shared_ptr<const BitmapData>& emblem,
                     const std::string& tag) override;
    void textureLoaded(const std::shared_ptr<Texture>& texture, const std::string& tag) override;
    void btnActionClicked();
    void btnActionObvClicked();

    std::weak_ptr<VHDuels> parentDuels;
    std::string duelId;
    std::string room;
    std::string player1Code;
    std::string player2Code;
    std::string localState = "0";

  private:
    explicit VHDuelsSlot(Vorhast& app) : app_(&app) {}
    void build();
    void setPlayer(int seat, const std::string& nick, const std::string& level,
                   const std::string& profession, const std::string& kingdom);
    void placeEmblem(int seat, const std::shared_ptr<const BitmapData>& emblem);

    Vorhast* app_;
    std::shared_ptr<KitLabel> playerName1_, playerName2_, btnActionText_;
    std::shared_ptr<DisplayObject> btnActionButton_, btnActionObvButton_;
};

// The open duels of the world server, six a page: join a free seat, watch
// a running duel, let a search find one, or create one. Every success
// hands the player over to the duel screen.
class VHDuels : public VHScreen, public CallsItsOpener {
  public:
    explicit VHDuels(Vorhast* app) : VHScreen(app) { replies.listen(); }
    ~VHDuels() override;

    // The tournament whose duels the list shows; none: every open duel. Set
    // by the opener before the list opens.
    static inline ClassWide<std::optional<std::string>> tournamentIdFilter{};

    void callOpener(OpenerCalls calls) override { opener_ = std::move(calls); }

    void startLoad() override;
    void startAnim() override;
    void unLoad() override;
    void dialogOptionClosed(bool confirmed) override;
    void launchTutorialStep(const std::string& code) override;
    void tutorialStepDone(const std::string& code) override;
    void tutorialSkipped() override;

    void fetchDuels();
    void showDuels(size_t first);
    void createDuel(bool trainers, bool broadcast, const std::optional<std::string>& pattern);
    // The one builder of a new duel's request, for the list and the chat's
    // challenge; the tag says whose answer it is.
    static void createDuelStatic(bool trainers, bool broadcast, Vorhast& app,
                                 const std::optional<std::string>& pattern, RequestTag tag = {});
    void joinDuel(const std::string& duelId, const std::string& room, bool observer);
    void asToJoinDuelAsObserver(const std::string& duelId, const std::string& room);
    void searchForDuelSilently(const std::shared_ptr<VHNewDuel>& dialog);
    void gotoDuel(const std::string& duelId);

    void btnCreateClicked();
    void btnSearchClicked();
    void btnRefreshClicked();
    void btnCloseClicked();
    void scrollerDownLClicked();
    void scrollerDownRClicked();

    duels::DuelList serverDuels;
    std::vector<std::shared_ptr<VHDuelsSlot>> duels;
    size_t duelIdx = 0;
    bool allowClicks = true;
    bool allowCreateClicks = false;
    bool isSearchMode = false;
    std::optional<std::string> lastTriedDuelId;
    std::optional<std::string> queuedDuelId;
    bool asObserver = false;
    int optionToChoose = 0;
    std::string tmpId;
    std::string tmpRoom;
    // Held until the search ends: the dialog has closed by then, and only
    // its class-wide choices are read.
    std::shared_ptr<VHNewDuel> tmpParentNewDuel;

  private:
    OpenerCalls opener_;
    void build();
    void setCreateShown(bool shown);
    void searchStep(bool fresh);
    void searchEnded();
    // A join, a search's step or a creation failed: the list takes taps
    // again and tells why.
    void joinFailed(const std::optional<std::string>& error, bool backToMyRoom);
    void showError(const std::optional<std::string>& error);
    void openNewDuel();
    // The wait for the answer to a join, a search's step or a creation,
    // given up after the screens' reply wait.
    void waitForAnswer();
    void stopWaiting();
    void answerLate();
    // What an answer to this list does.
    using Answered = std::function<void(VHDuels&, const APIPackage&)>;
    void send(const std::string& rule, const std::string& params, Answered answered);
    void listArrived(const APIPackage& p);
    void createAnswered(const APIPackage& p);
    void roomAnswered(const APIPackage& p);
    void joinAnswered(const APIPackage& p, bool join);
    template <class F>
    void wire(const std::shared_ptr<DisplayObject>& control, F f);

    std::unique_ptr<Timer> wait_;
    bool handedOver_ = false;
    std::shared_ptr<KitLabel> pageLabel_;
    // The content pictures of Create and Find, kept until they arrive.
    std::vector<std::shared_ptr<VHBitmap>> loaders_;
};

}  // namespace vh
