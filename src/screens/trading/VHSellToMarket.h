#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/ClassWide.h"
#include "core/NeighbourOpeners.h"
#include "core/VHScreen.h"
#include "screens/trading/ArrowHold.h"
#include "screens/trading/MarketRules.h"

namespace vh {

class InputField;
class KitLabel;
class Timer;
class VHBitmap;

// The sell dialog over the album: one owned copy of a card offered on the
// market at a price set with a press-and-hold stepper, to everybody or to
// one player typed in or picked among the friends. The market's current
// lowest and highest asking prices of the card are shown as they come.
// After the server took the copy the album is told and the dialog closes;
// after a refusal it says why and stays.
class VHSellToMarket : public VHScreen, public SellToMarketDialog {
  public:
    using VHScreen::VHScreen;
    ~VHSellToMarket() override;

    static constexpr int64_t kStepMs = trading::ArrowHold::kTickMs;
    // The price of the last sale the server took: the next dialog's.
    static inline ClassWide<std::string> lastPrice{std::string("10")};

    void sellCard(const MarketSale& sale, SellToMarketCalls calls) override;

    void startAnim() override;
    void unLoad() override;

    void fetchCurrentPrices();
    void arrowUpClickedDown();
    void arrowUpClickedUp();
    void arrowDownClickedDown();
    void arrowDownClickedUp();
    void timerActions();
    void btnFriendsClicked();
    // The picker closed with its choice (empty when closed without one).
    void friendsClosed(const std::string& chosen);
    void btnSubmitClicked();
    void btnCancelClicked();

    std::string priceText() const;
    std::string recipientText() const;
    void typeRecipient(const std::string& text);
    // Whether an offer waits for the server's answer.
    bool selling() const { return selling_.has_value(); }
    int cnt() const { return stepper_.ticks(); }
    int64_t multiplier() const { return stepper_.nextStep(); }

    // The album is reached through the calls it gave (sold, closed), which
    // stand for the link back to it and never outlive it.
    std::string idToSell;
    std::string definitionToSell;
    bool isUpPressed = false;
    bool isDownPressed = false;
    // The price, the prices on the market, and the recipient.
    std::shared_ptr<KitLabel> pjName;
    std::shared_ptr<KitLabel> pjName2;
    std::shared_ptr<InputField> deckName;

  private:
    void build();
    void showPrice();
    void pressed(bool up, void (VHSellToMarket::*released)());
    void released();
    void pricesReceived(const APIPackage& p);
    void saleAnswered(const APIPackage& p);
    void saleLate();
    // The price sent while its answer is awaited; none: the buttons show.
    void showSelling(std::optional<std::string> price);
    void close();

    SellToMarketCalls calls_;
    market::HoldStepper stepper_;
    trading::ArrowHold hold_;
    std::optional<std::string> selling_;
    std::unique_ptr<Timer> wait_;
    std::vector<std::shared_ptr<VHBitmap>> loaders_;
    bool closedTold_ = false;
};

}  // namespace vh
