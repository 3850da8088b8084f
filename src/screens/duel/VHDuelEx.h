#pragma once

#include <array>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "api/APIPackage.h"
#include "core/DuelScreen.h"
#include "platform/runtime/Timer.h"
#include "screens/characters/SubWindowHost.h"
#include "screens/duel/PumpHolds.h"
#include "utils/RequestText.h"

namespace vh {

class AnimClock;
class BitmapTextField;
class DisplayObject;
class GpuImage;
class ParticleSystem;
class Tween;
class VHCardInstanceEx;

// The screen on which one duel is played or watched. It decides nothing: it
// queues every package the server sends it and applies them one at a time,
// in arrival order, each with its animation (the pump), handing each to the
// handler of its rule (the dispatch).
class VHDuelEx : public DuelScreen, public SubWindowHost {
  public:
    using CardView = std::shared_ptr<VHCardInstanceEx>;
    using CardList = std::vector<CardView>;

    explicit VHDuelEx(Vorhast* app);
    ~VHDuelEx() override;

    static constexpr const char* kName = "VHDuelEx";
    // The rules the pump takes while the duel is being set up.
    static constexpr std::array<std::string_view, 4> kSetupRules = {
        "duel.getduelinfo", "duel.getduelplayers", "duel.advduel.getplayingavatars",
        "duel.advduel.getplayingrunes"};
    static constexpr int kPumpMs = 10;
    // More hand cards than any deck deals; a replayed count above it is the
    // server's mistake, not a hand to build.
    static constexpr int kMaxReplayedHandCards = 60;
    static constexpr int activeActionSurrender = 1;

    // ----- life cycle
    void startLoad() override;
    void startAnim() override;
    void afterStart() override { drawSkeleton(); }
    void unLoad() override;
    // Every fixed control of the table, hidden until the packets say whom
    // it serves; then the listener, the timers, the pump's start, the first
    // request and the chat's duel.
    virtual void drawSkeleton();

    // ----- the pump
    // Queues the package (or drops it: the duel is being abandoned, or it is
    // an answer to a request this screen did not send).
    void dataReceived(const APIPackage& package) override;
    void timerRulesActions();
    // Pauses (false) or resumes (true) the pump; a resume opens a zoom that
    // waited for it.
    void setTimerRulesState(bool on);
    // Pauses the pump until `hold` is gone (or something resumes it).
    void pausePumpFor(std::weak_ptr<const void> hold);
    // Pauses the pump while the control is on screen.
    void pausePumpWhileShown(std::weak_ptr<const DisplayObject> control);
    // Whether the pump started and is now stopped.
    bool isPumpPaused() const;
    bool isPumpStarted() const { return pumpStarted_; }
    // Whether something alive is meant to resume the paused pump.
    bool hasPumpHold() const { return pumpHolds_.anyAlive(); }
    // Whether one of this screen's tweens or waits is still on the clock.
    bool hasRunningTween() const;
    // The tracing hook: nothing is logged.
    void printStackTraceVH() {}

    // ----- the dispatch
    // Drops another duel's packages, then runs the branch of the rule.
    void processRule(const APIPackage& package);
    // Which wire form a branch answers: some rules have a reply and an event
    // of the same name, and only one of them means what the branch does.
    enum class Form { Any, Pushed, Reply, Collection };
    struct Branch {
        std::string_view rule;
        Form form;
        void (*run)(VHDuelEx&, const APIPackage&);
    };
    // One branch per rule the duel knows.
    static const std::vector<Branch>& branches();

    // ----- clean-up of passing visuals
    void completeTextIndicator(const std::shared_ptr<DisplayObject>& label);
    void completeImageDestroy(const std::shared_ptr<DisplayObject>& image);
    void completeParticle(const std::shared_ptr<ParticleSystem>& system);
    void completeCommitParticle(const std::shared_ptr<ParticleSystem>& system);
    void completeEffectRemoveWithFade(const std::shared_ptr<DisplayObject>& picture);
    void completeEffectRemove(const std::shared_ptr<DisplayObject>& object);

    // ----- shared lookups
    // 0 for the lower seat's nick, 1 for any other, -1 before any seat.
    int getPlayerIdx(std::string_view nick) const;
    // A card by its server id: boards, hands, then any card on the screen.
    CardView getCardById(std::string_view id) const;
    // Takes the card out of every seat table.
    void removeCardFromVectors(const CardView& card);
    // The own nick, "" before a character is chosen.
    std::string ownNick() const;
    // A duel request tagged as this screen's.
    void sendDuelRequest(const std::string& rule, const std::string& params,
                         const std::string& purpose = "duel");
    std::string idParam() const {
        return "id=" + withoutRequestSeparators(duelId.value_or("")) + "&";
    }
    void fetchDuelInfo();
    void fetchDuelPlayers();
    void fetchPlayingCards();
    void fetchPlayerInfo();
    bool isTutorialSkipped() const;
    void setTutorialSkipped(bool skipped);

    // ----- handlers of later steps: each does nothing and pauses nothing
    // until built.
    virtual void processDuelInfo(const APIPackage& p);
    virtual void processDuelPlayers(const APIPackage& p);
    virtual void setRankedState(const APIPackage& p);
    virtual void processDuelRunning(const APIPackage& p) { (void)p; }
    virtual void setActivePlayer(const std::string& nick, const std::optional<std::string>& time) {
        (void)nick, (void)time;
    }
    virtual void processPlayerSkills(const APIPackage& p) { (void)p; }
    virtual void processTotalCards(const APIPackage& p) { (void)p; }
    virtual CardView processNewCard(const std::optional<std::string>& nick,
                                    const std::optional<std::string>& code,
                                    const std::optional<std::string>& id, bool animate,
                                    const std::optional<std::string>& isMulligan);
    virtual CardView processInvokeCard(const std::optional<std::string>& nick,
                                       const std::optional<std::string>& code,
                                       const std::optional<std::string>& id, bool animate);
    virtual void destroyCard(const std::optional<std::string>& id,
                             const std::optional<std::string>& handRune) {
        (void)id, (void)handRune;
    }
    virtual void completeDestroyCard(const CardView& card) { (void)card; }
    virtual void processActivateCard(const APIPackage& p) { (void)p; }
    virtual void processDeActivateCard(const APIPackage& p) { (void)p; }
    virtual void processDiscountPowerUse(const APIPackage& p) { (void)p; }
    virtual void processSetCriaturePv(const APIPackage& p) { (void)p; }
    virtual void processRuneInjectRefresh(const APIPackage& p) { (void)p; }
    virtual void processAttack(const APIPackage& p) { (void)p; }
    virtual void processCombatResult(const APIPackage& p) { (void)p; }
    virtual void processEffectAvoided(const APIPackage& p) { (void)p; }
    virtual void processMagicEvent(const APIPackage& p) { (void)p; }
    virtual void processInitPlayerPv(const std::optional<std::string>& nick,
                                     const std::optional<std::string>& pv) {
        (void)nick, (void)pv;
    }
    virtual void processSetPlayerPv(const std::optional<std::string>& nick,
                                    const std::optional<std::string>& pv, bool animate) {
        (void)nick, (void)pv, (void)animate;
    }
    virtual void loadDuelResults();
    virtual void reorderHandCards(const std::string& nick, const CardView& focus) {
        (void)nick, (void)focus;
    }
    virtual void reorderPlayingCards(const std::string& nick, const CardView& focus,
                                     bool powersOnly, bool a, bool b) {
        (void)nick, (void)focus, (void)powersOnly, (void)a, (void)b;
    }
    virtual void commitPaneMove() {}
    virtual void recountPlayingUnits();
    virtual void discountCard(int amount, const std::string& nick, bool up) {
        (void)amount, (void)nick, (void)up;
    }
    virtual void updatePlayerBoard(const std::optional<std::string>& nick,
                                   const std::optional<std::string>& board);
    virtual void updatePlayerBackDeck(const std::optional<std::string>& nick,
                                      const std::optional<std::string>& back);
    virtual void updateCardSizeSelectedValues();
    virtual void setEventText(const std::string& text, int color);
    virtual void hideSendingCommand();
    virtual void setAcceptClicks(bool on);
    virtual void btnZoomClicked() {}
    virtual void btnCloseSelectorsClicked() {}
    virtual void hideSelectors() {}
    virtual void hidePowerSelector() {}
    virtual void showPowerActivationDecrease(const std::string& text) { (void)text; }
    virtual void processActivatedSelector(const APIPackage& p) { (void)p; }
    virtual void processSelectorRefresh(const APIPackage& p) { (void)p; }
    virtual void processRemovedSelector(const APIPackage& p) { (void)p; }
    virtual bool isMulliganActive() const { return false; }
    virtual void unloadMulligan() {}
    virtual void bringMulligan() {}
    // The end of a mulligan card's flight back onto its deck.
    void completeMulliganCard(const CardView& card);
    // A card's frozen, stunned and petrified states cleared, its cover redrawn.
    void unfreezeCard(const std::optional<std::string>& id);

    // ----- the table: boards, card backs and card size
    static constexpr const char* kDefault = "DEFAULT";
    // The picture of a board or card back code; a code that is no plain
    // file name draws the standard one.
    static std::string boardPicture(std::string_view code);
    static std::string deckPicture(std::string_view code);
    // Whether a server's code can name a file; a refused one is never kept.
    static bool isPlainCode(std::string_view code);
    // The content picture a control of this screen shows ("" for none).
    std::string pictureShownBy(const DisplayObject* control) const;
    void btnExpandRClicked();
    void btnExpandLClicked();
    void btnExpandCBRClicked();
    void btnExpandCBLClicked();
    void updateCardSizeSelected();
    // The options window closed over the duel.
    void subWindowClosed() override;
    void updateRealDecksDim(int seat);
    void updatePlayerDim(int seat);
    void updateDeckCardCntDim(int seat);
    void updateYellowCardstDim(int seat);
    void updateDeathModeDim(int seat);
    void updateCardCountDim();
    void updateSelectorsDim();
    void updateCBDim();

    // ----- seats and the waiting room
    void fillDuelPlayer(int seat, const std::string& who, const std::string& level,
                        const std::string& profession, const std::string& team,
                        const std::string& ready, const std::optional<std::string>& board,
                        const std::optional<std::string>& back);
    bool isMyTurn() const;
    void setRankedState(bool on);
    void btnReadyClicked();
    void btnStartClicked();
    void btnKickClicked();
    // The owner's dismissal button and its label.
    void showKick(bool visible);
    void btnRankedClicked();
    void btnMaximusClicked();
    // A deck of the chooser, by its button's name.
    void deckClicked(const std::string& buttonName);
    void cleanDecksStuff();
    void fetchPlayerOppInfo();
    void infoPlayerClicked();
    void infoPlayerClickedDown();
    void playerInfoClosed() override;
    bool watching() const override { return isObserver; }
    std::optional<std::string> tournamentMatch() const override { return matchId; }

    // ----- keep-alive and ways out
    void timeActions();
    void btnExitClicked();
    void dialogOptionClosed(bool confirmed) override;
    void dialogClosed() override;
    void resultsClosed(bool reachedLevel2) override;
    void timeHeroActions();
    // Leaves for the screen the player came from; `reopenDuels` makes the
    // hub reopen its duel list, `fromDialog` clears it on the way to the
    // bracket.
    void leaveDuel(bool reopenDuels, bool fromDialog = false, bool reachedLevel2 = false);

    // ----- status line, top menu and gates
    void showSendingCommand();
    void setMenuVisibilty(bool show);
    void btnMenuClicked();
    void btnHiddeClicked();
    void btnPreferencesClicked();
    void bringUpCardPane();
    void bringUpTopControls();
    void chatIsOponed() override { isChatOpened = true; }
    void chatIsClosed() override { isChatOpened = false; }
    void allowClickOnCard(const std::string& id) { allowClickOnCards += ";" + id; }
    void flushAllowClickOnCard() { allowClickOnCards.clear(); }
    // The text of a key with its markers %1, %2... filled in one pass, so a
    // value that holds a marker stays as it is.
    std::string duelText(std::string_view key, const std::vector<std::string>& values) const;

    // ----- handlers of later steps wired to the table's controls
    virtual void btnEndTurnClicked() {}
    virtual void btnConcedeTurnClicked() {}
    virtual void btnNoDefenderClicked() {}
    virtual void btnExpandUpClicked() {}
    virtual void btnExpandDownClicked() {}
    virtual void btnAttackWithAllClicked() {}
    virtual void btnAttackWithAllCancelClicked() {}
    virtual void btnPaneMoveClicked() {}
    virtual void timeTurnTimeActions() {}
    virtual void onTouch() {}

    // ----- tutor: the in-duel tutorial
    // One step's box: size, buttons and place; defined with the steps.
    struct TutorialStep;
    // Opens the step of the code when its conditions hold; for the owner who
    // has not skipped it first narrows the input and records the code.
    void launchTutorialStep(const std::string& code) override;
    // The step of the code ended (Continue, or the player did what it asked).
    void tutorialStepDone(const std::string& code) override;
    // The player confirmed Skip: no guided step opens until the next
    // character is chosen.
    void tutorialSkipped() override;
    // The end of the 2 s wait an invocation armed.
    void launchTutorialStepDelayed();
    // Whether a closed gate still lets a tap on that card through.
    bool isAllowedClickOnCard(std::string_view id) const;
    // Takes every tutorial box away; a box that held the pump or a combat is
    // completed as its Continue would.
    void closeTutorialBoxes();
    // Adds or removes a pointer mark by name.
    void removeTutorialMark(std::string_view name);
    // The combat explanation's text for the running combat.
    std::string attackingDefenderText() const;
    // Hooks the other handlers call, each at the place its comment names.
    // The local player's animated invocation applied: arms the next step.
    void tutorialOnOwnInvocation(const CardView& card);
    // A board card framed: the mark moves from the creature to the magnifier.
    void tutorialOnFramingBoardCard();
    // The magnifier tapped, before zooming.
    void tutorialOnMagnifier();
    // The zoom closed.
    void tutorialOnZoomClosed();
    // The local player's attack applied.
    void tutorialOnOwnAttack();
    // The opponent's attacker reached the combat position; true when the
    // attack must be left to the player to answer.
    bool tutorialOnOpponentAttackArrived();
    // A defender chosen, Don't Defend tapped or the combat result applied.
    void tutorialOnDefenceAnswered();
    // The combat stage after the defender arrived; true when the tutorial
    // stopped the combat there.
    bool tutorialPausesCombat();
    // A combat's end, after it was counted.
    void tutorialOnCombatEnd();
    // Filled in by the combat work.
    virtual void completeDefenseMove2() {}
    // Filled in by the controls work.
    virtual void setSelectedHandUnit(const CardView& card, bool frame, bool raise) {
        (void)card, (void)frame, (void)raise;
    }

    // ----- entry and identity
    std::optional<std::string> matchId;
    bool isObserver = true;
    bool isSiege = true;
    bool isDuelOwner = false;
    bool isCancelled = false;
    bool isRunning = false;
    bool isRunningInitialized = false;
    std::string activePlayer;
    CardView lastSelectedUnit;
    bool isPaneDown = true;

    // ----- progress of the duel
    bool initializedBaseData = false;
    bool requestedObserverPlayer = false;
    bool decksRequested = false;
    bool loadedResults = false;
    int pingErrors = 0;
    bool isPLayerReady = false;
    std::optional<std::string> lastActiveDeck;
    int myCurrentTurn = 0;
    int currentTurnTime = -1;
    int currentTurnTimeHalf = -1;
    double clockClicks = 0;
    bool requestedDeathMode = false;
    int activeAction = -1;
    bool subWindowOpenned = false;
    bool isMenuVisible = false;
    bool isChatOpened = false;
    std::shared_ptr<ScreenBase> openedPlayerInfo;
    bool stopShowingMulligan = false;

    // ----- per seat (0 lower, 1 upper)
    std::vector<std::string> nick;
    std::vector<std::string> nickTeam;
    std::vector<std::shared_ptr<DisplayObject>> playerName, playerProfession, playerState;
    std::vector<double> playerLife, playerMaxLife;
    std::vector<std::shared_ptr<DisplayObject>> playerLifeText, playerLifeBar, playerLifeImg,
        playerLifeBackAll, playerLifeBarMark;
    std::vector<std::shared_ptr<DisplayObject>> yellowCardsImg;
    std::vector<std::shared_ptr<BitmapTextField>> yellowCardsText;
    std::vector<std::shared_ptr<DisplayObject>> playerCardsLeftCnt;
    std::vector<double> playerCardsLeftCntNumber;
    std::vector<std::shared_ptr<DisplayObject>> deck, realDeck;
    std::vector<CardList> playerHandCards;
    std::vector<CardList> playerCards;
    std::optional<std::string> lastBoardUp, lastBoardDown, lastCardBackUp, lastCardBackDown,
        currentUnsavedBoardCode, currentUnsavedBackCardCode;
    bool player0InitedPV = false;
    bool player1InitedPV = false;

    // ----- card sizes
    float cardsW = 95;
    float cardsH = 122;
    float cardsWCombat = 95 * 1.4f, cardsHCombat = 122 * 1.4f;
    float cardsWInvoked = 95 * 1.1f, cardsHInvoked = 122 * 1.1f;
    float cardsWDrag = 95 * 1.1f, cardsHDrag = 122 * 1.1f;
    std::optional<std::string> cardSizeCurrentVal;

    // ----- packet queue and timers
    std::deque<APIPackage> pendingRules;
    std::optional<APIPackage> processingRule;
    std::unique_ptr<Timer> timerRules2;
    std::unique_ptr<Timer> timer;
    std::unique_ptr<Timer> timerTurnTime;
    std::unique_ptr<Timer> timerHero;
    std::unique_ptr<Timer> attackAllTime;

    // ----- input gates
    bool acceptClicks2 = true;
    std::string allowClickOnCards;
    bool allowClickOnEndTurn = false;
    bool allowClickOnDismiss = true;

    // ----- combat
    CardView lastCardAttaking, lastCardDefending;
    std::string lastAttackDestroyedIds;
    bool isAttacking = false, isDefending = false, isLastAttackCritical = false,
         isLastDefenseCritical = false;
    std::optional<APIPackage> combatResultPackage;
    double defenderFinalLife = 0, defenderDamangeRc = 0, attackerFinalLife = 0,
           attackerDamangeRc = 0, attackerDamageDoneTotal = 0;
    std::string attackerDamageDoneTo;
    int atttacksDone = 0;
    static constexpr double pauseAfterDefenderArrives = 0.5;
    static constexpr float retroYMov = 60;
    static constexpr float forwardYMov = 80;
    static constexpr double pauseAfterCombar = 1.5;
    static constexpr double pauseAfterCombarAlone = 1.7;
    bool avoidTutoPartDefenseMove = false;
    float myOriginalX = 0, myOriginalY = 0;

    // ----- card flow and layout
    std::optional<std::string> lastInvokeOwner;
    CardView lastInvokedCard;
    bool lastInvokedByDragging = false;
    int incokedCreatures = 0;
    CardView vhCardHandListen;
    bool reorderInmediate = false;
    bool autoPaneUp = true;
    bool gradualAlphaPane = false;
    float paneDestDown = 0, paneDestUp = 0;
    int expandedUpLevel = 0, expandedDownLevel = 0;

    // ----- zoom and touch
    bool isZoomActive = false, isZoomActiveWasPlaing = false;
    std::shared_ptr<DisplayObject> zoomBack;
    CardView lastZoomedCard;
    bool zoomCardWasUsed = false, zoomCardWasFrez = false, lastZoomCardWasSelected = false,
         lastZoomCardWasDizzed = false, wasInvocationVisible = false;
    double zoomwMultiplier = 2.1, zoomhMultiplier = 2.1;
    std::shared_ptr<DisplayObject> cardInfo;
    CardView lastCardToZoomOnBackground;
    int isMouseDown = 0;
    float lastMouseClickX = 0, lastMouseClickY = 0;
    CardView lastDraggingUnit;
    std::shared_ptr<ParticleSystem> dragParticleSystem;
    double lastClickCardTime = 0;
    int clickCardMinInterval = 500;
    CardView lastCardClickedOnMouseDown, lastSelectedUnitOutOfTurn;

    // ----- power selection, target selectors and mulligan
    bool isPowerSelectionActive = false, lastPowerMode = false;
    int selectedSelector = -1;
    std::string lastSelectorEffect, lastSelectorType, lastSelectorCnt;
    std::vector<double> discartedSelectors;
    int molliganValue = 0, molligansDone = 0;
    CardView lastCardOnMulligan;
    std::shared_ptr<DisplayObject> btnMulliganReady, txtMulliganReady, backMulliganReady,
        btnMark4Discard, txtMark4Discard, backMark4Discard;

    // ----- board limits and counts
    int maxPowers = 0, maxObjects = 0, maxCriatures = 0;
    int lastPowerCnt = 0, lastObjectCnt = 0, lastCriatureCnt = 0;

    // ----- value floaters
    std::map<std::string, std::string> cardsValues;
    std::vector<std::string> skillsTrigger = {
        "SKILL-C-ATTACK",   "SKILL-C-DEFENSE",  "SKILL-C-RANGE",
        "SKILL-C-PV",       "SKILL-P-POWER",    "SKILL-C-INVPOWER",
        "SKILL-O-INVPOWER", "SKILL-O-ACTPOWER", "SKILL-O-MAXUSES"};

    // ----- tutorial
    std::string launchTutorialStepDelayedExec;

    // ----- controls (the construction builds them; null before)
    std::shared_ptr<DisplayObject> hDividerIns, backReadyIns, eventsBackIns, eventsLabel, joinerIns,
        imgSendCommandIns;
    std::shared_ptr<DisplayObject> btnMenu, btnMenuLabel, btnHidde, btnHiddeLabel, backMenu,
        timeIcon, timeIconLabel, btnPreferences, btnPreferencesLabel, btnExit, btnExitLabel;
    std::shared_ptr<DisplayObject> btnEndTurn, btnEndTurnLabel, turnTimeIcon, turnTimeIconLabel,
        btnConcedeTurn, btnConcedeTurnLabel, concededTurnBack, concededTurnText;
    std::shared_ptr<DisplayObject> btnStart, btnStartLabel, btnKick, btnKickLabel, btnReady,
        btnReadyLabel, waitingPlayersLabel, waitingAvrTimeLabel, startingDuelLabel, btnRanked,
        btnRankedLabel;
    std::shared_ptr<DisplayObject> imgPowerCntIns, txtPowerCnt, imgCriatureCntIns, txtCriatureCnt,
        imgObjectCntIns, txtObjectCnt;
    std::shared_ptr<DisplayObject> btnPaneMove, paneUpIns, paneDownIns, backCardsIns, btnExpandUp,
        btnExpandDown;
    std::shared_ptr<DisplayObject> selectedUnitIns, selectedPlayingPowerIns, btnLupa;
    std::shared_ptr<DisplayObject> backAttackIns, backDefenseIns, btnNoDefender, btnNoDefenderLabel,
        btnAttackWithAll, btnAttackWithAllCancel;
    std::shared_ptr<DisplayObject> selectPowers, selectPowersBack, selectPowersRequiredPLabel,
        selectPowersRequiredPBack;
    std::shared_ptr<BitmapTextField> selectPowersRequiredPValue, btnDuelTimeLabel;
    std::shared_ptr<DisplayObject> deckImage, hDivider, vDivider, backAttack;
    std::shared_ptr<DisplayObject> vDividerIns, btnMaximus;

  protected:
    // The GPU clock every animation and wait of the duel runs on; null in a
    // client without one.
    AnimClock* clock() const;
    // A tween or wait of this screen, remembered so the guard can tell
    // whether the duel still animates.
    std::shared_ptr<Tween> duelTween(const std::shared_ptr<DisplayObject>& target, double seconds,
                                     double (*ease)(double));
    std::shared_ptr<Tween> duelWait(double seconds, std::function<void()> then);
    // Runs `step` later only while the screen is loaded (and, unless
    // `evenCancelled`, the duel not cancelled).
    std::function<void()> guarded(std::function<void(VHDuelEx&)> step, bool evenCancelled = false);
    // The pump's guard: a pump paused with nothing alive to resume it is
    // resumed on the next tick, unless the duel was cancelled or ended.
    void stallGuardTick();
    // A particle effect at the middle of a seat's deck picture for a while.
    void seatParticle(const std::optional<std::string>& nickOfSeat, const std::string& config,
                      const std::string& picture, double seconds);

    // Controls of the table in design units: embedded pictures and buttons,
    // content pictures and buttons (the placeholder without a media layer)
    // and labels; each is added on top.
    std::shared_ptr<DisplayObject> embedded(std::string_view picture, const std::string& name,
                                            float w, float h, bool button = false);
    std::shared_ptr<DisplayObject> content(const std::string& picture, const std::string& name,
                                           float w, float h, bool button = false);
    std::shared_ptr<BitmapTextField> label(const std::string& name, float w, float h, float size,
                                           uint32_t colour, const std::string& text,
                                           bool digits = false);
    // Runs the handler when the control is tapped.
    void wire(const std::shared_ptr<DisplayObject>& control, void (VHDuelEx::*handler)());

  private:
    void dispatch(const APIPackage& p, const std::string& rule);
    void replayAvatars(const APIPackage& p);
    void replayBoard(const APIPackage& p);
    void buildDeckChooser(const APIPackage& p);
    void playerInformation(const APIPackage& p);
    void handFull(const APIPackage& p);
    void warning(const APIPackage& p);
    void yellowCards(const APIPackage& p);
    void playerIsDeath(const APIPackage& p);
    void turnBegins(const APIPackage& p, const std::optional<std::string>& who);
    void concededTurn(const APIPackage& p);
    void opponentHandCardLeaves(const APIPackage& p);
    void unfreezeSeat(const APIPackage& p);
    void activateSeat(const APIPackage& p);
    void activatePowerAnswer(const APIPackage& p);
    void attackAnswer(const APIPackage& p);
    void discardAnswer(const APIPackage& p);
    void endOnDialog(const std::string& key);
    bool ownsDuel(const APIPackage& p) const;
    // The seat's cards, board and hand.
    CardList seatCards(int seat) const;

    PumpHolds pumpHolds_;
    bool pumpStarted_ = false;
    std::unique_ptr<Timer> stallGuard_;
    std::vector<std::weak_ptr<const void>> tweens_;
    std::vector<std::pair<std::weak_ptr<const DisplayObject>, std::string>> shownPictures_;
    void buildTopBar();
    void buildCentreLine();
    void buildWaitingRoom();
    void buildPowerColumn();
    void seatTexts(int seat);
    void cycleBoard(int step);
    void cycleCardBack(int step);
    void makeArrows();
    void saveFurnitures();
    void openPlayerSheet(int seat);

    // ----- tutor: the in-duel tutorial
    void openTutorialBox(const TutorialStep& step, const std::string& code,
                         const std::string& text);
    std::string runGuidedStep(const std::string& code);
    void openInformationStep(const std::string& code);
    void completeGuidedStep(const std::string& code);
    void releaseHeldStep();
    void resumeTutorialCombat();
    void armTutorialStep(const std::string& code);
    void addTutorialMark(const std::string& name, float x, float y, float w, float h,
                         bool longMark = false);
    void markAround(const std::string& name, const DisplayObject* target, float left, float top,
                    float right, float bottom);
    void markHandCard(const CardView& card);
    void markCardValue(const std::string& name, const CardView& card, int which);
    // The box that holds the pump or a paused combat, and its step.
    std::weak_ptr<ScreenBase> heldBox_;
    std::string heldStep_;
    // The duel's opening lesson has been shown on this screen.
    bool duelLessonBegun_ = false;
};

}  // namespace vh
