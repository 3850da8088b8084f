#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "api/ReplyText.h"
#include "utils/Utf8StreamDecoder.h"

namespace vh {

// Cuts the bytes a game server sends into message texts. A zero byte ends a
// transmission; within one, messages are separated by "@#@". On the world
// connection a transmission that does not end with "@#@" was cut short by
// the network: its unfinished last message is carried over and put in front
// of the next transmission. Bytes, not text, are buffered, so a letter split
// between two reads survives. The carried-over message is capped: a server
// that never ends a message must not grow memory without bound.
class ReplyFramer {
  public:
    static constexpr std::string_view kSeparator = "@#@";
    // Far above the largest reply (a full collection is a few megabytes).
    static constexpr size_t kDefaultMaxTail = 32u * 1024u * 1024u;

    explicit ReplyFramer(size_t maxTail = kDefaultMaxTail) : maxTail_(maxTail) {}

    // The transmissions of one arrival, in order, without their zero bytes.
    // An arrival that ends with a zero byte gives an empty last transmission.
    static std::vector<std::string_view> splitTransmissions(std::string_view arrival);

    // Decodes one transmission and appends its non-empty messages to `out`;
    // they share one buffer, so none is copied again on its way to a
    // package. With `mayBeCut` the last message is carried over unless the
    // text ends with "@#@". Returns false, and keeps nothing, when the
    // carried-over message would grow past the cap.
    bool frame(std::string_view transmission, bool mayBeCut, std::vector<ReplyText>& out);

    // Forgets the carried-over message and any held-back bytes: every
    // connection starts empty.
    void reset();

    const std::string& carriedTail() const { return tail_; }
    size_t maxTail() const { return maxTail_; }

  private:
    // Reserves the carried-over message's likely final length, once per
    // message, as soon as its start tells it.
    void sizeTail();

    size_t maxTail_;
    Utf8StreamDecoder decoder_;
    std::string tail_;
    bool tailSized_ = false;  // the tail was reserved, or can no longer tell
};

}  // namespace vh
