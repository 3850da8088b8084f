/*
 * Adds at the back, then trims the front: a thirteenth line drops the first.
 */
#include "screens/social/ChatHistory.h"

#include <utility>

namespace vh::social {

void ChatHistory::add(ChatEntry entry) {
    entries_.push_back(std::move(entry));
    while (entries_.size() > maxMsgCnt) entries_.pop_front();
}

}  // namespace vh::social
