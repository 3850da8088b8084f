#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "core/ClassWide.h"
#include "core/VHScreenEx.h"
#include "platform/display/Point.h"
#include "screens/common/ICardInfoOwner.h"

namespace vh {

class BitmapTextField;
class GpuButton;
class GpuImage;
class ParticleSystem;
class VHCardInstanceEx;
class VHShopEx;

// The opening of a bought pack over the shop: the pack fades in, flies to
// the middle, bursts in stars and loses its seal, then deals the new cards.
// Each card chosen goes to the album, stays in the reserve or is sold at
// once; a double tap or the magnifier shows a card enlarged beside its
// information. It closes when every card has left and its move has been
// answered, or by its close button, and tells the shop once.
class VHShopPackBuyEx : public VHScreenEx, public ICardInfoOwner {
  public:
    explicit VHShopPackBuyEx(Vorhast* parent) : VHScreenEx(parent) {}
    ~VHShopPackBuyEx() override;

    // Whether the action buttons are built; the shop turns them off for the
    // pack its tutorial step buys, and every closing turns them on again.
    static inline ClassWide<bool> showButtons{true};
    static constexpr int64_t clickCardMinInterval = 500;
    static constexpr float zoomwMultiplier = 2.2f;
    static constexpr float zoomhMultiplier = 2.2f;

    void startLoad() override;
    void afterStart() override;
    void unLoad() override;

    void showPack();
    void completeAnimation1();
    void completeAnimation2();
    void completeAnimation3();
    void completeParticle();
    void completeCommitParticle();
    void showCards();

    void backFastClicked();
    void backToAlbumClicked();
    void backToReserveClicked();
    void btnMarkClicked();
    void btnLupaClicked();
    void btnExitClicked();
    void cardInstanceClicked(const std::shared_ptr<VHCardInstanceEx>& card);
    void removeFromScreen(const std::shared_ptr<VHCardInstanceEx>& card);
    void completeremoveFromScreen(const std::shared_ptr<VHCardInstanceEx>& card);
    void zoomCard(const std::shared_ptr<VHCardInstanceEx>& card);
    void finishZoomIn();
    void finishZoomOut();

    ZoomOutWay zoomOutWay() const override { return ZoomOutWay::LastCardClicked; }
    void setLastCardClicked(std::shared_ptr<VHCardInstanceEx> card) override {
        lastCardClicked = std::move(card);
    }
    void zoomOutCard() override;

    // The answer to a card's move, handed on by the shop that holds it.
    void cardMoveAnswered(const std::shared_ptr<VHCardInstanceEx>& card, const APIPackage& reply);

    std::weak_ptr<VHShopEx> parentShop;
    std::vector<std::shared_ptr<VHCardInstanceEx>> activeCards;
    bool allowClicks = true;
    bool cardsShown = false;
    bool modeMarkAll = true;
    std::shared_ptr<VHCardInstanceEx> lastCardClicked;
    int64_t lastClickCardTime = 0;
    bool isInZoomMode = false;
    std::shared_ptr<VHCardInstanceEx> lastZoomedCard;
    bool wasSelected = false;

    // Cards whose move was sent and not yet answered.
    size_t pendingAnswers() const { return pending_.size(); }
    bool isOnScreen(const VHCardInstanceEx& card) const;

  private:
    enum class Leave { Album, Reserve, Sell };
    void leave(Leave how);
    void closeWhenDone();
    void close();
    void updateMarkLabel();
    void restore(const std::shared_ptr<VHCardInstanceEx>& card);
    class AnimClock* clock() const;
    std::string text(std::string_view key) const;
    std::shared_ptr<GpuButton> button(const std::string& picture, const std::string& name, float x,
                                      float y, float w, float h,
                                      void (VHShopPackBuyEx::*handler)());

    std::shared_ptr<GpuImage> dimmer_;
    std::shared_ptr<GpuImage> pack_;
    std::shared_ptr<GpuImage> seal_;
    std::shared_ptr<GpuButton> close_;
    std::shared_ptr<BitmapTextField> markLabel_;
    std::shared_ptr<GpuImage> zoomDimmer_;
    std::shared_ptr<ParticleSystem> stars_;
    std::vector<Point> places_;
    std::set<const VHCardInstanceEx*> pending_;
    std::set<const VHCardInstanceEx*> gone_;
    struct Geometry {
        float x = 0, y = 0, w = 0, h = 0;
    } zoomFrom_;
    int flying_ = 0;
    bool started_ = false;
    bool pendingShow_ = false;
    bool shopTold_ = false;
};

// Opens the pack opening over the shop for its last purchase and starts
// the reveal; null when the client cannot build it.
std::shared_ptr<VHShopPackBuyEx> openPackOpening(Vorhast& app,
                                                 const std::shared_ptr<VHShopEx>& shop);

}  // namespace vh
