/*
 * Turns a raw package into a typed chat event by looking its rule name up in a table and running
 * the reader beside it. The readers share small helpers that pull parameters out as strings, with
 * an empty string for a missing one. Each reader decides what its rule cannot do without: lines,
 * joins, leaves and state changes need a nick, a challenge also a usable duel id, while answers to
 * requests are passed on even with empty fields. Nothing is kept between calls.
 */
#include "screens/social/ChatEvents.h"

#include <array>
#include <string_view>
#include <utility>

#include "utils/RequestText.h"

namespace vh::social {

namespace {

std::string param(const APIPackage& package, std::string_view key) {
    // A missing parameter and an empty one look the same from here on, so the checks for empty
    // below cover both.
    return package.getParam(key).value_or("");
}

std::optional<ChatEvent> playersListed(const APIPackage& package) {
    // The columns of a row: the nick, its level, kingdom and state.
    constexpr size_t kNick = 0, kLevel = 3, kKingdom = 5, kState = 6;
    PlayersListed listed;
    // A reply without rows still gives an event with an empty list, not nothing, so the receiver
    // can tell that the answer came.
    listed.players.reserve(static_cast<size_t>(package.getRowCnt()));
    for (int i = 0; i < package.getRowCnt(); ++i) {
        const APIPackage::Row* row = package.getRow(i);
        auto column = [&](size_t c) {
            // A short row is no error: with five columns (0 to 4) the nick and level are read, and
            // kingdom (5) and state (6) come out empty.
            return c < row->size() ? std::string((*row)[c]) : std::string();
        };
        // The player takes the state before the kingdom, while the row holds them the other way
        // round; both are strings, so a swap would compile unnoticed.
        VHChatPlayer player{column(kNick), column(kLevel), column(kState), column(kKingdom)};
        if (!player.code.empty()) listed.players.push_back(std::move(player));
    }
    return listed;
}

std::optional<ChatEvent> lineSaid(const APIPackage& package, LineSaid::Where where) {
    LineSaid line{where, param(package, "nick"), param(package, "text")};
    // Only the nick is required; a line with an empty text still goes through.
    if (line.nick.empty()) return std::nullopt;
    return line;
}

std::optional<ChatEvent> moderation(const APIPackage& package, ModerationAnswered::Command c) {
    return ModerationAnswered{c, package.rc(), param(package, "error")};
}

std::optional<ChatEvent> duel(const APIPackage& package, DuelAnswered::Request r) {
    std::string id = param(package, "duelid");
    // A malformed id is emptied but the answer is kept, because its result and error still matter
    // to whoever asked.
    if (!isPlainToken(id)) id.clear();
    return DuelAnswered{r, package.rc(), std::move(id), param(package, "error")};
}

using Reader = std::optional<ChatEvent> (*)(const APIPackage&);

// The size must match the entries: a larger one would leave trailing pairs with an empty name and
// a null reader. The lambdas capture nothing, so they convert to plain function pointers, and
// those that return an event struct must spell out the optional return type to match Reader.
constexpr std::array<std::pair<std::string_view, Reader>, 18> kReaders = {{
    {"cityroom.getcityroomplayers", playersListed},
    {"cityroom.playerjoined",
     [](const APIPackage& p) -> std::optional<ChatEvent> {
         VHChatPlayer player{param(p, "nick"), param(p, "level"), std::string(kJoinedState),
                             param(p, "clanid")};
         if (player.code.empty()) return std::nullopt;
         return PlayerJoined{std::move(player)};
     }},
    {"cityroom.playerleft",
     [](const APIPackage& p) -> std::optional<ChatEvent> {
         PlayerLeft left{param(p, "nick")};
         if (left.nick.empty()) return std::nullopt;
         return left;
     }},
    {"cityroom.playerstatechanged",
     [](const APIPackage& p) -> std::optional<ChatEvent> {
         PlayerStateChanged changed{param(p, "nick"), param(p, "state")};
         if (changed.nick.empty()) return std::nullopt;
         return changed;
     }},
    {"cityroom.playersaid", [](const APIPackage& p) { return lineSaid(p, LineSaid::Where::Room); }},
    {"cityroom.clanplayersaid",
     [](const APIPackage& p) { return lineSaid(p, LineSaid::Where::Kingdom); }},
    {"cityroom.playerwhispered",
     [](const APIPackage& p) { return lineSaid(p, LineSaid::Where::WhisperIn); }},
    {"duel.evt.playersaid", [](const APIPackage& p) { return lineSaid(p, LineSaid::Where::Duel); }},
    {"cityroom.challengereceived",
     [](const APIPackage& p) -> std::optional<ChatEvent> {
         ChallengeReceived challenge{param(p, "nick"), param(p, "level"), param(p, "duelid")};
         // A challenge that names no duel could not be accepted.
         if (challenge.nick.empty() || !isPlainToken(challenge.duelId)) return std::nullopt;
         return challenge;
     }},
    {"cityroom.whisper",
     [](const APIPackage& p) -> std::optional<ChatEvent> {
         return WhisperAnswered{p.rc(), param(p, "to"), param(p, "text")};
     }},
    {"cityroom.say",
     [](const APIPackage& p) -> std::optional<ChatEvent> {
         return SayAnswered{p.rc(), param(p, "error"), param(p, "minutes")};
     }},
    {"security.addban",
     [](const APIPackage& p) { return moderation(p, ModerationAnswered::Command::Ban); }},
    {"security.removeban",
     [](const APIPackage& p) { return moderation(p, ModerationAnswered::Command::Unban); }},
    {"player.silenceplayer",
     [](const APIPackage& p) { return moderation(p, ModerationAnswered::Command::Silence); }},
    {"player.unsilenceplayer",
     [](const APIPackage& p) { return moderation(p, ModerationAnswered::Command::Unsilence); }},
    {"cityroom.switchprincipalroom",
     [](const APIPackage& p) -> std::optional<ChatEvent> {
         return RoomSwitched{p.rc(), param(p, "room_code")};
     }},
    {"duel.createduel", [](const APIPackage& p) { return duel(p, DuelAnswered::Request::Create); }},
    {"duel.join", [](const APIPackage& p) { return duel(p, DuelAnswered::Request::Join); }},
}};

}  // namespace

std::optional<ChatEvent> readChatEvent(const APIPackage& package) {
    const auto& rule = package.rule();
    if (!rule) return std::nullopt;
    for (const auto& [name, read] : kReaders) {
        // Names are compared exactly, case included, and the first match decides: if its reader
        // gives nothing, no other entry is tried.
        if (name == *rule) return read(package);
    }
    return std::nullopt;
}

}  // namespace vh::social
