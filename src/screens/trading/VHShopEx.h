#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/ClassWide.h"
#include "core/VHScreenEx.h"
#include "screens/trading/ShopRules.h"

namespace vh {

class BitmapTextField;
class Timer;
class Container;
class DisplayObject;
class GpuButton;
class GpuItemList;
class VHShopPackBuyEx;

// The shop: card packs, boards and card backs for gold, one carousel a
// section. The server owns the goods, the prices and the gold: the shop
// lists what it is sent, sends one purchase a press of Buy and shows the
// answer. A bought pack opens over it in the pack opening, which hands the
// screen back through subwindowClosed.
class VHShopEx : public VHScreenEx {
  public:
    explicit VHShopEx(Vorhast* parent);
    ~VHShopEx() override;

    static constexpr const char* kTutorialStep = "WELCOME_SHOP";
    static constexpr float kCellW = 125;
    static constexpr float kCellH = 160;

    void startLoad() override;
    void startAnim() override;
    void unLoad() override;

    void fetchPlayerInfo();
    void requestPacks();
    void requestBoards();
    void requestCardBacks();
    // Builds a section from its list reply (one procedure for the three).
    void loadPacks(const APIPackage& reply);
    void loadBoards(const APIPackage& reply);
    void loadBackCards(const APIPackage& reply);
    void unloadList();
    void bringUpDegrades();

    void setSelectedPack(const std::shared_ptr<DisplayObject>& cell);
    void onListItemTouch(const std::shared_ptr<DisplayObject>& cell);
    void onBoardTouch(const std::shared_ptr<DisplayObject>& cell);
    void onCardBackTouch(const std::shared_ptr<DisplayObject>& cell);
    void unselectObjects();
    void unselectPacks();

    void btnBuyPacksClicked();
    void btnBoardsClicked();
    void btnBackCardClicked();
    void btnBuyPackClicked();
    void showBuying();
    void btnExitClicked();
    // The pack opening has closed.
    void subwindowClosed();

    void launchTutorialStep(const std::string& code) override;
    void tutorialStepDone(const std::string& code) override;
    void tutorialSkipped() override;

    // A card sent from the pack opening was answered after the opening had
    // closed: a refusal shows here.
    void lateCardAnswer(const APIPackage& reply);

    // State of the visit.
    std::optional<std::string> activeSection;
    std::vector<std::string> packTypes;
    std::vector<std::string> packTypesDesc;
    std::string currentBoards;
    std::string currentCardBacks;
    float currentXPerc = -1;
    std::shared_ptr<DisplayObject> lastPackClicked;
    std::string lastPackClickedString;
    std::optional<APIPackage> lastPkgRcv;
    bool showSucessBuy = false;
    bool allowClicks = true;
    std::shared_ptr<Container> itemsHold;
    std::shared_ptr<GpuItemList> list;
    float xDiff = 0;
    float yDiff = 0;

    // Where the selected item's picture stands on the screen.
    Point selectedPicturePlace() const;
    // The carousel's position now, 0..1 (0 without a carousel).
    float carouselPercent() const;
    std::shared_ptr<VHShopPackBuyEx> packOpening() const { return opening_.lock(); }

  private:
    void loadSection(shop::Section section, const APIPackage& reply);
    std::shared_ptr<DisplayObject> buildCell(shop::Section section, const shop::Item& item);
    void cellTouched(const std::shared_ptr<DisplayObject>& cell);
    void selectItem(const std::shared_ptr<DisplayObject>& cell, bool packs);
    void requestList(shop::Section section);
    void playerInfoArrived(const APIPackage& p);
    void listArrived(shop::Section section, const APIPackage& p);
    void packBought(const APIPackage& p);
    void itemBought(shop::Section section, const APIPackage& p);
    // The server took the purchase and has not answered in the reply wait.
    void purchaseLate();
    void purchaseAnswered();
    void showPrompt(const std::string& key);
    void showText(const std::string& text);
    void showGold();
    void setBuyShown(bool shown);
    std::string text(std::string_view key) const;
    std::shared_ptr<BitmapTextField> label(const std::string& name, const std::string& t,
                                           float size, float w, float h, uint32_t color);
    std::shared_ptr<GpuButton> button(const std::string& picture, const std::string& name, float w,
                                      float h, float x, float y, void (VHShopEx::*handler)());

    std::shared_ptr<BitmapTextField> description_;
    std::shared_ptr<BitmapTextField> goldLabel_;
    std::shared_ptr<DisplayObject> buyButton_;
    std::shared_ptr<BitmapTextField> buyLabel_;
    std::weak_ptr<VHShopPackBuyEx> opening_;
    std::unique_ptr<Timer> purchaseWait_;
    std::string purchaseRule_;
};

}  // namespace vh
