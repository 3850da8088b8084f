#pragma once

#include <cstddef>
#include <cstdlib>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "api/ReplyText.h"
#include "utils/Utf8StreamDecoder.h"

namespace vh {

// Bytes gathered for messages. It grows without zeroing what it adds, since
// a read lands there directly and nothing reads those bytes before it.
class GatherBuffer {
  public:
    const char* data() const { return bytes_.get(); }
    char* data() { return bytes_.get(); }
    size_t size() const { return size_; }
    size_t capacity() const { return capacity_; }
    std::string_view view() const { return {bytes_.get(), size_}; }

    // Room for `total` bytes; those gathered stay.
    void reserve(size_t total);
    // Shrinks, or grows over bytes already written in the room.
    void resize(size_t total) { size_ = total; }
    void append(std::string_view bytes);
    // Gives back the room past the bytes gathered; large buffers only, where
    // the system can take the pages back.
    void shrinkToFit();
    void clear() { size_ = 0; }

  private:
    struct Free {
        void operator()(char* p) const { std::free(p); }
    };
    void reallocate(size_t total);

    std::unique_ptr<char, Free> bytes_;
    size_t size_ = 0;
    size_t capacity_ = 0;
};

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
    // The most one read is offered.
    static constexpr size_t kReadRoom = 64u * 1024u;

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

    // Where a read on the world connection may land: after what is carried
    // over, so the socket writes straight into the buffer that messages
    // share and nothing copies the bytes again. Offering it changes nothing
    // until frameRead takes the read.
    std::span<char> readRoom();
    // Whether `bytes` are a read written at the start of the last room.
    bool isInReadRoom(std::string_view bytes) const;
    // Frames the read of `length` bytes written at the start of the last
    // room as frame() frames the transmissions of those bytes, each may be
    // cut, one after the other: its zero bytes are left out. The same one
    // reading that checks the text finds them.
    bool frameRead(size_t length, std::vector<ReplyText>& out);

    // Forgets the carried-over message and any held-back bytes: every
    // connection starts empty.
    void reset();

    std::string_view carriedTail() const {
        return gathered_ ? gathered_->view() : std::string_view();
    }
    size_t maxTail() const { return maxTail_; }

  private:
    // The buffer the next bytes are gathered into, never shared yet.
    GatherBuffer& gathering();
    // Checks the bytes from `from` on as text (decoding what is not valid as
    // it stands), leaving out zero bytes when asked, then cuts messages.
    bool take(size_t from, bool mayBeCut, bool dropZeros, std::vector<ReplyText>& out);
    // Makes the bytes from `from` on valid text; returns a lower bound of
    // where their first '#' stands (npos: none).
    size_t checkText(size_t from, bool dropZeros);
    // Reserves the carried-over message's likely final length, once per
    // message, as soon as its start tells it.
    void sizeTail();

    size_t maxTail_;
    Utf8StreamDecoder decoder_;
    std::shared_ptr<GatherBuffer> gathered_;
    // The last long buffer handed on: once no message reads it any more its
    // pages are used for the next long message, rather than fresh pages the
    // system must zero.
    std::shared_ptr<GatherBuffer> spare_;
    size_t roomAt_ = std::string::npos;  // where the offered room starts
    bool tailSized_ = false;             // the tail was reserved, or can no longer tell
};

}  // namespace vh
