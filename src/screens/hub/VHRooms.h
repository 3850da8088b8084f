#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/ClassWide.h"
#include "core/VHScreen.h"
#include "platform/display/Subscription.h"
#include "screens/common/SubWindowHost.h"

namespace vh {

class AnimClock;
class VHBitmap;
class ScreenTweens;

// The city hub: the picture of the city with its six buildings, the top
// and bottom bars and the player's frame, from which every feature opens,
// as a pop-up laid over it or as a full screen that replaces it. Every full
// screen comes back to a new hub, so only the class-wide fields outlive one
// entry.
class VHRooms : public VHScreen, public SubWindowHost, public MailHost, public PlayerInfoHost {
  public:
    explicit VHRooms(Vorhast* app);
    ~VHRooms() override;

    // What the next entry reopens, set by the screens that send the player
    // away (into a duel, out of a bracket) and cleared by every entry.
    static inline ClassWide<bool> PARAM_showDuels{false};
    static inline ClassWide<bool> PARAM_showChat{false};
    static inline ClassWide<bool> PARAM_showTournaments{false};
    // When an entry last asked for new mail and for the ranking positions
    // (the clock's ms); none: never since start (the ranks: since logout).
    static inline ClassWide<std::optional<int64_t>> lastMsgUpdate{};
    static inline ClassWide<std::optional<int64_t>> lastTopUpdate{};
    // The campaign's opening was announced in this run.
    static inline ClassWide<bool> campaignEnabledMessage{false};

    // Click gates: every gated control while allowClicks, else only those
    // the tutorial opened one by one.
    bool allowClicks = true;
    bool allowDuelClicks = false;
    bool allowHomeClicks = false;
    bool allowTrainClicks = false;
    bool allowShopClicks = false;
    bool allowMarketClicks = false;
    bool allowDeckClicks = false;
    // A pop-up lies over the hub (the tournament banner ignores taps then).
    bool subWindowOpnenedFlag = false;
    // The attack alert blinks, and shows the own kingdom's picture.
    bool isFlickActive = false;
    bool isAttackToMeActive = true;
    // What this entry reopened by the return-to flags.
    bool reopenedChat = false;
    bool reopenedTournaments = false;
    bool reopenedDuels = false;

    void startLoad() override;
    void startAnim() override;
    void unLoad() override;

    // The pop-up protocol.
    void subWindowOpened();
    void subWindowClosed() override;
    void hideFloatingButtons();

    // State refreshers.
    void fetchPlayerInfo() override;
    void fetchHasNewMessages() override;
    void fetchPlayerTops();
    void updateTopControls();
    // During the entry the mission notice also waits while a list was
    // reopened.
    void checkQuestsDone(bool duringEntry = false);
    void checkTournamentBallon();
    void removeNewsBallon();
    // The news over the dimmed hub, its badge removed.
    void openNewsPopUp();

    // The buildings, their sub-buttons and the bars.
    void buyCardsClicked();
    void btnMarketOffersClicked();
    void btnBuyPacksClicked();
    void homeClicked();
    void skillsClicked();
    void deckClicked();
    void albumClicked();
    void duelsClicked();
    void duelsClickedForLowLevel();
    void campaignClicked();
    void matchesClicked();
    void btnTopClicked();
    void btnGoPlayerTopClicked();
    void btnGoKingdomTopClicked();
    void pjFrameImgClick();
    void btnNewsClicked();
    void btnPreferencesClicked();
    void manualClicked();
    void exitClicked();

    // Kingdom, conquest and the top bar, with their indicators.
    void kingdomClicked();
    void myKingdomClicked();
    void conquestClicked();
    void btnMessagesClicked();
    void btnFriendsClicked();
    void productionClicked();
    void eventsClicked();
    void deathClicked();
    void checkIfIsDeath();
    void checkIfHasAttacks();
    void completeBtnEvents2();
    void checkPlayerResetMessage();

    // The hub's tutorial.
    void launchTutorialStep(const std::string& code) override;
    void tutorialStepDone(const std::string& code) override;
    void tutorialSkipped() override;

    // The hub's own animation clock (the reveals and the attack alert).
    AnimClock* tweens();

    // The six buildings; the reveals and the labels go by them.
    enum class Spot { Kingdoms, Rankings, Duels, Tournaments, Home, Market };

  private:
    void buildTopBar();
    void buildHotspots();
    void buildSubButtons(Spot spot);
    void buildBottomBar();
    void buildNewsBallon();
    void buildPlayerFrame();
    void applyKingdomRule();
    // The bars' level, gold, learn points and ranks, as the record holds them.
    void showPlayerRecord();
    void playerInfoArrived();
    void applyReturnTo();
    void resumeTutorial();
    void reveal(Spot spot);
    void setSpotLabelShown(Spot spot, bool shown);
    void setShown(std::string_view name, bool shown);
    bool isShown(std::string_view name) const;
    bool attacksUnderWay() const;
    void startBlinkStep(bool flip);
    void setAlertPicture(bool own);
    // The pop-up procedure; false when the factory cannot build the screen,
    // and then nothing changes.
    // `open` opens it by its typed opener; none: by its name.
    bool openPopUp(std::string_view name,
                   const std::function<std::shared_ptr<ScreenBase>()>& open = {});
    // A full screen that replaces the hub, opened only when it can be built.
    void openFullScreen(std::string_view name, bool gpu);
    // The duel list as its button opens it; false when it cannot be built.
    bool openDuelList();
    // The tournament list; false when it cannot be built.
    bool openMatchList();
    void openTutorialBox(const std::string& code);
    // Keeps a screen laid over the hub, and forgets those already gone.
    void rememberLaidOver(const std::shared_ptr<ScreenBase>& screen);
    // Unloads what this hub laid over itself and is still open.
    void closeLaidOver();
    void addMark(std::string_view over, float raise);
    void removeMark();

    // Design units: where the city picture's top lies, and the usable size.
    float picTop() const;
    float usableW() const;
    float usableH() const;

    // A classic button showing the content pictures `up` and `down` once
    // they arrive, and a picture that does the same.
    std::shared_ptr<DisplayObject> contentButton(const std::string& up, const std::string& down,
                                                 const std::string& name, float x, float y, float w,
                                                 float h);
    std::shared_ptr<DisplayObject> contentPicture(const std::string& picture,
                                                  const std::string& name, float x, float y,
                                                  float w, float h);
    // Wires a control's taps to a handler while the hub lives.
    void wire(const std::shared_ptr<DisplayObject>& control, void (VHRooms::*handler)());

    std::unique_ptr<ScreenTweens> tweens_;
    Subscription playerChanged_;
    // The screens this hub laid over itself (pop-ups, the manual), which a
    // rebuild of the hub from inside it must not leave under the new one.
    std::vector<std::weak_ptr<ScreenBase>> laidOver_;
    // The content pictures that fill buttons, kept until they arrive.
    std::vector<std::shared_ptr<VHBitmap>> loaders_;
};

}  // namespace vh
