/*
 * Works out how a chat line reads and where its bubble points; challenges and "ADMIN" lines are
 * settled first, and only then is the label compared with the player's nick.
 */
#include "screens/social/ChatEntry.h"

namespace vh::social {

namespace {

bool isOwn(const ChatEntry& entry, std::string_view ownNick) {
    // While the own nick is empty no line counts as own, not even one with an empty label.
    return !entry.isChallenge() && !ownNick.empty() && entry.label == ownNick;
}

}  // namespace

std::string bubbleText(const ChatEntry& entry, std::string_view ownNick, std::string_view you) {
    if (entry.isChallenge() || entry.label == kAdminLabel) return entry.text;
    std::string out = "<";
    out.append(isOwn(entry, ownNick) ? you : std::string_view(entry.label));
    out.append(">: ").append(entry.text);
    return out;
}

Tail bubbleTail(const ChatEntry& entry, std::string_view ownNick) {
    if (entry.isChallenge()) return Tail::Left;
    if (entry.label == kAdminLabel) return Tail::None;
    return isOwn(entry, ownNick) ? Tail::Right : Tail::Left;
}

}  // namespace vh::social
