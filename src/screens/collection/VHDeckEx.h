#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "core/VHScreenEx.h"
#include "screens/collection/DeckRows.h"
#include "screens/common/ICardInfoOwner.h"

namespace vh {

class APIPackage;
class BitmapTextField;
class DisplayObject;
struct Event;
class GpuButton;
class GpuImage;
class ParticleSystem;
class Timer;
class VHCardInstanceEx;

// One row of the `rune.getdeckconfigs` answer: the id goes back into
// requests, the name is shown and compared with the active one.
struct DeckConfiguration {
    std::string id;
    std::string name;
    // None when the row has no id fit for a request.
    static std::optional<DeckConfiguration> fromRow(std::span<const std::string_view> row);
};

// A copy in one of the deck manager's rows: its server id, and its view
// once the copy reached a page or a move took it. A reserve of thousands
// stays plain records, its definition and kind held by its stack, and the
// copies marked new when they came by the stack's marks (`newCards` says
// whether one still is).
struct DeckCard {
    std::string id;
    std::shared_ptr<VHCardInstanceEx> view;
};

// The deck manager: the duel deck row above, the reserve one page at a time
// below, a bar and a row of buttons between them. It decides nothing: it
// loads both rows from the server, sends the player's moves, sales and
// album transfers, and changes its rows only when their answers come.
class VHDeckEx : public VHScreenEx, public ICardInfoOwner {
  public:
    using Card = std::shared_ptr<VHCardInstanceEx>;
    using Row = deck::KindRow<DeckCard>;

    explicit VHDeckEx(Vorhast* parent);
    ~VHDeckEx() override;

    void startLoad() override;
    void startAnim() override;
    void unLoad() override;
    void dialogOptionClosed(bool confirmed) override;
    void launchTutorialStep(const std::string& code) override;
    void tutorialStepDone(const std::string& code) override;
    ZoomOutWay zoomOutWay() const override { return ZoomOutWay::ZoomOutCard; }
    void zoomOutCard() override;

    // ----- the data model
    void fetchPlayerInfo();
    void pushCardToActive(const Card& card);
    void pushCardToReserve(const Card& card);
    void recountActiveCards();
    void recountReserveCards();
    int getActiveCardsCntWithFilters(bool countStacks) const;
    void setControlsState(const std::string& prefix, bool visible);
    void setActiveCardsSate(bool visible);
    void clearLocalNewCards(const std::string& code);
    void bringUpControls();
    void btnExitClicked();

    // ----- editing
    void onTouch(Event& e);
    void cardInstanceClicked(const Event& e);
    bool isActiveCard(const Card& card) const;
    bool isReserveCard(const Card& card) const;
    void btnSelectClicked();
    void btnCancelClicked();
    void setSelectedActiveMode();
    void setSelectedReserveMode();
    void setSelectedNone();
    void deselectAllActive();
    void deselectAllReserve();
    void zoomCard(const Card& card);
    void activateCard(const Card& card);
    void deactivateCard(const Card& card);
    void activateSelectedCards();
    void deactivateSelectedCards();
    void sellSelectedCards();
    void moveToAlbumSelectedCards();
    void btnActivateClicked();
    void btnDeActivateClicked();
    void btnToAlbumClicked();
    void btnSellClicked();
    void btnActivateZoomClicked();
    void btnDeActivateZoomClicked();
    void btnSellFastZoomClicked();
    void btnToAlbumZoomClicked();

    // ----- rows
    void reorderActiveCards();
    void reorderReserveCards();
    void setActiveCardFocused(const Card& card, bool raiseControls);
    void setActiveCardFocusedByDefinition(const std::string& code, bool raiseControls);
    void cleanActiveCounters();
    void activeCntClicked(const std::string& counterName);
    int getBitmapIdx(const DisplayObject* object) const;
    // ----- deck configurations
    void btnDecksClicked();
    void setDeckSelection(bool on);
    void deckClicked(size_t slot);
    void deleteBtnClicked(size_t slot);
    // Opens the dialog naming a copy of the slot's saved deck.
    void copyBtnClicked(size_t slot);
    // The copy's dialog closed; `changed`: the list is read again.
    void subDecksClosed(bool changed);
    std::vector<DeckConfiguration> decksCodes;
    std::optional<std::string> deckToDelete;
    bool isDecksControlsInit = false;
    std::shared_ptr<GpuImage> checkDeck;

    // ----- browsing
    void scrollerDownLClicked();
    void scrollerDownRClicked();
    void scrollerReserveDownLClicked();
    void scrollerReserveDownRClicked();
    void btnFilterPowClicked();
    void btnFilterCreClicked();
    void btnFilterObjClicked();
    // Builds and shows the copy beneath a reserve card lifted off its stack
    // (dragged or zoomed), so the stack does not look emptied.
    void showUnder(const Card& card);
    void finishZoomIn(const Card& card);
    void finishZoomOut(const Card& card);
    void setZoomButtonsVisibility(bool visible);
    // Leaves a zoom at once after a reply took its card (or, with none,
    // moved the zoomed one to the other row).
    void finishDestroy(const Card& card);
    // Asks for the age line of the zoomed card; its answer is applied only
    // while that card is still zoomed with its panel shown.
    void askRuneInfo(const Card& card);
    // The view of the copy of that server id in either row, made now when
    // the copy has none yet; null when neither row holds that id.
    Card cardById(const std::string& id);
    // The views of the duel deck row, in its order.
    std::vector<Card> activeViews() const;
    // Whether a move, sale or album transfer still waits for its answer.
    bool isMovePending() const { return !pending_.empty(); }

    // ----- lists, bags and limits
    std::optional<Row> activeCards;
    std::optional<Row> reserveCards;
    std::optional<std::string> duelBagId;
    std::optional<std::string> reserverBagId;
    std::optional<std::string> duelBagConfig;
    std::string maxActiveCards = "0";
    int totalReserveCollectionCount = -1;
    bool firstGetPlayerInfo = true;

    // ----- 'new' marks
    std::map<std::string, std::string> newCards;
    std::map<std::string, std::string> newBannesPos;
    std::map<std::string, std::string> newUpdatedOnServer;

    // ----- modes and pending work
    bool allowClicks = false;
    bool isSelectMode = false;
    bool isDeckSelectionMode = false;
    bool isInZoomMode = false;
    bool isTutoOpenend = false;
    bool isDraggin = false;
    bool isPowFilter = false;
    bool isCreFilter = false;
    bool isObjFilter = false;
    std::vector<Card> lastMoveCards;
    bool lastWasToActivate = false;
    Card lastCardIdToActivate;

    // ----- touch, zoom, focus and paging
    float lastClickMouseX = 0;
    float lastClickMouseY = 0;
    Card lastCardClicked;
    bool lastCardClickedIsActive = false;
    Card lastZoomedCard;
    float originalZoomedX = 0;
    float originalZoomedY = 0;
    float originalZoomedW = 0;
    float originalZoomedH = 0;
    float zoomwMultiplier = 2.2f;
    float zoomhMultiplier = 2.2f;
    Card lastActiveCardFocused;
    int activeReserveIdx = 0;
    int cardsPerRow = 0;
    int cardTypesFound = 0;
    std::shared_ptr<ParticleSystem> mParticleSystem;

    // ----- missing skills
    std::string lastSkillsChunk;
    int currentSkillIndex = 0;
    int currentOption = -1;

    // ----- geometry (screen units)
    int cardsW = 0;
    int cardsH = 0;
    float activePoint = 0;
    float reservePoint = 0;

    // ----- controls
    std::shared_ptr<GpuImage> back;
    std::shared_ptr<BitmapTextField> activeCardsLabel;
    std::shared_ptr<BitmapTextField> reserveCardsLabel;
    std::shared_ptr<BitmapTextField> selectedDeckConfigLabel;
    std::shared_ptr<BitmapTextField> goldLabel;
    std::shared_ptr<BitmapTextField> msgMultiSelect;
    std::shared_ptr<GpuButton> btnExit, btnSelect, btnCancel, btnFilterPow, btnFilterCre,
        btnFilterObj, btnActivate, btnDeActivate, btnToAlbum, btnSell, btnDecks;
    std::shared_ptr<GpuButton> scrollerDownL, scrollerDownR, scrollerReserveDownL,
        scrollerReserveDownR;
    std::shared_ptr<GpuButton> btnActivateZoom, btnDeActivateZoom, btnToAlbumZoom, btnSellFastZoom;

  private:
    // A move, sale or album transfer on its way: the cards it names, which
    // its answer alone applies to.
    enum class MoveKind { Move, Sale, Album };
    struct PendingMove {
        uint64_t serial = 0;
        std::string rule;
        MoveKind kind = MoveKind::Move;
        bool toActive = false;
        std::vector<Card> cards;
    };

    std::string text(std::string_view key) const;
    void buildControls();
    std::shared_ptr<GpuButton> rowButton(const char* name, const char* picture, const char* label,
                                         float x, bool shown, void (VHDeckEx::*handler)());
    void showButton(const std::shared_ptr<GpuButton>& button, bool shown);
    std::shared_ptr<BitmapTextField> addText(const std::string& name, const std::string& t,
                                             float size, float x, float y, float w, float h,
                                             uint32_t color);
    Card buildCard(const std::string& id, const std::string& code, bool full);
    // Builds a reserve copy's light view at its first showing, and its face.
    void showLight(const Card& card);
    // The copy of that id in either row, or null; makes no view.
    const DeckCard* copyById(const std::string& id) const;
    // The copy's view, made light when it has none (null without card views).
    const Card& viewOf(DeckCard& copy, const std::string& code);
    // The row's copy of that view, or null.
    static const DeckCard* copyOf(const std::optional<Row>& row, const Card& card);
    // Takes the copy `card` shows out of `row`; false when the row holds none.
    bool removeCopyOf(std::optional<Row>& row, const Card& card);
    Card cardAt(const DisplayObject* target) const;
    std::vector<Card> selectedOf(const std::optional<Row>& row) const;
    void forgetCard(const Card& card);
    void disposeCardView(const Card& card);

    // Replies.
    void playerInfoArrived(const APIPackage& p);
    void bagArrived(const APIPackage& p);
    void maxArrived(const APIPackage& p);
    void reservePageArrived(const APIPackage& p);
    void moveAnswered(uint64_t serial, const APIPackage& p);
    void saleAnswered(uint64_t serial, const APIPackage& p);
    void skillCostArrived(const APIPackage& p);
    void skillLearnt(const APIPackage& p);
    void runeInfoArrived(const APIPackage& p);
    void learnNextSkill();
    void deckConfigsArrived(const APIPackage& p);
    void deckActivated(const APIPackage& p, const std::optional<std::string>& before);
    void deckDeleted(const APIPackage& p);
    void buildDeckSlots();
    void showDeckSlots();
    void askDeckConfigs();
    void askBag();
    void askReserve();

    // Sends a move, sale or transfer unless one is still on its way or a
    // value in it is not a plain token; false when nothing went.
    struct MoveRequest {
        std::string params;
        std::vector<Card> cards;
    };
    bool sendMove(MoveKind kind, const std::string& rule, std::vector<MoveRequest> requests,
                  bool toActive, const char* waitKey);
    // The ids of the cards, or none when one of them has no plain id.
    static std::optional<std::vector<std::string>> idsOf(const std::vector<Card>& cards);
    void tapCard(const Card& card);
    // A button under the zoomed card: its request for that card alone.
    bool sendForZoomed(MoveKind kind, const char* sound, const char* waitKey,
                       const std::optional<std::string>& bag, bool toActive);
    std::optional<PendingMove> takePending(uint64_t serial);
    void refreshLastMoveCards();
    // A connection replaced under an unanswered move leaves its answer lost:
    // both rows are loaded again so moves are not blocked for good.
    void checkLostMoves();
    void reloadRows();
    void layOutBoth();

    // The next stack's first card (right) or the previous stack's last.
    void stepFocus(bool right);
    void filterClicked(bool VHDeckEx::*flag);
    void makeZoomButtons(const Card& card);
    // Runs `then` with the card once it reached `to` (x, y, width, height).
    void moveZoomed(const Card& card, float x, float y, float w, float h,
                    void (VHDeckEx::*then)(const Card&));
    void stopZoomTween();

    void dropCard(const Card& card, float y);
    void toggleSelection(const Card& card);

    std::vector<PendingMove> pending_;
    // The definition code of every copy in either row, by id: a second row
    // of one id is dropped, and a copy is found through its stack.
    deck::IdIndex byId_;
    // Reserve rows received, those dropped included: the announced total
    // counts them all.
    int reserveRowsSeen_ = 0;
    uint64_t nextSerial_ = 1;
    std::unique_ptr<Timer> lostCheck_;
    // The reserve page's marks by their place: the banner of the stack in
    // that place, the counter of the stack of that rank among those of more
    // than one copy. Each is built once for its place and named by it, and
    // kept off the screen while a page has no use for it: the reserve holds
    // at most one page's worth, found again without a name compared.
    struct MarkSlot {
        std::string bannerName;
        std::string counterName;
        std::string numberName;
        std::shared_ptr<DisplayObject> banner;
        std::shared_ptr<DisplayObject> counter;
        bool bannerShown = false;
        bool counterShown = false;
    };
    std::vector<MarkSlot> markSlots_;
    MarkSlot& markSlot(size_t at);
    // The counters' numbers, those of the page shown first: a number that
    // already shows a stack's count serves it as it is, where another would
    // be laid out again at its draw. Never more than one page's worth.
    std::vector<std::shared_ptr<BitmapTextField>> numbers_;
    size_t numbersShown_ = 0;
    // Takes the page's marks off the screen; `dispose` tears them down too.
    void dropReserveMarks(bool dispose);
    std::vector<Card> reserveShown_;
    // Reserve views that left the page with their face still built, held
    // hidden among this screen's children, the longest gone first; past
    // their bound the oldest is taken off and torn down.
    std::deque<std::weak_ptr<VHCardInstanceEx>> keptFaces_;
    void keepFaceOffPage(const Card& card);
    bool dragStarted_ = false;
};

}  // namespace vh
