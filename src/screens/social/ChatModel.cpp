/*
 * Keeps the chat panel's state and answers each package or panel action with the effects the
 * caller has to carry out, such as bubbles to draw, a sound, a balloon, a redraw or a request to
 * send. A package is read into an event, and apply changes the histories, the player list and the
 * current tab to match. Histories fill whether the panel is open or closed, but the player list
 * follows events only while it is open, so notifyChatState has to report each opening and closing.
 */
#include "screens/social/ChatModel.h"

#include <utility>

#include "core/player/PlayerRules.h"
#include "locale/VHLocale.h"

namespace vh::social {

namespace {

// Joins the lambdas into one overload set for std::visit; an event type added to the variant
// without a handler in apply fails to compile.
template <class... Handlers>
struct Visitor : Handlers... {
    using Handlers::operator()...;
};
template <class... Handlers>
Visitor(Handlers...) -> Visitor<Handlers...>;

struct ModerationTexts {
    std::string_view done;
    std::string_view notDone;
};

// Gives locale keys, not finished texts. Unsilence leaves the switch and is answered by the last
// return, so every path returns a pair.
ModerationTexts moderationTexts(ModerationAnswered::Command command) {
    switch (command) {
        case ModerationAnswered::Command::Ban:
            return {"BAN_DONE", "BAN_NOT_DONE"};
        case ModerationAnswered::Command::Unban:
            return {"UNBAN_DONE", "UNBAN_NOT_DONE"};
        case ModerationAnswered::Command::Silence:
            return {"SILENCE_DONE", "SILENCE_NOT_DONE"};
        case ModerationAnswered::Command::Unsilence:
            break;
    }
    return {"UNSILENCE_DONE", "UNSILENCE_NOT_DONE"};
}

}  // namespace

ChatModel::ChatModel(TextOf textOf) : textOf_(std::move(textOf)) {}

std::string ChatModel::text(std::string_view key) const {
    return textOf_ ? textOf_(key) : VHLocale::getNlsString(key);
}

// The "ADMIN" label makes the bubble show the text without a nick in front. The callers only draw
// the result and add it to no history, so it is gone once the pane is refilled.
ChatEntry ChatModel::systemLine(std::string line) const {
    return {LineKind::System, std::string(kAdminLabel), std::move(line), colours::kSystem, {}};
}

ChatEffects ChatModel::dataReceived(const APIPackage& package, std::string_view ownNick) {
    auto event = readChatEvent(package);
    return event ? apply(*event, ownNick) : ChatEffects{};
}

ChatEffects ChatModel::apply(const ChatEvent& event, std::string_view ownNick) {
    ChatEffects out;
    // A line of the history that `showing` refills: drawn at once only
    // while that tab shows.
    auto record = [&](ChatHistory& history, ChatTab showing, ChatEntry entry) {
        // The copy for drawing has to come first, since the next line moves the entry into the
        // history.
        if (tab == showing) out.draw.push_back(entry);
        history.add(std::move(entry));
    };
    auto strangerLine = [&](std::string_view nick, ChatTab showing) {
        // The player's own lines raise no balloon, and neither do lines for a tab that is not
        // showing.
        if (nick != ownNick && tab == showing) out.balloon = Balloon::PendingMsgs;
    };
    std::visit(
        Visitor{
            [&](const PlayersListed& listed) {
                // A reply that arrives after closing is dropped; the next opening clears the list
                // and asks again.
                if (!lastState) return;
                for (const auto& player : listed.players) list.players.merge(player);
                out.redrawPage = true;
            },
            [&](const PlayerJoined& joined) {
                if (!lastState) return;
                list.players.merge(joined.player);
                out.redrawPage = true;
            },
            [&](const PlayerLeft& left) {
                if (!lastState) return;
                out.redrawPage = list.remove(left.nick);
            },
            [&](const PlayerStateChanged& changed) {
                if (!lastState || !list.players.setState(changed.nick, changed.state)) return;
                out.redrawRow = list.rowOf(changed.nick);
            },
            [&](const LineSaid& line) {
                switch (line.where) {
                    case LineSaid::Where::Room:
                        record(chatMsgs, ChatTab::Room,
                               {LineKind::Room,
                                line.nick,
                                line.text,
                                line.nick == kAdminLabel ? colours::kSystem : colours::kPlayer,
                                {}});
                        strangerLine(line.nick, ChatTab::Room);
                        break;
                    case LineSaid::Where::Kingdom:
                        // Kingdom lines share the room's history, so they count towards its 12
                        // entries and push out room lines.
                        record(chatMsgs, ChatTab::Room,
                               {LineKind::Kingdom, line.nick, line.text, colours::kKingdom, {}});
                        strangerLine(line.nick, ChatTab::Room);
                        break;
                    case LineSaid::Where::WhisperIn:
                        record(chatMsgs, ChatTab::Room,
                               {LineKind::WhisperIn,
                                text("WHISPER_TEXT").append(line.nick),
                                line.text,
                                colours::kWhisper,
                                {}});
                        // Sound and balloon come on whichever tab shows, though the line itself is
                        // drawn only on the room tab.
                        out.sound = "whisper";
                        out.balloon = Balloon::PendingMsgs;
                        break;
                    case LineSaid::Where::Duel:
                        record(duelMsgs, ChatTab::Duel,
                               {LineKind::Duel, line.nick, line.text, colours::kPlayer, {}});
                        strangerLine(line.nick, ChatTab::Duel);
                        break;
                }
            },
            [&](const ChallengeReceived& challenge) {
                std::string label = player::filterNickName(challenge.nick, text("TRAINER"));
                label.append("(").append(challenge.level).append(")");
                // A challenge's bubble shows its text alone, so the challenger has to be named in
                // the text too: a filtered nick Ann at level 7 gives the label "Ann(7)" and the
                // text "Ann(7) " followed by the CHALLENGE wording.
                std::string shown = label;
                shown.append(" ").append(text("CHALLENGE"));
                record(chatMsgs, ChatTab::Room,
                       {LineKind::Challenge, std::move(label), std::move(shown), colours::kPlayer,
                        challenge.duelId});
                out.sound = "challenge";
                if (tab == ChatTab::Room) out.balloon = Balloon::PendingDuel;
            },
            [&](const WhisperAnswered& answer) {
                if (!answer.ok) {
                    out.draw.push_back(systemLine(text("WHISPER_FAILED")));
                    return;
                }
                ChatEntry entry{LineKind::WhisperOut,
                                text("YOU_WHISPER_TO").append(answer.to),
                                answer.text,
                                colours::kWhisper,
                                {}};
                // Drawn on any tab, unlike the lines that go through record, and kept in the
                // room's history.
                out.draw.push_back(entry);
                chatMsgs.add(std::move(entry));
                out.sound = "whisper";
            },
            [&](const SayAnswered& answer) {
                // Only a refusal for being silenced produces a line; a success or another error
                // changes nothing here.
                if (answer.ok || answer.error != "ERROR_SILENCED_PLAYER") return;
                out.draw.push_back(systemLine(
                    VHLocale::replaceOnce(text("PLAYER_IS_SILENCED"), "%1", answer.minutes)));
            },
            [&](const ModerationAnswered& answer) {
                const auto keys = moderationTexts(answer.command);
                if (answer.ok) {
                    out.draw.push_back(systemLine(text(keys.done)));
                    return;
                }
                // The server's error code is appended as it came: a ban refused with error X reads
                // as the BAN_NOT_DONE text plus " [X]".
                std::string line = text(keys.notDone);
                line.append(" [").append(answer.error).append("]");
                out.draw.push_back(systemLine(std::move(line)));
            },
            [&](const RoomSwitched& switched) {
                // The room tab comes up even when the switch failed; histories and players are
                // touched only on success.
                out.toRoomTab = true;
                tab = ChatTab::Room;
                if (!switched.ok) return;
                flushMessageHistory();
                out.historiesFlushed = true;
                list.playersIdx = 0;
                // With the panel closed no request is needed, because opening it sends one.
                if (!lastState) return;
                // Emptied before the request goes out, since the reply is merged into the list and
                // would otherwise mix with the old room's players.
                list.clear();
                out.redrawPage = true;
                out.send.push_back(playersRequest());
            },
            [&](const DuelAnswered& answer) {
                if (lastState) out.duelAnswer = answer;
            },
        },
        event);
    return out;
}

ChatEffects ChatModel::notifyChatState(bool open) {
    ChatEffects out;
    lastState = open;
    // Cleared on closing as well as on opening, because joins and leaves are ignored in between
    // and the list would go stale.
    list.clear();
    list.playersIdx = 0;
    out.redrawPage = true;
    if (open) out.send.push_back(playersRequest());
    return out;
}

// Null for the Rooms tab, which has no history, so callers must check; otherwise it points into
// this model and is valid only as long as the model lives.
const ChatHistory* ChatModel::historyOf(ChatTab which) const {
    switch (which) {
        case ChatTab::Room:
            return &chatMsgs;
        case ChatTab::Duel:
            return &duelMsgs;
        case ChatTab::Rooms:
            break;
    }
    return nullptr;
}

Submission ChatModel::submit(std::string_view typed) {
    // The line is interpreted with the tab it was typed on; only afterwards may the tab change to
    // the room's.
    Submission submission = submitLine(typed, tab, duelId);
    if (submission.toRoomTab) tab = ChatTab::Room;
    return submission;
}

void ChatModel::flushMessageHistory() {
    chatMsgs.clear();
    duelMsgs.clear();
}

}  // namespace vh::social
