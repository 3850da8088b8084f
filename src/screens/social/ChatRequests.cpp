/*
 * Turns a typed line or a panel action into a request made of a rule and a parameter text; nothing
 * is sent from here. A typed line is cut to length, then its first character picks the path: a
 * command or whisper, a kingdom line, or a plain line routed by the tab. Typed values are stripped
 * of separators and ids are checked as plain tokens before they are joined into the parameters,
 * and a required value that is missing gives no request at all.
 */
#include "screens/social/ChatRequests.h"

#include <algorithm>
#include <array>
#include <utility>

#include "utils/RequestText.h"

namespace vh::social {

namespace {

// The length of the UTF-8 letter that begins at `at`, or 1 when no valid
// letter begins there.
size_t letterLength(std::string_view text, size_t at) {
    // Made unsigned because plain `char` may be signed, and shifting a negative value would spoil
    // the comparisons. The byte 0xC3 shifted right by 5 is 6, so it leads a letter of two bytes.
    const auto lead = static_cast<unsigned char>(text[at]);
    size_t length = lead < 0x80           ? 1
                    : (lead >> 5) == 0x6  ? 2
                    : (lead >> 4) == 0xE  ? 3
                    : (lead >> 3) == 0x1E ? 4
                                          : 1;
    // A letter cut off by the end of the text is counted byte by byte, which also keeps a caller's
    // position from passing the end.
    if (length == 1 || at + length > text.size()) return 1;
    for (size_t i = 1; i < length; ++i) {
        if ((static_cast<unsigned char>(text[at + i]) & 0xC0) != 0x80) return 1;
    }
    return length;
}

// The text split at its first blank: before it, and after it (none when
// there is no blank).
std::pair<std::string_view, std::optional<std::string_view>> splitAtBlank(std::string_view text) {
    // Only one blank is consumed: "a  b" leaves " b", and "a " leaves an empty rest rather than
    // none. Both parts are views into `text` and must not outlive it.
    size_t blank = text.find(' ');
    if (blank == std::string_view::npos) return {text, std::nullopt};
    return {text.substr(0, blank), text.substr(blank + 1)};
}

// One row of the command table; an empty `timeKey` marks a command that takes no time.
struct Moderation {
    std::string_view command;
    std::string_view rule;
    std::string_view nickKey;
    // The time's parameter, for the commands that take one.
    std::string_view timeKey;
    std::string_view fixed;  // what goes before the nick
};

constexpr std::array<Moderation, 4> kModeration = {{
    {"/ban", "security.addban", "entity_name", "ban_time", "ban_type=PLAYER&"},
    {"/unban", "security.removeban", "entity_name", "", "ban_type=PLAYER&"},
    {"/silence", "player.silenceplayer", "to", "time", ""},
    {"/unsilence", "player.unsilenceplayer", "to", "", ""},
}};

// "/ban Ana 30" arrives as "Ana 30" and gives "ban_type=PLAYER&entity_name=Ana&ban_time=30";
// without the 30 the time goes out as 1.
std::optional<ChatRequest> moderation(const Moderation& command, std::string_view arguments) {
    auto [nickWord, rest] = splitAtBlank(arguments);
    const std::string nick = withoutRequestSeparators(nickWord);
    if (nick.empty()) return std::nullopt;
    ChatRequest request{std::string(command.rule), std::string(command.fixed)};
    request.params.append(command.nickKey).append("=").append(nick);
    if (!command.timeKey.empty()) {
        // The words are split at every blank: the time is the third word.
        const std::string time =
            withoutRequestSeparators(rest ? splitAtBlank(*rest).first : std::string_view());
        request.params.append("&").append(command.timeKey).append("=");
        request.params.append(time.empty() ? std::string_view("1") : std::string_view(time));
    }
    return request;
}

std::optional<ChatRequest> command(std::string_view line) {
    auto [first, arguments] = splitAtBlank(line);
    for (const auto& m : kModeration) {
        // Returns even when the nick is missing, so "/ban" alone does not fall through to a
        // whisper. The whole word must match: "/bans hola" whispers to "bans".
        if (first == m.command) return moderation(m, arguments.value_or(""));
    }
    // The line begins with "/", so `first` holds at least that character and `substr(1)` cannot
    // throw. "/Ana hola" gives "to=Ana&text=hola".
    const std::string nick = withoutRequestSeparators(first.substr(1));
    const std::string message =
        replaceInvalidChars(withoutRequestSeparators(arguments.value_or("")));
    if (nick.empty() || message.empty()) return std::nullopt;
    ChatRequest request{"cityroom.whisper", "to="};
    request.params.append(nick).append("&text=").append(message);
    return request;
}

}  // namespace

// Steps by whole letters, so the byte length varies: "año" cut to 2 letters keeps 3 bytes.
std::string cutToLetters(std::string_view text, size_t letters) {
    size_t at = 0;
    for (size_t n = 0; n < letters && at < text.size(); ++n) at += letterLength(text, at);
    return std::string(text.substr(0, at));
}

std::string replaceInvalidChars(std::string_view text) {
    // The second byte of each letter's UTF-8 form after 0xC3.
    static constexpr std::array<std::pair<char, char>, 6> kFolded = {
        {{'\xA1', 'a'}, {'\xA9', 'e'}, {'\xAD', 'i'}, {'\xB3', 'o'}, {'\xBA', 'u'}, {'\xB1', 'n'}}};
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\xC3' && i + 1 < text.size()) {
            auto it = std::find_if(kFolded.begin(), kFolded.end(),
                                   [&](const auto& f) { return f.first == text[i + 1]; });
            if (it != kFolded.end()) {
                out.push_back(it->second);
                ++i;
                continue;
            }
        }
        // A 0xC3 with no match also lands here: it is copied alone and the next turn copies the
        // byte after it, so "É" comes through whole.
        out.push_back(text[i]);
    }
    return out;
}

Submission submitLine(std::string_view typed, ChatTab tab,
                      const std::optional<std::string>& duelId) {
    // Cut before the first character is looked at, so a leading "/" or "!" counts towards the
    // limit.
    const std::string line = cutToLetters(typed, kInputLimit);
    Submission out;
    if (line.empty()) return out;
    if (line.front() == '/') {
        out.request = command(line);
        return out;
    }
    if (line.front() == '!') {
        const std::string text = replaceInvalidChars(withoutRequestSeparators(line.substr(1)));
        if (!text.empty()) out.request = ChatRequest{"cityroom.saytoclan", "text="};
        if (out.request) out.request->params.append(text);
        return out;
    }
    const std::string text = withoutRequestSeparators(line);
    if (text.empty() || tab == ChatTab::Rooms) return out;
    if (tab == ChatTab::Duel && duelId) {
        // An id that is no plain token drops the line; only a Duel tab with no id at all falls
        // through to the room below.
        if (!isPlainToken(*duelId)) return out;
        ChatRequest request{"duel.say", "id="};
        request.params.append(*duelId).append("&text=").append(replaceInvalidChars(text));
        out.request = std::move(request);
        return out;
    }
    out.toRoomTab = tab == ChatTab::Duel;
    out.request = ChatRequest{"cityroom.say", "text="};
    out.request->params.append(text);
    return out;
}

ChatRequest playersRequest() {
    return {"cityroom.getcityroomplayers", ""};
}

std::optional<ChatRequest> switchRoomRequest(std::string_view roomCode) {
    if (!isPlainToken(roomCode)) return std::nullopt;
    ChatRequest request{"cityroom.switchprincipalroom", "room_code="};
    request.params.append(roomCode).append("&");
    return request;
}

std::optional<ChatRequest> challengeRequest(std::string_view nick, std::string_view duelId) {
    // The nick is stripped and still used, while a duel id is refused outright, since an altered
    // id would no longer name the same duel.
    const std::string to = withoutRequestSeparators(nick);
    if (to.empty() || !isPlainToken(duelId)) return std::nullopt;
    ChatRequest request{"cityroom.sendchallenge", "to="};
    request.params.append(to).append("&duelid=").append(duelId);
    return request;
}

std::optional<ChatRequest> joinRequest(std::string_view duelId) {
    if (!isPlainToken(duelId)) return std::nullopt;
    ChatRequest request{"duel.join", "id="};
    request.params.append(duelId).append("&");
    return request;
}

}  // namespace vh::social
