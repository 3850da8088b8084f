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
#include "screens/common/ICardInfoOwner.h"
#include "screens/common/SubWindowHost.h"
#include "screens/duel/PumpHolds.h"
#include "utils/RequestText.h"

namespace vh {

class AnimClock;
class AnswerLedger;
class Random;
class BitmapTextField;
class DisplayObject;
struct Event;
class GpuImage;
class ParticleSystem;
class Random;
class Tween;
class VHCardInstanceEx;

// The screen on which one duel is played or watched. It decides nothing: it
// queues every package the server sends it and applies them one at a time,
// in arrival order, each with its animation (the pump), handing each to the
// handler of its rule (the dispatch).
class VHDuelEx : public DuelScreen, public SubWindowHost, public ICardInfoOwner {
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
    // The duel's information answered to another duel's request while this
    // one still waits for its own: asks again.
    void askAgainAfterAnswerToGoneDuel(const AnswerLedger& answers);
    // An answer of the duel's information was queued; later ones are the
    // same answer again.
    bool duelInfoAnswered = false;
    void timerRulesActions();
    // Pauses (false) or resumes (true) the pump; a resume opens a zoom that
    // waited for it.
    void setTimerRulesState(bool on);
    // Pauses the pump until `hold` is gone (or something resumes it).
    void pausePumpFor(std::weak_ptr<const void> hold);
    // Pauses the pump while the control is on screen.
    void pausePumpWhileShown(std::weak_ptr<const DisplayObject> control);
    // A step whose completion resumes a pump its caller paused keeps the
    // guard off that pump while it runs; a running pump is left running.
    void holdPausedPumpFor(std::weak_ptr<const void> hold);
    // Whether the pump started and is now stopped.
    bool isPumpPaused() const;
    bool isPumpStarted() const { return pumpStarted_; }
    // Whether something alive is meant to resume the paused pump.
    bool hasPumpHold() const { return pumpHolds_.anyAlive(); }
    // Resumes the pump once what paused it for a control is gone, unless a
    // fight, a ball or another control still holds it: resuming then would
    // let the next attack or turn in mid-fight.
    void resumePumpUnlessHeld() {
        if (!hasPumpHold()) setTimerRulesState(true);
    }
    // Whether one of this screen's tweens or waits is still on the clock.
    bool hasRunningTween() const;
    // The tracing hook: nothing is logged.
    void printStackTraceVH() {}

    // ----- the dispatch
    // Drops another duel's packages, then runs the row of the rule.
    void processRule(const APIPackage& package);
    using Form = ReplyTable::Form;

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
    // The seat of a nick that sits at the table; -1 for any other, so a card
    // of nobody seated is never taken for one of the upper seat's.
    int seatOf(const std::optional<std::string>& nick) const;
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
    virtual void processDuelRunning(const APIPackage& p);
    virtual void setActivePlayer(const std::string& nick, const std::optional<std::string>& time);
    virtual void processPlayerSkills(const APIPackage& p);
    virtual void processTotalCards(const APIPackage& p);
    virtual CardView processNewCard(const std::optional<std::string>& nick,
                                    const std::optional<std::string>& code,
                                    const std::optional<std::string>& id, bool animate,
                                    const std::optional<std::string>& isMulligan);
    virtual CardView processInvokeCard(const std::optional<std::string>& nick,
                                       const std::optional<std::string>& code,
                                       const std::optional<std::string>& id, bool animate);
    virtual void destroyCard(const std::optional<std::string>& id,
                             const std::optional<std::string>& handRune);
    virtual void completeDestroyCard(const CardView& card);
    virtual void processActivateCard(const APIPackage& p);
    virtual void processDeActivateCard(const APIPackage& p);
    virtual void processDiscountPowerUse(const APIPackage& p);
    virtual void processSetCriaturePv(const APIPackage& p);
    virtual void processRuneInjectRefresh(const APIPackage& p);
    virtual void processAttack(const APIPackage& p);
    virtual void processCombatResult(const APIPackage& p);
    virtual void processEffectAvoided(const APIPackage& p);
    virtual void processMagicEvent(const APIPackage& p);
    virtual void processInitPlayerPv(const std::optional<std::string>& nick,
                                     const std::optional<std::string>& pv);
    virtual void processSetPlayerPv(const std::optional<std::string>& nick,
                                    const std::optional<std::string>& pv, bool animate);
    virtual void loadDuelResults();
    virtual void reorderHandCards(const std::string& nick, const CardView& focus);
    virtual void reorderPlayingCards(const std::string& nick, const CardView& focus,
                                     bool powersOnly, bool a, bool b);
    // Raises a lowered pane, or lowers a raised one (at once when
    // `instant`), leaving power selection on the way down when asked.
    virtual void commitPaneMove(bool leavePowerSelection = true, bool instant = false);
    virtual void recountPlayingUnits();
    virtual void discountCard(int seat, const std::string& nick, bool backToDeck);
    virtual void updatePlayerBoard(const std::optional<std::string>& nick,
                                   const std::optional<std::string>& board);
    virtual void updatePlayerBackDeck(const std::optional<std::string>& nick,
                                      const std::optional<std::string>& back);
    virtual void updateCardSizeSelectedValues();
    virtual void setEventText(const std::string& text, int color);
    virtual void hideSendingCommand();
    virtual void setAcceptClicks(bool on);
    virtual void btnZoomClicked();
    virtual void btnCloseSelectorsClicked();
    virtual void hideSelectors();
    virtual void hidePowerSelector();
    virtual void showPowerActivationDecrease(const std::string& text);
    virtual void processActivatedSelector(const APIPackage& p);
    virtual void processSelectorRefresh(const APIPackage& p);
    virtual void processRemovedSelector(const APIPackage& p);
    virtual bool isMulliganActive() const;
    virtual void unloadMulligan();
    virtual void bringMulligan();
    // The end of a mulligan card's flight back onto its deck.
    void completeMulliganCard(const CardView& card);
    // A card's frozen, stunned and petrified states cleared, its cover redrawn.
    void unfreezeCard(const std::optional<std::string>& id);

    // ----- the table: boards, card backs and card size
    static constexpr const char* kDefault = "DEFAULT";
    // Shows or hides a control the table may not have built.
    static void show(const std::shared_ptr<DisplayObject>& control, bool on) {
        if (control) control->setVisible(on);
    }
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
    virtual void btnEndTurnClicked();
    virtual void btnConcedeTurnClicked();
    virtual void btnNoDefenderClicked();
    virtual void btnExpandUpClicked();
    virtual void btnExpandDownClicked();
    virtual void btnAttackWithAllClicked();
    virtual void btnAttackWithAllCancelClicked();
    // A tap (`tapped`) is heard and may be refused; the program's call
    // always moves the pane.
    virtual void btnPaneMoveClicked(bool tapped = false);
    virtual void timeTurnTimeActions();
    virtual void onTouch(Event& e);

    // ----- controls: taps, drag, zoom, payment, mulligan, selectors, attack with all
    // The tap resolver: which card a touch start landed on and what it means.
    void cardInstanceClicked(const Event& e);
    void completeZoomIn();
    // Closes the zoom: a tap on the zoomed card, the panel's close, a turn change.
    void zoomOut() override;
    ZoomOutWay zoomOutWay() const override { return ZoomOutWay::ZoomOut; }
    virtual void setSelectedHandUnit(const CardView& card, bool raise, bool showFrame);
    void setSelectedPlayingUnit(const CardView& card);
    void setSelectedPower(const CardView& card, bool raise);
    // Names the card the following power uses pay for.
    void setRemoteSelectedUnit(const CardView& card);
    // One use of a power; none is a free activation.
    void activatePower(const CardView& power);
    // Pays the card's cost with the cheapest mix of own powers; true when sent.
    virtual bool invokeCardWithPower(const CardView& card, bool isActivation);
    // Shows or takes down the power column; -1 asks for no required energy.
    virtual void setPowerSelectionMode(bool on, const CardView& focus, int requiredEnergy,
                                       bool powersOnly);
    bool isMulliganVisible() const;
    virtual void showMulliganControls();
    void repositionMark4Discard(float x, float y);
    void markForDiscard();
    void backMulliganReadyClicked();
    void hideMulligan();
    // A card sent back to a hand or a deck glows as it goes.
    void goodEffectBurst(const DisplayObject& card);
    void refreshSelectorDesc();
    void initializeSelectorControls();
    void completeShowSelectors();
    // The prompt's coming in clears the selection made before it, but keeps
    // a card tapped since it began, so a double tap on a target is not lost.
    void hideSelectorsTappedBeforePrompt();
    void completeSelectorPrimaryEffect(const std::shared_ptr<ParticleSystem>& effect);
    void removeSelectorControls();
    // Whether the target-selector prompt is on the screen.
    bool isSelectorPromptShown() const { return childByName("selectorsBack") != nullptr; }
    void attackAllTimeActions();
    // An attack request, counted until its answer comes.
    void sendAttack(const CardView& card);
    void attackRequestAnswered();
    // The No-defend button itself: a tap sounds, the automatic answer does not.
    void btnNoDefenderTapped();
    // The taps of one touch start: the hooks every tap runs, then the
    // situation tables with the gate open.
    void resolveTap(const CardView& card, bool inOwnHand, bool quick);
    void resolveOpenTap(const CardView& card, bool inOwnHand, bool quick);
    // A counted double tap on a board card while a target selector is open.
    void answerSelector(const CardView& card);
    // Another player's face-down card shows nothing worth zooming.
    bool isZoomable(const CardView& card) const;
    // An invocation drops the pending target selectors first.
    void closeSelectorPromptForInvocation();
    // Puts the object directly beneath another child in the display list.
    void placeBelow(const std::shared_ptr<DisplayObject>& object, const DisplayObject* above);
    void placeAbove(const std::shared_ptr<DisplayObject>& object, const DisplayObject* below);
    void placeBeside(const std::shared_ptr<DisplayObject>& object, const DisplayObject* reference,
                     int after);
    // A particle effect of this screen, emitting from a stage point.
    std::shared_ptr<ParticleSystem> startParticlesAt(const std::string& config,
                                                     const std::string& picture, float x, float y);

    // ----- turns: layout of hands and boards, the pane, turns and clock, deck counters,
    // life and value floaters
    // Restacks the seat's board so that the right cards cover the others.
    virtual void rearrangePlayingCards(const std::string& nick);
    // The handle's tap.
    void btnPaneMoveTapped() { btnPaneMoveClicked(true); }
    void btnPaneMoveClickedDelayed();
    // Folds back whichever board is spread over the whole screen.
    void reinitExpandPositions();
    void showBackGreyUp();
    void hideBackGreyUp();
    void showBackGreyDown();
    void hideBackGreyDown();
    // Whether the local player's hand, or board (never for an observer),
    // holds a card of that id.
    bool isHandUnit(std::string_view id) const;
    bool isMyUnit(std::string_view id) const;
    // Stack positions among the screen's children; 0 for what is no child.
    int getCardPaneIdx() const;
    int getBitmapIdx(const DisplayObject* object) const;
    int getCardIdx(const CardView& card) const;
    // Ends of the layout tweens: where the duel takes taps and packets again.
    void completeReorderHandCards(const CardView& card);
    void completeReorderPlayingCard0(const CardView& card);
    void completeReorderPlayingCard1(const CardView& card);
    void completePaneMoveClickedDelayed();
    void completePaneMove();
    void completePaneMoveUp();
    void completeCardsPaneMove();
    // The red or green callout over a seat's deck when its life changes.
    virtual void showEffectPlayerLifeLose(const std::string& nick, const std::string& amount);
    virtual void showEffectPlayerLifeIncrease(const std::string& nick, const std::string& amount);
    // Notes the card's watched values without floating them.
    virtual void initializeValueTrigger(const CardView& card);
    // Floats what changed since the card was last seen; true when anything did.
    virtual bool checkValueTrigger(const CardView& card);
    void showValueTrigger(const CardView& card, const std::string& stat, const std::string& change);
    // A banner that sweeps across the middle of the stage over a backdrop.
    void showBanner(const std::string& text, std::string_view backdrop);
    // Whether the own turn may still offer the mulligan.
    bool mulliganOffered() const;
    // The clock's comparison of every card's watched values.
    void valueSweep();
    // The seat's fill and label from its life and maximum.
    void drawLife(int seat);
    void lifeCallout(const std::string& nick, const std::string& text, uint32_t colour, bool loss);

    // ----- card flow: invoking, drawing, destroying, activation and refresh
    // The last steps of an invocation: the card shown at its size, then
    // handed to its board's layout.
    void completeInvokedCard(const CardView& card, bool animated);
    void completeInvokedCardPhase2(const CardView& card);
    // The end of a departure: the view off the clock, disposed and gone.
    // The second also lays that nick's hand out again.
    void completeDestroyCardAndReorderHand(const CardView& card, const std::string& ownerNick);
    // Asks the server for the card's values; the answer refreshes it.
    virtual void fetchCardInfo(const std::optional<std::string>& id);

    // ----- combat: attacks, the fight, magic events and skill visuals
    // A ball of a magic event or a skill visual: what it carries is kept on
    // it, not read back from its name, which holds server text.
    struct EffectBall {
        std::shared_ptr<DisplayObject> picture;
        std::string code;
        std::string target;
    };
    virtual void completeAttackMove();
    virtual void completeDefenseMove();
    // Plays the fight; the tutorial's confirmation re-enters it.
    virtual void completeDefenseMove2();
    virtual void showHitEffect(const CardView& card, double damage, double finalLife);
    virtual void showShieldDefense(const CardView& card);
    virtual void showSwordAttack(const CardView& card);
    virtual void completeShowAttackedSword();
    virtual void completeShowDefenderSword();
    virtual void completeAttackerMove();
    virtual void completeDefenderMove();
    virtual void endCombat();
    virtual void completeEndCombat();
    virtual void showHitIntensity(double damage);
    // An attack the server never resolved is closed by the next turn.
    void forgetUnresolvedAttack();
    virtual void completeBallMove(const EffectBall& ball);
    virtual void completeAvatarBallMove(const EffectBall& ball);
    virtual void delayedStoleResults();
    virtual void showLocaleMagicEvent(const std::optional<std::string>& sourceId,
                                      const std::optional<std::string>& sourceNick,
                                      const std::optional<std::string>& targetIds,
                                      const std::optional<std::string>& targetNick,
                                      const std::string& kind);
    virtual void completeLocaleBallMove(const EffectBall& ball);
    virtual void completeLocaleAvatarBallMove(const EffectBall& ball);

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
    virtual void launchTutorialStepDelayed();
    // Whether a closed gate still lets a tap on that card through.
    bool isAllowedClickOnCard(std::string_view id) const;
    // Whether the box on screen narrowed the taps to its whitelist: a layout
    // that ends meanwhile must not open the gate under it.
    bool tutorialHoldsGate() const;
    // Whether the box on screen holds the pump (death mode, a paused combat):
    // only its own end resumes it, not a layout that ends meanwhile.
    bool tutorialHoldsPump() const;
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

    // ----- entry and identity
    std::optional<std::string> matchId;
    bool isObserver = true;
    bool isSiege = true;
    bool isDuelOwner = false;
    bool isCancelled = false;
    // The server refused the duel's information: the duel never opened.
    bool duelRefused = false;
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
    // The attacked player answered the running attack (a defender or none).
    bool defenceAnswered = false;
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
    // Read as `selectedSelector` is, so a closed one is always found again.
    std::vector<int> discartedSelectors;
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
                      const std::string& picture, double seconds, float scale = 0.5f);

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
    // The rows of the duel's reply table, one area of the duel each.
    void registerRows();
    void row(std::string_view rule, Form form, void (*run)(VHDuelEx&, const APIPackage&));
    void seatRows();
    void turnRows();
    void cardRows();
    void paymentRows();
    void combatRows();
    void lifeRows();
    void selectorRows();
    void statusRows();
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
    // Don't defend's caption under its button and the turn's line.
    void placeDontDefend();
    // Sets the waiting room's two texts to fit and stacks them in its box;
    // run whenever either text changes.
    void layWaitingLines();
    void buildPowerColumn();
    void seatTexts(int seat);
    void cycleBoard(int step);
    void cycleCardBack(int step);
    void makeArrows();
    void saveFurnitures();
    void openPlayerSheet(int seat);

  public:
    // ----- turns: fields
    // The turn clock is in its last seconds (red).
    bool clockIsRed = false;
    // ----- card flow: invoking, drawing, destroying, activation and refresh
    // A new card view of the code built for this screen, its back the
    // given code when that is a plain name other than the stock one.
    CardView buildCardView(const std::string& code, const std::optional<std::string>& id,
                           const std::optional<std::string>& owner,
                           const std::optional<std::string>& back);
    // One of the numbered variants of a sound, the ends half as often.
    std::string soundVariant(std::string_view base, int first, int last);
    void flyToCentre(const CardView& card, bool ownCard);
    // A picture that grows from nothing about a point (fading out when
    // asked), handed to a clean-up step when grown.
    using BurstEnd = void (VHDuelEx::*)(const std::shared_ptr<DisplayObject>&);
    std::shared_ptr<DisplayObject> burst(std::string_view picture, float cx, float cy, float w,
                                         float h, float alpha, double seconds,
                                         double (*ease)(double), bool fades, BurstEnd then);
    // A particle system of the pair at a point, taken away after a while.
    std::shared_ptr<ParticleSystem> flowParticle(const std::string& config,
                                                 const std::string& picture, float x, float y,
                                                 float scaleX, float scaleY, double seconds);
    void activateObject(const CardView& card);

  public:
    // Where the draws of sound variants come from; null is the device's.
    std::shared_ptr<Random> flowDraws;
    // ----- combat: attacks, the fight, magic events and skill visuals
    // The draws of sound variants and shake directions; tests seed it.
    std::shared_ptr<Random> combatRandom;
    // The running screen shake, stopped by the next one.
    std::vector<std::weak_ptr<Tween>> shakeSteps;

  private:
    // A wait of the fight that keeps the pump paused while it runs.
    void combatStep(double seconds, std::function<void(VHDuelEx&)> step);
    // A round of the variants first..last of a sound.
    void playVariant(const std::string& sound, int first, int last);
    void combatLunge(const CardView& card);
    void combatCallout(const CardView& card, const std::string& text, uint32_t colour, float h,
                       float top, double seconds);
    void skillVisuals(const CardView& attacker, const CardView& defender);
    std::shared_ptr<DisplayObject> backdrop(std::shared_ptr<DisplayObject>& slot,
                                            const std::string& name);
    void toTop(const std::shared_ptr<DisplayObject>& object);
    void below(const std::shared_ptr<DisplayObject>& object, const DisplayObject& other);
    void removeBall(const EffectBall& ball);
    bool isDestroyedInCombat(const CardView& card) const;
    void layBack(const CardView& card);
    // A ball of a picture from a start point to a target's centre.
    std::shared_ptr<Tween> launchBall(const std::string& picture, float x, float y,
                                      const DisplayObject& target, double seconds,
                                      void (VHDuelEx::*arrival)(const EffectBall&),
                                      EffectBall ball);
    // A magic event's burst ("effectBurst"), destroyed or faded once grown.
    void burst(const std::string& picture, float cx, float cy, float w, float h, bool fade);
    void magicMove(const std::string& code, const CardView& card);
    void resumeAfterBall(const std::string& code);

  public:
    // ----- controls: taps, drag, zoom, payment, mulligan, selectors, attack with all
    std::shared_ptr<DisplayObject> tapToCloseLabel;
    // Attack requests sent and not yet answered.
    int attackRequestsPending = 0;
    // A double tap that sent its request makes the next touch start a first tap.
    bool tapCountSpent = false;
    // When the selector prompt began coming in, on the client's clock.
    double selectorPromptSinceMs = 0;

  private:
    // ----- tutor: the in-duel tutorial
    // The box opened, or none.
    std::shared_ptr<ScreenBase> openTutorialBox(const TutorialStep& step, const std::string& code,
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
    // The box of the step that narrowed the taps to its whitelist.
    std::weak_ptr<ScreenBase> gateBox_;
};

}  // namespace vh
