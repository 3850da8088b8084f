#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/ClassWide.h"
#include "core/NeighbourOpeners.h"
#include "core/VHScreenEx.h"
#include "platform/runtime/Timer.h"
#include "screens/common/ICardInfoOwner.h"
#include "screens/trading/MarketRules.h"
#include "screens/trading/TradingParts.h"

namespace vh {

class BitmapTextField;
class DisplayObject;
class GpuButton;
class GpuImage;
class VHCardInstanceEx;

// The player market: the cards other players offer within a level range,
// paged in two rows, the offers of the card selected as buttons of seller
// and price, and the purchase of one after a confirmation. The server owns
// the offers and the gold; the screen asks, shows and buys.
class VHMarketBuyEx : public VHScreenEx, public ICardInfoOwner {
  public:
    explicit VHMarketBuyEx(Vorhast* parent);
    ~VHMarketBuyEx() override;

    // The session's filters, kept where the hub's logout clears them.
    static inline ClassWide<std::optional<std::string>>& minLevelFilter =
        MarketSeam::minLevelFilter;
    static inline ClassWide<std::optional<std::string>>& maxLevelFilter =
        MarketSeam::maxLevelFilter;
    static inline ClassWide<bool>& onlyForMe = MarketSeam::onlyForMe;
    static constexpr const char* backbtn = "ext/backbutton.png";
    static constexpr float zoomwMultiplier = 3.2f;
    static constexpr float zoomhMultiplier = 3.2f;

    void startLoad() override;
    void startAnim() override;
    void unLoad() override;
    void dialogOptionClosed(bool confirmed) override;

    void fetchPlayerInfo();
    void reorderReserveCards();
    void setSelectedCard(const std::shared_ptr<VHCardInstanceEx>& card, bool refresh);
    void hideSelected();
    void filtersClosed();
    void bringUpControls();
    int getBitmapIdx(const DisplayObject* object) const;
    void fixPos(GpuButton& button, DisplayObject& picture, DisplayObject& label);

    void cardTouched(const std::shared_ptr<VHCardInstanceEx>& card);
    void offerPressed(size_t place);
    void arrowLeftClicked();
    void arrowRightClicked();
    void filterClicked(int kind);
    void btnFiltersClicked();
    void btnBackClicked();

    // The zoom: a card grown beside its information, and back.
    void zoomCard(const std::shared_ptr<VHCardInstanceEx>& card);
    void btnLupaClicked();
    ZoomOutWay zoomOutWay() const override { return ZoomOutWay::LastCardClicked; }
    void setLastCardClicked(std::shared_ptr<VHCardInstanceEx> card) override {
        lastCardClicked = std::move(card);
    }
    void zoomOutCard() override;
    std::shared_ptr<VHCardInstanceEx> lastZoomedCard;

    // One row of the grid as the definitions reply gave it: its code (held
    // once by the screen, whatever the number of rows naming it) and the
    // kind its definition names. A row has a view only while it is on the
    // page shown, so a list of any length holds a page of views.
    struct Row {
        std::string_view code;
        market::CardKind kind;
    };
    std::vector<Row> definitions;
    // The view of a row while it is on the page shown, else none.
    std::shared_ptr<VHCardInstanceEx> shownCard(size_t row) const;
    // The views of the page shown, in page order.
    std::vector<std::shared_ptr<VHCardInstanceEx>> pageCards() const;
    std::vector<std::shared_ptr<GpuButton>> buyButtons;
    std::vector<std::shared_ptr<GpuImage>> buyGoldImgs;
    std::vector<std::shared_ptr<BitmapTextField>> buyTexts;
    std::vector<std::string> buyNick;
    std::vector<std::string> buyPrice;
    size_t buyActiveIdx = 0;
    size_t costIdx = 0;
    bool isNewCostRequest = true;
    // The row last tapped to select it: a further tap on its card zooms
    // it, also once its page was left and shown again.
    std::optional<size_t> lastSelectedClicked;
    std::shared_ptr<VHCardInstanceEx> lastCardClicked;
    int activeReserveIdx = 0;
    int cardsPerRow = 0;
    int cardsMW = 0;
    int cardsMH = 0;
    bool isPowFilter = false;
    bool isCreFilter = false;
    bool isObjFilter = false;
    bool allowClicks = false;
    bool isInZoomMode = false;

    // The offer ids of the places shown, in place order.
    std::vector<std::string> offerIds;

  private:
    void definitionsArrived(const APIPackage& p);
    void offersArrived(unsigned selection, const APIPackage& p);
    void bought(const APIPackage& p);
    void buyLate();
    void showGold();
    bool passesFilter(const Row& row) const;
    size_t filteredRow(int at) const;
    std::optional<size_t> rowOf(const VHCardInstanceEx& card) const;
    std::shared_ptr<VHCardInstanceEx> makeView(size_t row);
    void releaseView(VHCardInstanceEx& card);
    int filteredCount();
    void hideOffers();
    void setOffersLabel(std::string_view key);
    std::string text(std::string_view key) const;
    std::shared_ptr<BitmapTextField> label(const std::string& name, const std::string& t,
                                           float size, float x, float y, float w, float h,
                                           uint32_t color = 0xFFFFFF);

    std::shared_ptr<BitmapTextField> goldLabel_;
    std::shared_ptr<BitmapTextField> loading_;
    std::shared_ptr<BitmapTextField> offersLabel_;
    std::shared_ptr<BitmapTextField> offersLoading_;
    std::shared_ptr<GpuImage> frame_;
    std::shared_ptr<DisplayObject> arrowL_;
    std::shared_ptr<DisplayObject> arrowR_;
    std::vector<std::shared_ptr<GpuButton>> kindButtons_;
    // Counts selections and clears: an offers answer names no card, so it
    // carries the count of the selection it was asked for and is dropped
    // once another selection or a clear came.
    unsigned selection_ = 0;
    bool buying_ = false;
    // Ends a purchase the server took and never answered.
    std::unique_ptr<Timer> buyWait_;
    // The codes the rows name, each held once, and the kind of each.
    std::deque<std::string> codes_;
    std::unordered_map<std::string_view, market::CardKind> kinds_;
    // The rows that pass the type filter, in list order, made again after
    // a new list or filter (none kept while no filter is on: every row
    // passes); and the rows of the page shown with their views.
    std::vector<uint32_t> filtered_;
    bool filterStale_ = true;
    struct Shown {
        size_t row;
        std::shared_ptr<VHCardInstanceEx> view;
    };
    std::vector<Shown> onPage_;

    void finishZoomIn();
    void finishZoomOut();
    trading::CardZoom zoom_;
};

}  // namespace vh
