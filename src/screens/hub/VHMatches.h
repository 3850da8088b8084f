#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/VHScreen.h"
#include "screens/hub/HubPopUps.h"
#include "screens/hub/MatchRows.h"

namespace vh {

class KitLabel;
class Timer;
class VHBitmap;
class VHMatches;

// One row of the tournament list: the icon, the state, the level range, the
// player count, the prizes button and the row's action.
class VHMatchSlot : public Container {
  public:
    // The row's controls, made once; the row is reused for every page.
    static std::shared_ptr<VHMatchSlot> create(Vorhast& app);

    void cleanUp();
    void setInfo(const std::string& state, const std::string& minLevel, const std::string& maxLevel,
                 const std::string& minutes, const std::string& players);
    void unload();
    void btnActionClicked();
    void btnActionObvClicked();
    void btnPrizesClicked();

    std::weak_ptr<VHMatches> parentMatches;
    std::string duelId;
    std::string room;
    std::string minLevel;
    std::string maxLevel;

  private:
    explicit VHMatchSlot(Vorhast& app) : app_(&app) {}
    void build();
    void showAction(bool action, bool view, const std::string& key);

    Vorhast* app_;
    std::shared_ptr<KitLabel> levelIntervalText_, matchStateText_, matchPlayers_, btnActionText_;
    std::shared_ptr<DisplayObject> btnPrizes_, btnActionButton_, btnActionObvButton_;
    std::shared_ptr<DisplayObject> matchIcon_;
};

// The tournaments open for subscription and those running, or the last
// ones played: subscribe to one, see its prizes or leave for its bracket.
class VHMatches : public VHScreen, public CallsItsOpener {
  public:
    explicit VHMatches(Vorhast* app) : VHScreen(app) { replies.listen(); }
    ~VHMatches() override;

    // The prizes button's face, which the bracket and the rankings take too.
    static constexpr const char* prizes = "prizes";

    void callOpener(OpenerCalls calls) override { opener_ = std::move(calls); }

    void startLoad() override;
    void unLoad() override;
    void launchTutorialStep(const std::string& code) override;
    void tutorialStepDone(const std::string& code) override;

    void fetchDuels();
    void fetchNextRoundTime();
    void btnRefreshClicked();
    void showMatches(size_t first);
    void subscribeMatch(const std::string& matchId, const std::string& room);
    void gotoMatch(const std::string& matchId, const std::string& room);
    void showPrizes(const std::string& matchId);
    void btnCloseClicked();
    void btnInProgressClicked();
    void btnHistoricalClicked();
    void scrollerDownLClicked();
    void scrollerDownRClicked();

    std::vector<std::shared_ptr<VHMatchSlot>> duels;
    matches::MatchList serverMatches;
    size_t duelIdx = 0;
    bool fetchHistorical = false;
    int areZeroCnt = 0;
    std::optional<std::string> queuedDuelId;
    bool allowClicks = true;

  private:
    OpenerCalls opener_;
    void build();
    void setViewButtonsShown(bool shown);
    void setNextRoundShown(bool shown);
    void setLoadingShown(bool shown);
    void listArrived(const APIPackage& p, bool historical);
    void nextRoundArrived(const APIPackage& p);
    void roomArrived(const APIPackage& p);
    void joinArrived(const APIPackage& p);
    void subscriptionFailed(const std::optional<std::string>& error);
    // What an answer to this list does.
    using Answered = std::function<void(VHMatches&, const APIPackage&)>;
    void send(const std::string& rule, const std::string& params, Answered answered);
    void waitForAnswer();
    void answerLate();
    template <class F>
    void wire(const std::shared_ptr<DisplayObject>& control, F f);

    std::unique_ptr<Timer> wait_;
    std::shared_ptr<KitLabel> pagesText_;
    std::vector<std::shared_ptr<VHBitmap>> loaders_;
};

}  // namespace vh
