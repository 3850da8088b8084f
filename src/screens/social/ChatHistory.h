#pragma once

#include <cstddef>
#include <deque>

#include "screens/social/ChatEntry.h"

namespace vh::social {

// The entries a history keeps, and the bubbles the pane keeps.
inline constexpr size_t maxMsgCnt = 12;

// One history of the chat panel (the room's or the duel's), oldest first:
// each addition drops what falls beyond the newest `maxMsgCnt`, so however
// many lines arrive the history holds at most that many.
class ChatHistory {
  public:
    void add(ChatEntry entry);
    void clear() { entries_.clear(); }

    const std::deque<ChatEntry>& entries() const { return entries_; }
    size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }

  private:
    std::deque<ChatEntry> entries_;
};

}  // namespace vh::social
