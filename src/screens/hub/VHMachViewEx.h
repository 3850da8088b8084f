#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "core/ClassWide.h"
#include "core/VHScreenEx.h"
#include "downloaders/files/LoaderCallers.h"
#include "screens/common/SubWindowHost.h"
#include "screens/hub/MatchRows.h"

namespace vh {

class BitmapTextField;
class GpuButton;
class GpuImage;
class Tween;

// One tournament or fortress siege while it runs: the state on a status
// line, counters of players and running duels, the last two rounds as six
// player boxes (two semifinals and the final) with life bars, skulls and
// winner arrows, and fly-in messages for the match's events. Every visit is
// a new screen that asks for the match afresh.
class VHMachViewEx : public VHScreenEx, public SubWindowHost, public IVHClanLogoLoaderCaller {
  public:
    static constexpr const char* kName = "VHMachViewEx";
    static constexpr const char* kCover = "backDisable";
    // The box numbers, in the order boxes are built and emblems handed out.
    static constexpr std::array<int, 6> kBoxes = {1, 2, 3, 4, 10, 20};

    explicit VHMachViewEx(Vorhast* parent);
    ~VHMachViewEx() override;

    // The match shown; set by the opener before the screen starts.
    std::string matchId;
    // The match the next bracket opens on, and what it says of the round
    // last played: kept class-wide by its opener, as a duel that leaves for
    // the bracket builds it only with the next context.
    static inline ClassWide<std::optional<std::string>> openOnMatch{};
    static inline ClassWide<bool> showWinMsg{false};
    static inline ClassWide<bool> showLooseMsg{false};
    bool isSiege = false;
    int totalPlayers = 0;
    int playersAlive = 0;
    int runningDuels = 0;
    int currentRound = 0;
    std::string currentState = "0";
    std::string matchRoundId1;
    std::string matchRoundId2;
    std::string matchRoundId3;
    bool isSemiFilled = false;

    void startLoad() override;
    void startAnim() override;
    void afterStart() override { initializeInfo(); }
    void initializeInfo();
    void unLoad() override;
    // Another match's packages are dropped; the rest go to the table.
    void dataReceived(const APIPackage& package) override;
    void subWindowClosed() override;
    void imageLoaded(const std::shared_ptr<const BitmapData>& emblem,
                     const std::string& tag) override;
    void textureLoaded(const std::shared_ptr<Texture>& texture, const std::string& tag) override;
    void launchTutorialStep(const std::string& code) override;
    void tutorialStepDone(const std::string& code) override;

    void btnExitClicked();
    void btnPrizesClicked();
    void btnLupaClicked();

    // Replies and pushes.
    void refreshPlayersInfo();
    void refreshDuelsInfo();
    void setPlayerInfoVisibility(bool shown);
    void setDuelsInfoVisibility(bool shown);
    void setStripVisibility(bool shown);
    void fillSemifinalsInfo(const matches::MatchRow& first, const matches::MatchRow& second);
    void fillFinalsInfo(const matches::MatchRow& final);
    void refreshMatchDuelRound(const APIPackage& p);
    void updatePlayerLife(const APIPackage& p);
    void fetchSiegeInfo();
    void showFlushMessage(const std::string& text);

    // What tests and the picture tests read of a box.
    struct Box {
        int number = 0;
        std::shared_ptr<GpuImage> back;
        std::shared_ptr<BitmapTextField> name;
        // The whole nick the box is for; its label may show it cut.
        std::string nick;
        std::shared_ptr<DisplayObject> profession;
        std::shared_ptr<GpuImage> skull;
        std::shared_ptr<GpuImage> life;
        std::shared_ptr<GpuImage> win;
        std::shared_ptr<DisplayObject> clanLogo;
    };
    const Box* box(int number) const;
    std::string statusText() const;
    std::string titleText() const;
    std::string winnerText() const;
    std::string playersText() const;
    std::string duelsText() const;
    std::string stripText() const;

  private:
    Box* boxOf(int number);
    // The boxes of the pair that plays the listed duel of that round id.
    std::optional<std::pair<int, int>> boxesOfRound(const std::string& roundId) const;
    // A button of the frame, of that design size, at a stage position.
    void placeButton(const std::shared_ptr<GpuButton>& button, const std::string& name, float size,
                     float x, float y, void (VHMachViewEx::*clicked)());
    // The dimmer over the bracket while a pop-up of it is open.
    void coverStage();
    void buildFrame();
    void buildBracket();
    void buildBox(int number, float x, float y);
    void fitComponentsToBox(Box& b);
    void matchInfoArrived(const APIPackage& p);
    void roundsArrived(const APIPackage& p, bool followUp);
    void resultPushed(const APIPackage& p);
    void siegeInfoArrived(const APIPackage& p);
    void fillPair(int first, int second, const matches::MatchRow& row, bool noSecond);
    void settle(int first, int second, bool firstWon);
    void askEmblem(Box& b, const std::string& kingdom);
    void askRounds(const std::string& round, bool semis);
    void roundCalculating(const APIPackage& p);
    void playerJoined(const APIPackage& p);
    // A cancelled match (no package) or an ended one, with its winner.
    void matchEnded(const char* statusKey, const APIPackage* ended);
    void setStatus(const std::string& text);
    void setLabel(const std::shared_ptr<BitmapTextField>& label, const std::string& text);
    void setShown(std::string_view name, bool shown);
    std::shared_ptr<GpuImage> content(const std::string& picture, const std::string& name, float x,
                                      float y, float w, float h);
    std::shared_ptr<BitmapTextField> text(const std::string& name, float x, float y, float w,
                                          float h, float size, uint32_t color = 0x000000);
    // What an answer of this match does; none: the answer is not acted on.
    using Answered = void (*)(VHMachViewEx&, const APIPackage&);
    void send(const std::string& rule, const std::string& params, Answered answered = nullptr);
    std::string matchParam() const;
    bool foreign(const APIPackage& p) const;
    void openTutorial(const std::string& code, float w, float h);

    std::array<Box, 6> boxes_;
    std::shared_ptr<BitmapTextField> titleLabel_, statusLabel_, infoPlayers_, infoDuels_,
        winnerName_, playerButtomCnt_, siegeClanInfo1_, siegeClanInfo2_;
    bool siegeHeaderBuilt_ = false;
};

}  // namespace vh
