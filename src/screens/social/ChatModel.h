#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "api/APIPackage.h"
#include "screens/social/ChatEntry.h"
#include "screens/social/ChatEvents.h"
#include "screens/social/ChatHistory.h"
#include "screens/social/ChatPlayers.h"
#include "screens/social/ChatRequests.h"

namespace vh::social {

// The look the chat balloon is asked to take.
enum class Balloon { Unchanged, PendingMsgs, PendingDuel };

// What one package, or one of the player's acts, asks of the chat panel.
// The panel draws it; the model has already changed its own state.
struct ChatEffects {
    // Bubbles to draw now, oldest first; the pane is then laid out.
    std::vector<ChatEntry> draw;
    // The player list's page to draw again, or one row of it.
    bool redrawPage = false;
    std::optional<size_t> redrawRow;
    // "whisper" or "challenge"; empty for none.
    std::string sound;
    Balloon balloon = Balloon::Unchanged;
    // Both histories were emptied: the pane goes too, and the room label is
    // drawn again.
    bool historiesFlushed = false;
    // The Room tab is to show (a room switch, either way).
    bool toRoomTab = false;
    std::vector<ChatRequest> send;
    // A duel creation or join answered while the panel shows: the panel
    // acts on it only when it answers the panel's own request.
    std::optional<DuelAnswered> duelAnswer;
};

// The chat panel's state apart from its window: the tab showing, whether
// the panel is shown, its two histories, the room's player list with its
// page and selection and the duel its Duel tab speaks to; and the rules
// that turn the chat packages into lines, records, sounds and balloon
// looks. It keeps recording while hidden, as the panel does.
class ChatModel {
  public:
    // The text of a text-table key; the locale's table when none is given.
    using TextOf = std::function<std::string(std::string_view key)>;

    explicit ChatModel(TextOf textOf = {});

    ChatHistory chatMsgs;
    ChatHistory duelMsgs;
    ChatPlayers list;
    ChatTab tab = ChatTab::Room;
    // The panel is shown; the list rules and the duel answers count only
    // then.
    bool lastState = false;
    std::optional<std::string> duelId;

    // The package of a chat rule, for the player of that nick.
    ChatEffects dataReceived(const APIPackage& package, std::string_view ownNick);
    ChatEffects apply(const ChatEvent& event, std::string_view ownNick);

    // The panel shown or hidden: the list emptied and back on its first
    // page, and asked again when shown.
    ChatEffects notifyChatState(bool open);
    // The history a tab refills the pane from; none for the Rooms tab.
    const ChatHistory* historyOf(ChatTab which) const;
    // The input line submitted; a plain line for a duel that is over moves
    // to the Room tab here.
    Submission submit(std::string_view typed);
    // Both histories emptied; the tab stays.
    void flushMessageHistory();

  private:
    std::string text(std::string_view key) const;
    ChatEntry systemLine(std::string line) const;

    TextOf textOf_;
};

}  // namespace vh::social
