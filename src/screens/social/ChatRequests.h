#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace vh::social {

// One request for the world server: its rule and its parameter text.
struct ChatRequest {
    std::string rule;
    std::string params;

    bool operator==(const ChatRequest&) const = default;
};

// The chat panel's tabs; the one showing decides where a plain line goes.
enum class ChatTab { Room, Duel, Rooms };

// The longest line the input sends, in letters: a longer one is cut
// between letters, never inside one.
inline constexpr size_t kInputLimit = 250;

// The five main city rooms, in the order the Rooms tab lists them; each
// code is also the text key of the room's name.
inline constexpr std::array<std::string_view, 5> kMainRooms = {
    "CRM-ZVK-VH-MAIN", "CRM-ZVK-VH-MAIN-1", "CRM-ZVK-VH-MAIN-2", "CRM-ZVK-VH-MAIN-3",
    "CRM-ZVK-VH-CENTER"};

// The first `letters` letters of UTF-8 text. A byte that begins no valid
// letter counts as one, so broken text is cut too, and never between the
// bytes of a letter that is whole.
std::string cutToLetters(std::string_view text, size_t letters);

// Accent folding of whispers, kingdom and duel lines: every lower-case
// "á", "é", "í", "ó", "ú" and "ñ" becomes "a", "e", "i", "o", "u", "n".
std::string replaceInvalidChars(std::string_view text);

// What submitting the input line does.
struct Submission {
    // The request to send; none when the line sends nothing.
    std::optional<ChatRequest> request;
    // A plain line typed in the Duel tab with no duel goes to the room:
    // the panel shows the Room tab first.
    bool toRoomTab = false;
};

// The typed line's rules. The line is cut to `kInputLimit`; "/" makes a
// command, recognised by the whole first word ("/ban", "/unban",
// "/silence", "/unsilence", each with a nick and, for the first and third,
// a time that defaults to "1"), any other "/word message" a whisper to
// that word; "!" speaks to the kingdom; anything else goes by the tab
// (`duelId`: the duel the Duel tab speaks to). A command without its nick,
// a whisper without a message and an empty line send nothing; every typed
// value leaves without the request separators.
Submission submitLine(std::string_view typed, ChatTab tab,
                      const std::optional<std::string>& duelId);

// The room's players, asked whenever the panel shows.
ChatRequest playersRequest();
// A move into a room; none for a code that is no plain token.
std::optional<ChatRequest> switchRoomRequest(std::string_view roomCode);
// The challenge that follows the duel created for it: to the nick chosen
// when the challenge was pressed; none without a nick or for a duel id
// that is no plain token.
std::optional<ChatRequest> challengeRequest(std::string_view nick, std::string_view duelId);
// Accepting a challenge; none for a duel id that is no plain token.
std::optional<ChatRequest> joinRequest(std::string_view duelId);

}  // namespace vh::social
