#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/NeighbourOpeners.h"
#include "core/VHScreenEx.h"
#include "platform/runtime/Timer.h"
#include "screens/common/ICardInfoOwner.h"
#include "screens/trading/TradingParts.h"

namespace vh {

class BitmapTextField;
class GpuButton;
class GpuImage;
class VHCardInstanceEx;

// The cards the player offers on the market, laid over the album with
// their asking prices; a tapped card grows beside its information and can
// be taken off the market, back to the album. The server owns the offers:
// a card leaves the list only when its withdrawal is answered.
class VHInMarketEx : public VHScreenEx, public ICardInfoOwner, public OwnOffersList {
  public:
    explicit VHInMarketEx(Vorhast* parent);
    ~VHInMarketEx() override;

    static constexpr float zoomwMultiplier = 4;
    static constexpr float zoomhMultiplier = 4;

    void startLoad() override;
    void startAnim() override;
    void unLoad() override;
    void linkAlbum(OwnOffersCalls calls) override;

    void reorderUnits();
    void zoomCard(const std::shared_ptr<VHCardInstanceEx>& card);
    ZoomOutWay zoomOutWay() const override { return ZoomOutWay::LastCardClicked; }
    void setLastCardClicked(std::shared_ptr<VHCardInstanceEx> card) override {
        lastCardClicked = std::move(card);
    }
    void zoomOutCard() override;
    void btnStopSellClicked();
    void btnCloseClicked();

    // A touch that began on a card, and one on the pop-up in any phase.
    void cardTouched(const std::shared_ptr<VHCardInstanceEx>& card);
    void onTouch(Event& e);

    std::vector<std::shared_ptr<VHCardInstanceEx>> zoomedCards;
    bool hasToRefreshParent = false;
    bool allowClicks = true;
    bool isInZoomMode = false;
    std::shared_ptr<VHCardInstanceEx> lastCardClicked;
    std::shared_ptr<VHCardInstanceEx> lastZoomedCard;
    std::shared_ptr<GpuButton> btnStopSell;
    std::shared_ptr<GpuImage> goldZoom;

    // The card id whose withdrawal is on its way, if any.
    const std::optional<std::string>& withdrawing() const { return withdrawing_; }
    // Where the pop-up's background lies, in screen units.
    float left() const { return px_; }
    float top() const { return py_; }

  private:
    void offersArrived(const APIPackage& p);
    void withdrawn(const std::string& cardId, const APIPackage& p);
    void withdrawalLate();
    void removeOffer(const std::string& cardId);
    void finishZoomIn();
    void finishZoomOut();
    void makeZoomControls();
    void showZoomControls(bool on);
    std::shared_ptr<BitmapTextField> label(const std::string& name, const std::string& t,
                                           float size, float w, float h, uint32_t color);
    std::string text(std::string_view key) const;

    OwnOffersCalls album_;
    std::map<std::string, std::string> prices_;
    std::optional<std::string> withdrawing_;
    // Ends a withdrawal the server took and never answered.
    std::unique_ptr<Timer> withdrawWait_;
    std::shared_ptr<BitmapTextField> loading_;
    std::shared_ptr<BitmapTextField> stopSellLabel_;
    std::shared_ptr<BitmapTextField> goldZoomText_;
    trading::CardZoom zoom_;
    float zoomPriceSize_ = 0;
    bool beganOnCard_ = false;
    bool albumTold_ = false;
    float px_ = 0;
    float py_ = 0;
};

}  // namespace vh
