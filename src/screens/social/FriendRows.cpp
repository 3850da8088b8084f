/*
 * Keeps the friend picker's choice as plain text, either one nick or a comma list, and splits that
 * list anew for each lookup or removal so that only whole nicks match.
 */
#include "screens/social/FriendRows.h"

#include <algorithm>

namespace vh::social {

std::vector<std::string> nicksOf(std::string_view list) {
    std::vector<std::string> out;
    size_t at = 0;
    // The last piece ends at `list.size()`, which puts `at` one past it and stops the loop;
    // "a,,b," gives "a" and "b".
    while (at <= list.size()) {
        const size_t comma = std::min(list.find(',', at), list.size());
        if (comma > at) out.emplace_back(list.substr(at, comma - at));
        at = comma + 1;
    }
    return out;
}

bool isChosen(std::string_view chosen, std::string_view nick, bool unique) {
    if (unique) return chosen == nick;
    const auto nicks = nicksOf(chosen);
    return std::find(nicks.begin(), nicks.end(), nick) != nicks.end();
}

std::string choose(std::string chosen, const std::string& nick, bool unique) {
    if (unique) return nick;
    // A nick already in the list leaves it unchanged, so choosing twice adds no duplicate.
    if (isChosen(chosen, nick, false)) return chosen;
    chosen.append(nick).append(",");
    return chosen;
}

std::string unchoose(std::string_view chosen, std::string_view nick, bool unique) {
    if (unique) return chosen == nick ? std::string() : std::string(chosen);
    std::string out;
    for (const auto& n : nicksOf(chosen)) {
        if (n != nick) out.append(n).append(",");
    }
    return out;
}

}  // namespace vh::social
