#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace vh::social {

// The colours of the chat panel's lines (24-bit RGB).
namespace colours {
// A player's room line, a duel line and a challenge.
inline constexpr uint32_t kPlayer = 0x000000;
// The answers to the player's own requests, and the server's "ADMIN" nick.
inline constexpr uint32_t kSystem = 0x8E1414;
inline constexpr uint32_t kWhisper = 0x7B3180;
inline constexpr uint32_t kKingdom = 0x2D5702;
// The operators' broadcasts and the hub's welcome lines.
inline constexpr uint32_t kAnnouncement = 0x3A3EEF;
// Behind every bubble's text.
inline constexpr uint32_t kBubbleBack = 0xF1D28E;
}  // namespace colours

// The label of the server's announcements and of the answers to the
// player's own requests: such a line shows its text alone.
inline constexpr std::string_view kAdminLabel = "ADMIN";

enum class LineKind {
    Room,
    Kingdom,
    WhisperIn,
    WhisperOut,
    Duel,
    Challenge,
    // An answer to one of the player's requests; kept in no history.
    System,
};

// One line as a history keeps it and a bubble shows it. A challenge is a
// kind of its own with its duel beside the text, so no text a player types
// can ever read as a challenge.
struct ChatEntry {
    LineKind kind = LineKind::Room;
    // Who speaks: the nick of a room, kingdom or duel line, the whisper
    // text and the other's nick, nick(level) of a challenger, "ADMIN".
    std::string label;
    std::string text;
    uint32_t colour = colours::kPlayer;
    // The duel a challenge asks to join; empty for every other line.
    std::string duelId;

    bool isChallenge() const { return kind == LineKind::Challenge; }
};

// Where a bubble's pointer is: the player's own lines on the right, the
// announcements without one, everyone else's on the left.
enum class Tail { None, Left, Right };

// The bubble's text, plain (another person's text is never markup): a
// challenge and an "ADMIN" line show their text alone, the player's own
// line "<" + `you` + ">: " + text, any other "<" + label + ">: " + text.
std::string bubbleText(const ChatEntry& entry, std::string_view ownNick, std::string_view you);
Tail bubbleTail(const ChatEntry& entry, std::string_view ownNick);

}  // namespace vh::social
