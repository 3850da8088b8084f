#pragma once

#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "api/APIPackage.h"
#include "screens/social/ChatPlayers.h"

namespace vh::social {

// The chat rules as the panels read them. Reading never fails: a package
// that lacks what its rule needs (a line without a nick, a challenge whose
// duel id is no plain token) reads as nothing, and a missing field that a
// rule can do without reads empty.

// `cityroom.getcityroomplayers`: the rows in reply order; rows without a
// nick are left out.
struct PlayersListed {
    std::vector<VHChatPlayer> players;
};
// `cityroom.playerjoined`, with the state of a player who just joined.
struct PlayerJoined {
    VHChatPlayer player;
};
struct PlayerLeft {
    std::string nick;
};
struct PlayerStateChanged {
    std::string nick;
    std::string state;
};

// A line someone said: `cityroom.playersaid` (Room), `cityroom.clanplayersaid`
// (Kingdom), `cityroom.playerwhispered` (WhisperIn), `duel.evt.playersaid`
// (Duel).
struct LineSaid {
    enum class Where { Room, Kingdom, WhisperIn, Duel };
    Where where = Where::Room;
    std::string nick;
    std::string text;
};

// `cityroom.challengereceived`, the one rule that makes a challenge.
struct ChallengeReceived {
    std::string nick;
    std::string level;
    std::string duelId;
};

// The answer to the player's own whisper (`cityroom.whisper`).
struct WhisperAnswered {
    bool ok = false;
    std::string to;
    std::string text;
};

// The answer to a room line (`cityroom.say`); a refusal says how long the
// player stays silenced when that is why.
struct SayAnswered {
    bool ok = false;
    std::string error;
    std::string minutes;
};

// The answer to a moderation command.
struct ModerationAnswered {
    enum class Command { Ban, Unban, Silence, Unsilence };
    Command command = Command::Ban;
    bool ok = false;
    std::string error;
};

// `cityroom.switchprincipalroom`, whoever asked; the core has already
// noted the new room on success.
struct RoomSwitched {
    bool ok = false;
    std::string roomCode;
};

// `duel.createduel` and `duel.join`; the duel id only when it is a plain
// token.
struct DuelAnswered {
    enum class Request { Create, Join };
    Request request = Request::Create;
    bool ok = false;
    std::string duelId;
    std::string error;
};

using ChatEvent = std::variant<PlayersListed, PlayerJoined, PlayerLeft, PlayerStateChanged,
                               LineSaid, ChallengeReceived, WhisperAnswered, SayAnswered,
                               ModerationAnswered, RoomSwitched, DuelAnswered>;

// The event a package of the chat rules brings; none for any other rule
// and for a package its rule cannot use.
std::optional<ChatEvent> readChatEvent(const APIPackage& package);

}  // namespace vh::social
