#pragma once

#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/ChatPanels.h"
#include "core/NeighbourOpeners.h"
#include "downloaders/files/LoaderCallers.h"
#include "platform/display/Subscription.h"
#include "screens/social/ChatModel.h"

namespace vh {

class InputField;
class KitLabel;
class ScreenTweens;
class Sprite;
class TapScroller;
class VHBitmap;

// One row of the room's player list.
using social::VHChatPlayer;

// The chat panel: the lines of the room or of the duel being played as
// bubbles, the five main rooms to move to, the room's players in pages of
// ten with their states and emblems, and the line the player types. It
// lives from the first hub entry to the logout, shown or hidden, and hears
// every chat rule; what a rule changes is decided by its model, and the
// panel draws it.
class VHChat : public ChatPanel, public IVHClanLogoLoaderCaller, public SheetOpener {
  public:
    using ChatPanel::ChatPanel;
    ~VHChat() override;

    static constexpr size_t kRows = social::PlayerPage::kRows;
    static constexpr size_t maxMsgCnt = social::maxMsgCnt;
    // The side of a bubble's corner and edge pieces, in design units.
    static constexpr float anchors = 5;

    void startAnim() override;
    void dataReceived(const APIPackage& package) override;
    void notifyChatState(bool open) override;
    void unLoad() override;

    void switchToChatMode() override;
    void switchToDuelMode() override;
    void switchToChannelsMode();

    void createNormalMsgVisual(const std::string& label, const std::string& text,
                               uint32_t rgb) override;
    void rearrangeMsgs() override;
    void resetContentPosition() override;
    void flushMessageHistory() override;
    void setRedBallon() override;
    void setSwordBallon();
    void gotoDuel(const std::string& duelId);
    // The character sheet opened from the list has closed.
    void playerInfoClosed() override;

    void imageLoaded(const std::shared_ptr<const BitmapData>& emblem,
                     const std::string& nick) override;

    // The Send button and the Enter key.
    void submitLine();
    void btnChallengeClicked();
    void btnSheetClicked();
    void acceptChallenge(const std::string& bubbleKey);
    void switchRoom(std::string_view roomCode);
    void renderPlayers();

    social::ChatModel model;
    bool isInChatMode = false;
    bool isInDuelMode = false;
    bool isInChannelsMode = false;
    bool lastState = false;
    // The panel acts on duel creations and joins only while it shows.
    bool processCreateDuel = false;

    // A bubble of the pane.
    struct Bubble {
        std::string key;
        std::shared_ptr<Sprite> box;
        std::shared_ptr<KitLabel> text;
        social::Tail tail = social::Tail::None;
    };
    // The pane's bubbles, oldest first, and each challenge bubble's duel.
    std::deque<Bubble> msgs;
    std::map<std::string, std::string> duelMaps;

    // The list's rows: the row's text, its state icon, the nick it shows
    // ("" for an empty row) and its emblem.
    std::vector<std::shared_ptr<KitLabel>> playerCodes;
    std::vector<std::shared_ptr<DisplayObject>> playerStates;
    std::vector<std::string> playerNames;
    std::vector<std::shared_ptr<DisplayObject>> playerClanLogos;
    std::vector<std::shared_ptr<DisplayObject>> roomToClean;

    std::shared_ptr<InputField> input;
    std::shared_ptr<KitLabel> roomLabel;
    std::shared_ptr<DisplayObject> btnChallenge;
    std::shared_ptr<DisplayObject> btnSheet;
    std::shared_ptr<DisplayObject> selectedPlayer;
    std::shared_ptr<DisplayObject> arrowUp;
    std::shared_ptr<DisplayObject> arrowDown;
    std::shared_ptr<Sprite> pane;
    std::shared_ptr<Sprite> content;
    // Drags on the pane move its content, so older bubbles can be read.
    std::shared_ptr<TapScroller> scroller;

  private:
    void apply(const social::ChatEffects& effects);
    void drawEntry(const social::ChatEntry& entry);
    void clearPane();
    // The content as tall as its bubbles, for the scroller to measure.
    void sizeContent();
    void refill(social::ChatTab tab);
    void setTab(social::ChatTab tab);
    void placeTabs();
    void assignRow(size_t row, const VHChatPlayer& player);
    void emptyRow(size_t row);
    void showSelection();
    void emptyList();
    void duelAnswered(const social::DuelAnswered& answer);
    void send(const social::ChatRequest& request, std::string purpose = {});
    void listenForKeys(bool on);
    void setBalloon(social::Balloon look);
    std::shared_ptr<DisplayObject> rowState(size_t row, std::string_view picture);

    Subscription keys_;
    // The scroller settles on this clock, which ends with the panel.
    std::shared_ptr<ScreenTweens> frames_;
    std::vector<std::shared_ptr<VHBitmap>> loaders_;
    // The nick a challenge was pressed for, until its duel is answered.
    std::optional<std::string> challengeFor_;
    bool creatingDuel_ = false;
    bool joining_ = false;
    std::weak_ptr<ScreenBase> openedPlayerInfo_;
    uint64_t nextKey_ = 0;
    // The pane's content, as tall as its bubbles.
    float contentHeight_ = 0;
};

}  // namespace vh
