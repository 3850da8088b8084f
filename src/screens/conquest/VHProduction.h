#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/NeighbourOpeners.h"
#include "screens/conquest/ConquestListScreen.h"
#include "screens/conquest/ConquestLists.h"

namespace vh {

// One production row: the construction, what it yields and how much, how
// far the period has run and what is left of it, and who holds it or that
// it does not produce; a card row's picture opens the card's zoom.
class VHProductionSlot : public ConquestListSlot {
  public:
    static std::shared_ptr<VHProductionSlot> create(Vorhast& app);

    void setInfo(const std::string& code, const std::string& amount, const std::string& type,
                 const std::string& totalTime, const std::string& doneTime,
                 const std::optional<std::string>& cardCode,
                 const std::optional<std::string>& landlord,
                 const std::optional<std::string>& kingdomName);
    void cleanUp() override;
    void btnCardClicked();

    std::optional<std::string> cardCode;
    std::shared_ptr<DisplayObject> cardInstance;
    std::shared_ptr<DisplayObject> cardsButton;

  private:
    using ConquestListSlot::ConquestListSlot;
};

// What the player's kingdom's constructions produce for the player, six a
// page, over the hub or the map: every construction or one, received cards
// hidden or not, and only the player's villages when all are listed.
class VHProduction : public ConquestList {
  public:
    static constexpr const char* kName = "VHProduction";

    using ConquestList::ConquestList;
    ~VHProduction() override;

    // What the opener tells the list before it opens: one construction (none:
    // all), and whether it is held by no kingdom.
    static constexpr ClassWide<std::optional<std::string>>& consFilter = ProductionSeam::consFilter;
    static constexpr ClassWide<bool>& showNoClan = ProductionSeam::showNoClan;

    void startLoad() override;
    void showCard(const std::string& definitionCode);
    void cardsButtonClicked();
    void myVillagesButtonClicked();

    // The last reply's rows, and those the pages show.
    std::vector<conquest::ProductionEntry> productionServer;
    size_t productionServerCount = 0;
    bool hideReceivedCards = false;
    bool onlyMyVillages = false;

  protected:
    const char* rule() const override { return "player.getplayerproduction"; }
    std::optional<std::string> requestParams() const override;
    bool takeReply(const APIPackage& p) override;
    std::shared_ptr<ConquestListSlot> makeRow() override;
    size_t rowCount() const override { return productionServerCount; }
    bool emptyReply() const override { return productionServer.empty(); }
    void fillRow(ConquestListSlot& row, size_t index) override;
    const char* emptyKey() const override { return "NO_PRODUCTION_FOUND"; }
    void released() override;

  private:
    void boxTapped();

    std::optional<std::string> filter_;
    std::vector<size_t> shown_;
    std::shared_ptr<DisplayObject> cardsBox_;
    std::shared_ptr<DisplayObject> villagesBox_;
};

}  // namespace vh
