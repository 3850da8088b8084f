#pragma once

#include <memory>

namespace vh {

class ScreenBase;
class VHCardInfo;
class VHCardInstanceEx;

// What a screen that shows the card information panel beside a zoomed card
// does and offers. It makes the panel at its first zoom
// (`showCardInfo`), fills it at every zoom, may write the panel's third
// line, hides it with its zoom-out (`hideCardInfo`) and takes it out of the
// classic layer when it unloads (`removeCardInfo`). The panel's close
// button calls the zoom-out the owner offers, by the way it names.
class ICardInfoOwner {
  public:
    // How the owner zooms its card out when the panel closes.
    enum class ZoomOutWay {
        // The album, the own offers, the market and the pack opening: the
        // panel gives the card back (`setLastCardClicked`), then
        // `zoomOutCard`.
        LastCardClicked,
        // The deck manager, which keeps its own card: `zoomOutCard`.
        ZoomOutCard,
        // The duel: `zoomOut`.
        ZoomOut,
    };

    virtual ~ICardInfoOwner() = default;

    virtual ZoomOutWay zoomOutWay() const = 0;
    // The card the zoom-out animates back; only owners of the first way
    // are given it.
    virtual void setLastCardClicked(std::shared_ptr<VHCardInstanceEx> card) { (void)card; }
    virtual void zoomOutCard() {}
    virtual void zoomOut() {}

    // The panel, made at the first zoom and kept for the owner's life.
    std::shared_ptr<VHCardInfo> cardInfo;

  protected:
    // A zoom: the panel, made the first time beside the card (as wide as
    // the stage leaves right of the card less 20 units, as high as it
    // leaves below the card's top less 10, or `height` when given), placed
    // right of the card at its top, moved by `offset` (screen units),
    // shown and filled. `self` is the owning screen.
    void showCardInfo(ScreenBase& self, const std::shared_ptr<VHCardInstanceEx>& card,
                      float height = 0, float offsetX = 0, float offsetY = 0);
    void hideCardInfo();
    // Takes the panel out of the classic layer; the next zoom makes one anew.
    void removeCardInfo();
};

}  // namespace vh
