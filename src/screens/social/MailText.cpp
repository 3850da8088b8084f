/*
 * Converts mail text between its stored, shown and sent forms, each function taking text and
 * returning a new string with no state kept. Recipients use the comma list of the friend picker,
 * so its whole-nick matching decides who is already there.
 */
#include "screens/social/MailText.h"

#include <algorithm>

#include "screens/social/FriendRows.h"

namespace vh::social {

namespace {

void replaceFirstN(std::string& text, std::string_view mark, std::string_view by, int times) {
    // Built anew rather than replaced in place: g++ 12 at -O3 misreads an
    // in-place replace by a short literal as an overlapping copy.
    std::string out;
    size_t from = 0;
    for (int i = 0; i < times; ++i) {
        const size_t at = text.find(mark, from);
        if (at == std::string::npos) break;
        out.append(text, from, at - from);
        out.append(by);
        // The search resumes after the mark, so inserted text is never searched again.
        from = at + mark.size();
    }
    out.append(text, from, std::string::npos);
    text = std::move(out);
}

}  // namespace

std::string shownBody(std::string body) {
    replaceFirstN(body, "<b>", "", 3);
    replaceFirstN(body, "</b>", "", 3);
    replaceFirstN(body, "<br>", "\n", 2);
    return body;
}

std::string kingdomIdOf(std::string_view body) {
    const size_t at = body.find('@');
    // An "@" at the very end makes `from` equal the size, which `substr` accepts and answers with
    // an empty id.
    const size_t from = at == std::string_view::npos ? 0 : at + 1;
    return std::string(body.substr(from, 32));
}

std::string addRecipients(std::string to, std::string_view chosen) {
    if (chosen.size() <= 1) return to;
    // "Ana" with the choice "Eva,Ana," becomes "Ana,Eva,".
    for (const auto& nick : nicksOf(chosen)) {
        if (isChosen(to, nick, false)) continue;
        if (!to.empty() && to.back() != ',') to += ',';
        to.append(nick).append(",");
    }
    return to;
}

std::string recipientsParam(std::string to, std::string_view kingdomText) {
    // An empty `kingdomText` would be found at position 0 and put "toclan" before the first nick,
    // so it is ruled out first.
    if (const size_t at = kingdomText.empty() ? std::string::npos : to.find(kingdomText);
        at != std::string::npos) {
        to.replace(at, kingdomText.size(), "toclan");
    }
    return to;
}

std::string oneLine(std::string text) {
    std::replace(text.begin(), text.end(), '\n', ' ');
    std::replace(text.begin(), text.end(), '\r', ' ');
    return text;
}

}  // namespace vh::social
