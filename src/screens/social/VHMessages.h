#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/NeighbourOpeners.h"
#include "core/VHScreen.h"
#include "screens/social/FriendRows.h"

namespace vh {

class InputField;
class KitLabel;
class ScreenTweens;
class Sprite;
class TapScroller;
class Timer;
class VHBitmap;
class VHMessages;

// One mail of the list: read-state sphere, sender, subject, age and View.
class VHMessageSlot : public Container {
  public:
    static std::shared_ptr<VHMessageSlot> create(Vorhast& app);

    void cleanUp();
    void setInfo(const std::string& from, const std::string& subject, const std::string& age,
                 bool read);
    void unload();
    void btnViewClicked();

    std::weak_ptr<VHMessages> parentMatches;
    std::optional<std::string> duelId;

  private:
    explicit VHMessageSlot(Vorhast& app) : app_(&app) {}
    void build();

    Vorhast* app_;
    std::shared_ptr<KitLabel> from_, subject_, age_;
    std::shared_ptr<DisplayObject> view_, sphere_;
};

// The player's mailbox over the hub, eight mails a page: read one (and
// answer a kingdom invitation or entry request), write one to friends or
// the kingdom, reply, delete, mark all read.
class VHMessages : public VHScreen, public HubPopUp {
  public:
    using VHScreen::VHScreen;
    ~VHMessages() override;

    static constexpr size_t kPerPage = 8;
    // The read mail's window, and the most of a body it lays out, in design
    // units: a longer body is cut there, so no mail can stall a frame.
    static constexpr float kBodyH = 160;
    static constexpr float kMaxBodyH = 20 * kBodyH;

    void linkHub(const std::weak_ptr<ScreenBase>& hub) override { parentRooms = hub; }

    void startLoad() override;
    void startAnim() override {}
    void unLoad() override;
    void dialogOptionClosed(bool confirmed) override;

    void fetchDuels();
    void showMatches(size_t first);
    void viewMessage(const std::string& id);
    void setControlsState(std::string_view prefix, bool visible);
    void friendsClosed(const std::string& chosen);

    void btnCreateClicked();
    void btnReplyClicked();
    void btnFriendsClicked();
    void btnClanClicked();
    void btnSendClicked();
    void btnDeleteClicked();
    void btnOkClicked();
    void btnMarkAllClicked();
    void btnBackClicked();
    void btnRefreshClicked();
    void btnCloseClicked();
    void scrollerDownLClicked();
    void scrollerDownRClicked();

    std::string toText() const;
    std::string bodyText() const;

    std::weak_ptr<ScreenBase> parentRooms;
    social::KeyedRows serverMatches{0};
    std::vector<std::shared_ptr<VHMessageSlot>> duels;
    size_t duelIdx = 0;
    bool isListMode = true;
    bool isViewMode = false;
    bool isWriteMode = false;
    bool allowClicks = true;
    std::string selectedId;
    std::string lastCat;
    std::string lastFrom;
    std::string valueId1;

  private:
    void build();
    void buildView(Vorhast& app);
    void buildWrite(Vorhast& app);
    void listArrived(const APIPackage& p);
    void kingdomArrived(const APIPackage& p, const std::string& id);
    void setShown(std::string_view name, bool shown);
    void setText(std::string_view name, const std::string& text);
    // The shown mail's text, laid out whole (up to kMaxBodyH) in its
    // scrolled window, from the top.
    void setBody(const std::string& text);
    void setModes(bool list, bool view, bool write);
    // The one action waiting for its answer (Send, Delete, Accept): presses
    // are ignored until it comes or the reply wait runs out.
    using Answered = void (VHMessages::*)(const APIPackage&);
    void act(const std::string& rule, const std::string& params, Answered answered);
    void actionLate();
    bool acting() const { return !acting_.empty(); }
    void sendAnswered(const APIPackage& p);
    void deleteAnswered(const APIPackage& p);
    void invitationAnswered(const APIPackage& p);
    void entryAnswered(const APIPackage& p);
    void refused(const APIPackage& p, const char* alreadySetKey);
    void markViewed(const std::string& id);

    std::string acting_;
    std::string shownSubject_;
    std::shared_ptr<KitLabel> pagesText_, body_;
    std::shared_ptr<Sprite> bodyHolder_;
    std::shared_ptr<TapScroller> bodyScroller_;
    // The body's scroller settles on this clock, which ends with the mailbox.
    std::shared_ptr<ScreenTweens> frames_;
    std::shared_ptr<InputField> to_, subject_, content_;
    std::unique_ptr<Timer> wait_;
    std::vector<std::shared_ptr<VHBitmap>> loaders_;
};

}  // namespace vh
