#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/NeighbourOpeners.h"
#include "core/VHScreenEx.h"
#include "screens/collection/AlbumRules.h"
#include "screens/common/ICardInfoOwner.h"

namespace vh {

class BitmapTextField;
class DisplayObject;
class GpuButton;
class GpuImage;
class ParticleSystem;
class Timer;
class VHCardInstanceEx;

// The album: every card definition of the catalogue by level range, as
// thumbnails that show in colour what the player owns, pages of six full
// cards opened from them, and one card zoomed at a time with the actions on
// its owned copies and the alchemy panel. The server decides every change;
// the album keeps only what it draws and the ids of the zoomed card's
// copies, and acts on an answer only while it is still the answer to what
// the player is looking at.
class VHAlbumEx : public VHScreenEx, public ICardInfoOwner {
  public:
    explicit VHAlbumEx(Vorhast* parent) : VHScreenEx(parent) {}
    ~VHAlbumEx() override;

    // When the album last asked for its sales' gold (ms since start), kept
    // for the whole session; the hub's logout sets it far back.
    static inline ClassWide<int64_t>& lastPendingGoldCheck = AlbumSeam::lastPendingGoldCheck;

    void startLoad() override;
    void startAnim() override;
    void unLoad() override;
    void launchTutorialStep(const std::string& code) override;

    // ----- thumbnails
    void showCards(int minLevel, int maxLevel);
    void renderCards();
    void refreshThumbsWithDefinitions();
    bool hasDefinition(const std::string& code) const;
    void showLoadingCards();
    void hideLoadingCards();
    void bringUpControls();
    void fetchPlayerInfo();
    void tabClicked(int tab);
    void arrowClicked(bool right);
    void backClicked();
    void inMarketClicked();
    void crystalClicked();

    // ----- zoomed pages
    void btnSelectClicked(const std::string& code);
    void switchToZoomMode(const std::string& code);
    void renderZoomedCards();
    void zoomCard(const std::shared_ptr<VHCardInstanceEx>& card);
    void setZoomCardCounter(int count);
    void btnActivateClicked();
    void btnSellFastClicked();
    void btnSellMarketClicked();
    // One copy of the definition less (a sale, a move, a disenchant).
    void removeCardFromCounter(const std::string& code);
    void subWindowClosed();
    void subWindowMainClosed();
    void flushDefinitions();
    void unloadObject(const std::string& name);

    // ----- alchemy
    void backAlchemyClicked();
    void backCloseAlcClicked();
    void backDestroyCardAlcClicked();
    void backCreateCardAlcClicked();
    void unloadAlchemyObjects();

    // The card information panel's close gives the card back first.
    ZoomOutWay zoomOutWay() const override { return ZoomOutWay::LastCardClicked; }
    void setLastCardClicked(std::shared_ptr<VHCardInstanceEx> card) override;
    void zoomOutCard() override;

    std::optional<std::string> reserverBagId;
    bool allowClicks = true;
    int lastMinLevel = 0;
    int lastMaxLevel = 0;
    bool lastWasRight = true;
    album::RangeCards definitionsFoundMirror;
    int definitionsFoundMirrorIdx = 0;
    int cardsPerPage = -1;
    int thumbnailCnt = 0;
    int zoomedCardsIdx = 0;
    bool isInZoomedCardsMode = false;
    bool isFirstZoom = true;
    int cardsToLoad = 0;
    int cardsLoaded = 0;
    std::shared_ptr<VHCardInstanceEx> lastCardClicked;
    bool isInZoomMode = false;
    std::shared_ptr<VHCardInstanceEx> lastZoomedCard;
    float zoomwMultiplier = 2.1f;
    float zoomhMultiplier = 2.1f;
    bool hasToRefreshOnBack = false;
    float infoCardOrgX = 0;
    std::vector<std::shared_ptr<GpuButton>> bookMarks;
    std::vector<std::shared_ptr<BitmapTextField>> bookMarksTxt;
    std::vector<std::shared_ptr<DisplayObject>> elementsToClean;
    std::vector<std::shared_ptr<DisplayObject>> counters;
    std::vector<std::shared_ptr<BitmapTextField>> countersTxt;
    std::vector<std::shared_ptr<DisplayObject>> shadows;
    album::OwnedCounts definitionsCnt;
    std::vector<std::string> lastIds;
    std::vector<std::shared_ptr<VHCardInstanceEx>> zoomedCards;

  private:
    struct Zoomed;
    void buildControls();
    void checkPendingGold();
    void goldArrived(const APIPackage& p);
    void playerInfoArrived(const APIPackage& p);
    void countsArrived(const APIPackage& p, uint64_t range);
    void idsArrived(const APIPackage& p, uint64_t zoom);
    void moveAnswered(const APIPackage& p, const std::string& code);
    void pricesArrived(const APIPackage& p, uint64_t panel);
    void destroyAnswered(const APIPackage& p, const std::string& code);
    void createAnswered(const APIPackage& p, const std::string& code);
    void askIds(const std::string& code);
    // An action or alchemy request for that definition is on its way: the
    // gate stays closed until its answer, or until the reply wait ends.
    void awaitAnswer(const std::string& code);
    void answerCame();
    void answerLate();
    void sendCardAction(const char* rule, const char* waitKey);
    void leaveZoomedPages();
    void clearThumbPage(bool dispose);
    void completeCardMove(const std::shared_ptr<VHCardInstanceEx>& card, int slot);
    void finishZoomIn(const std::shared_ptr<VHCardInstanceEx>& card);
    void finishZoomOut(const std::shared_ptr<VHCardInstanceEx>& card);
    // The zoomed card's grow or shrink to `to` in 0.5 s, then `then`.
    void moveZoomed(const std::shared_ptr<VHCardInstanceEx>& card, const Rect& to,
                    void (VHAlbumEx::*then)(const std::shared_ptr<VHCardInstanceEx>&));
    void disposeZoomedCards();
    void showSlotMarks(bool show);
    void placeActionButtons(bool owned);
    void onTouch(Event& e);
    void burst(const std::string& config, const std::string& picture, int systems,
               const std::string& label, uint32_t colour);
    void setAlchemyValue(const std::string& name, const std::string& text);
    void refreshCrystals();
    void stopTweens();
    std::string text(std::string_view key) const;
    std::shared_ptr<BitmapTextField> label(const std::string& name, const std::string& t,
                                           float size, float x, float y, float w, float h,
                                           uint32_t colour = 0xFFFFFF);
    std::shared_ptr<GpuImage> picture(const std::string& name, const std::string& file, float x,
                                      float y, float w, float h);
    std::shared_ptr<GpuButton> button(const std::string& name, const std::string& up,
                                      const std::string& down, float x, float y, float w, float h,
                                      void (VHAlbumEx::*onTap)());
    bool cardOwned(const std::string& code) const;
    // The owned count of a definition, none when it is not owned.
    std::optional<int> ownedOf(std::string_view code) const;
    // The four action buttons with their labels: Reserve, Sell in Market,
    // Fast Sell, Alchemy (null before the first zoom).
    using ActionButton = std::pair<std::shared_ptr<GpuButton>, std::shared_ptr<BitmapTextField>>;
    std::vector<ActionButton> actionButtons() const;
    void showActionButton(const ActionButton& b, bool on);
    std::string zoomedCode() const;
    float design(float screen) const;

    album::LevelIndex index_;
    album::ThumbGrid grid_;
    // Stamps of what an answer is for: the range shown, the card zoomed,
    // the alchemy panel opened; an answer of an older stamp is dropped.
    uint64_t rangeStamp_ = 0;
    uint64_t zoomStamp_ = 0;
    uint64_t panelStamp_ = 0;
    // The definition whose action or alchemy request waits for its answer.
    std::optional<std::string> actionFor_;
    bool alchemyOpen_ = false;
    bool marketOpen_ = false;
    Rect zoomedFrom_;
    std::shared_ptr<BitmapTextField> title_, totals_, crystalValue_, txtLoadingButtons_;
    std::shared_ptr<GpuButton> arrowL_, arrowR_, back_, inMarket_, crystalBtn_;
    std::shared_ptr<DisplayObject> crystal_, crystalPlate_;
    std::shared_ptr<DisplayObject> zoomCardCounter_;
    std::shared_ptr<BitmapTextField> zoomCardCounterTxt_;
    std::shared_ptr<GpuButton> btnActivate_, btnSellFast_, btnSellMarket_, backAlchemy_;
    std::shared_ptr<BitmapTextField> txtActivate_, txtSellFast_, txtSellMarket_, txtAlchemy_;
    std::vector<std::shared_ptr<DisplayObject>> keptThumbs_;
    std::vector<std::shared_ptr<ParticleSystem>> particles_;
    std::unique_ptr<Timer> actionWait_;
};

}  // namespace vh
