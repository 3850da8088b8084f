#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/NeighbourOpeners.h"
#include "core/VHScreen.h"
#include "screens/common/ScreenParts.h"

namespace vh {

class ConquestList;
class KitLabel;

// One row of a conquest list: an icon, a two-line text, a bar with its
// percent over it, the time left, and an invisible go-to area that leads to
// the row's construction on the map.
class ConquestListSlot : public Container {
  public:
    static constexpr float kW = 410;
    static constexpr float kH = 25;

    // Empties the texts and removes the icon and the bar's pictures, and
    // whatever else a kind of row adds.
    virtual void cleanUp();
    void unload();
    void btnActionClicked();

    std::weak_ptr<ConquestList> parentMatches;
    std::string constructionCode;

  protected:
    explicit ConquestListSlot(Vorhast& app) : app_(&app) {}
    // The go-to area over the row's left `goToW` design units.
    void build(float goToX, float goToW);
    void showText(const std::string& text);
    // The fill `share` of the bar's length; past the bar's end it shows the
    // overrun up to the time text, which it never covers.
    void showBar(double share, const std::string& percent, const std::string& time);
    std::shared_ptr<DisplayObject> showIcon(const std::string& picture, float size);

    Vorhast* app_;
    std::shared_ptr<KitLabel> levelIntervalText;
    std::shared_ptr<KitLabel> percentDone;
    std::shared_ptr<KitLabel> minutesLeft;
    std::shared_ptr<DisplayObject> totalBar;
    std::shared_ptr<DisplayObject> doneBar;
    std::shared_ptr<DisplayObject> iconType;
    std::shared_ptr<DisplayObject> btnActionButton;
};

// The frame both conquest lists share: a box over the hub or the map with
// six rows a page, refresh, close, page arrows and the page line, whose
// rows lead to the map. Each asks its own rule; only the answer to its
// newest request fills it, so a box ticked meanwhile never shows the rows of
// the state before.
class ConquestList : public VHScreen, public HubPopUp {
  public:
    static constexpr size_t kPerPage = 6;
    static constexpr float kBoxW = 460;
    static constexpr float kBoxH = 290;
    static constexpr float kRowX = 25;
    static constexpr float kRowY = 58;
    static constexpr float kRowStep = 28;

    // The list holds the replies while open, as the pop-ups over the hub
    // and the map do; it acts only on the answers it asked for.
    explicit ConquestList(Vorhast* app) : VHScreen(app) { replies.listen(); }
    ~ConquestList() override;

    void linkHub(const std::weak_ptr<ScreenBase>& hub) override;
    void startAnim() override {}
    void unLoad() override;

    void fetchDuels();
    void showMatches(size_t first);
    void gotoConstrucion(const std::string& code);
    void btnCloseClicked();
    void btnRefreshClicked();
    void scrollerDownLClicked();
    void scrollerDownRClicked();

    // The opener: the hub, or the conquest map.
    std::weak_ptr<ScreenBase> parentRooms;
    std::weak_ptr<ScreenBase> parentConquest;
    std::vector<std::shared_ptr<ConquestListSlot>> duels;
    size_t duelIdx = 0;

  protected:
    // The frame, the rows and the controls, then the first request.
    void build(const char* titleKey, const char* textHeading);
    // A check box near the bottom left with its label; `row` 0 or 1. A tap
    // runs `clicked` on the list while it lives.
    template <class List>
    void checkBox(std::shared_ptr<DisplayObject>& slot, bool ticked, const char* name,
                  const char* labelKey, int row, void (List::*clicked)()) {
        placeCheckBox(slot, ticked, name, labelKey, row);
        parts::onClick(slot, self<List>(), [clicked](List& l) { (l.*clicked)(); });
    }
    void placeCheckBox(std::shared_ptr<DisplayObject>& slot, bool ticked, const char* name,
                       const char* labelKey, int row);
    void loadingText(const std::string& text, bool shown);

    virtual const char* rule() const = 0;
    // None: the request would not be safe to send.
    virtual std::optional<std::string> requestParams() const = 0;
    // The reply taken in, or not (false: it changes nothing).
    virtual bool takeReply(const APIPackage& p) = 0;
    virtual std::shared_ptr<ConquestListSlot> makeRow() = 0;
    // The rows paging counts, and whether the reply had none at all.
    virtual size_t rowCount() const = 0;
    virtual bool emptyReply() const = 0;
    virtual void fillRow(ConquestListSlot& row, size_t index) = 0;
    virtual const char* emptyKey() const = 0;
    virtual void released() {}

    // A new request says it loads again, rather than keep the empty text.
    bool sayLoadingOnFetch = false;

  private:
    void replyArrived(const APIPackage& p);

    std::shared_ptr<KitLabel> pagesText_;
    bool replied_ = false;
};

}  // namespace vh
