#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/ClassWide.h"
#include "screens/conquest/ConquestListScreen.h"
#include "screens/conquest/ConquestLists.h"

namespace vh {

// One siege of the list: whether the player's kingdom attacks or defends
// the construction, how far the siege has gone and the minutes left.
class VHEventsSlot : public ConquestListSlot {
  public:
    static std::shared_ptr<VHEventsSlot> create(Vorhast& app);

    void setInfo(const std::string& from, const std::string& to, const std::string& type,
                 const std::string& totalTime, const std::string& doneTime);

  private:
    using ConquestListSlot::ConquestListSlot;
};

// The sieges under way that concern the player's kingdom, six a page, over
// the hub or the map; a row leads to its construction on the map. The
// pictures of the events buttons, which the hub and the map show, are its.
class VHEvents : public ConquestList {
  public:
    static constexpr const char* kName = "VHEvents";

    // The names of the packaged pictures of the events buttons and rows.
    static inline ClassWide<std::string> sword{std::string("sword")};
    static inline ClassWide<std::string> sword_MO{std::string("sword_MO")};
    static inline ClassWide<std::string> sword_MO_others{std::string("sword_MO_others")};
    static inline ClassWide<std::string> shield{std::string("shield")};

    using ConquestList::ConquestList;
    ~VHEvents() override;

    void startLoad() override;
    void startAnim() override;
    void muteSoundsButtonClicked();

    // The last list reply's entries; the state of Show only my Villages.
    std::vector<conquest::LiveEvent> productionServer;
    bool isSoundChecked = false;

  protected:
    const char* rule() const override { return "player.getplayerliveevents"; }
    std::optional<std::string> requestParams() const override {
        return std::string(isSoundChecked ? "show_my_villages=1" : "");
    }
    bool takeReply(const APIPackage& p) override;
    std::shared_ptr<ConquestListSlot> makeRow() override;
    size_t rowCount() const override { return productionServer.size(); }
    bool emptyReply() const override { return productionServer.empty(); }
    void fillRow(ConquestListSlot& row, size_t index) override;
    const char* emptyKey() const override { return "NO_EVENTS_FOUND"; }
    void released() override { muteSoundsButton_.reset(); }

  private:
    std::shared_ptr<DisplayObject> muteSoundsButton_;
};

}  // namespace vh
