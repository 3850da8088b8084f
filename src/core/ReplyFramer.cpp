#include "core/ReplyFramer.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>

#include "api/APIPackage.h"

namespace vh {

namespace {

// The first "@#@" at or after `from`. It is found by its '#', which plain
// text rarely holds, where the '@' of the separator opens many a row.
size_t findSeparator(std::string_view text, size_t from) {
    const char* const data = text.data();
    const size_t size = text.size();
    for (size_t at = from + 1; at + 1 < size;) {
        const void* hash = std::memchr(data + at, '#', size - 1 - at);
        if (hash == nullptr) return std::string_view::npos;
        at = static_cast<size_t>(static_cast<const char*>(hash) - data);
        if (data[at - 1] == '@' && data[at + 1] == '@') return at - 1;
        ++at;
    }
    return std::string_view::npos;
}

// Once the first part of a long message has been gathered it tells how
// long the whole is likely to be; gathering the rest into a buffer of that
// size spares copying it again each time the buffer would have grown.
constexpr size_t kEnoughToTell = 64u * 1024u;

// Less room than this left at the end of a buffer is not worth a read of
// its own: the buffer grows instead.
constexpr size_t kLeastRoom = 4096;

// Leaves out the zero bytes from `from` on, moving each stretch between
// them once; false when there were none.
bool dropZeroBytes(GatherBuffer& buffer, size_t from) {
    char* const p = buffer.data();
    const size_t end = buffer.size();
    const void* first = std::memchr(p + from, '\0', end - from);
    if (first == nullptr) return false;
    size_t write = static_cast<size_t>(static_cast<const char*>(first) - p);
    size_t read = write + 1;
    while (read < end) {
        const void* zero = std::memchr(p + read, '\0', end - read);
        const size_t stop = zero ? static_cast<size_t>(static_cast<const char*>(zero) - p) : end;
        std::memmove(p + write, p + read, stop - read);
        write += stop - read;
        read = stop + 1;
    }
    buffer.resize(write);
    return true;
}

}  // namespace

void GatherBuffer::reallocate(size_t total) {
    if (total == 0) {
        bytes_.reset();
        capacity_ = 0;
        return;
    }
    void* moved = std::realloc(bytes_.get(), total);
    if (moved == nullptr) throw std::bad_alloc();
    (void)bytes_.release();
    bytes_.reset(static_cast<char*>(moved));
    capacity_ = total;
}

void GatherBuffer::reserve(size_t total) {
    if (total > capacity_) reallocate(std::max(total, 2 * capacity_));
}

void GatherBuffer::append(std::string_view bytes) {
    if (bytes.empty()) return;
    reserve(size_ + bytes.size());
    std::memcpy(bytes_.get() + size_, bytes.data(), bytes.size());
    size_ += bytes.size();
}

void GatherBuffer::shrinkToFit() {
    if (size_ < capacity_) reallocate(size_);
}

std::vector<std::string_view> ReplyFramer::splitTransmissions(std::string_view arrival) {
    std::vector<std::string_view> parts;
    size_t start = 0;
    while (true) {
        size_t zero = arrival.find('\0', start);
        if (zero == std::string_view::npos) {
            parts.push_back(arrival.substr(start));
            return parts;
        }
        parts.push_back(arrival.substr(start, zero - start));
        start = zero + 1;
    }
}

GatherBuffer& ReplyFramer::gathering() {
    if (!gathered_) gathered_ = std::make_shared<GatherBuffer>();
    return *gathered_;
}

bool ReplyFramer::frame(std::string_view transmission, bool mayBeCut, std::vector<ReplyText>& out) {
    roomAt_ = std::string::npos;
    GatherBuffer& buffer = gathering();
    const size_t from = buffer.size();
    // A letter cut by the previous piece is finished where it stands.
    const std::string_view held = decoder_.held();
    buffer.reserve(from + held.size() + transmission.size());
    buffer.append(held);
    buffer.append(transmission);
    decoder_.reset();
    return take(from, mayBeCut, false, out);
}

std::span<char> ReplyFramer::readRoom() {
    GatherBuffer& buffer = gathering();
    // The bytes of a letter the last read cut go first, so the read
    // finishes it in place.
    const std::string_view held = decoder_.held();
    const size_t at = buffer.size() + held.size();
    if (buffer.capacity() < at + kLeastRoom) buffer.reserve(at + kReadRoom);
    std::copy(held.begin(), held.end(), buffer.data() + buffer.size());
    roomAt_ = at;
    return {buffer.data() + at, std::min(kReadRoom, buffer.capacity() - at)};
}

bool ReplyFramer::isInReadRoom(std::string_view bytes) const {
    return roomAt_ != std::string::npos && gathered_ &&
           bytes.data() == gathered_->data() + roomAt_ &&
           bytes.size() <= gathered_->capacity() - roomAt_;
}

bool ReplyFramer::frameRead(size_t length, std::vector<ReplyText>& out) {
    GatherBuffer& buffer = *gathered_;
    const size_t from = buffer.size();
    buffer.resize(roomAt_ + length);
    roomAt_ = std::string::npos;
    decoder_.reset();  // its bytes stand in front of the read
    return take(from, true, true, out);
}

size_t ReplyFramer::checkText(size_t from, bool dropZeros) {
    GatherBuffer& buffer = *gathered_;
    auto fresh = [&] { return buffer.view().substr(from); };
    Utf8StreamDecoder::WholeText run = Utf8StreamDecoder::wholeText(fresh(), '#');
    // The check tells of zero bytes only within the valid run: past its end
    // they may stand anywhere, and must be gone before the rest is decoded.
    const size_t zeroFrom =
        run.length == buffer.size() - from ? run.zeroFrom : std::min(run.zeroFrom, run.length);
    if (dropZeros && zeroFrom != std::string::npos && dropZeroBytes(buffer, from + zeroFrom)) {
        run = Utf8StreamDecoder::wholeText(fresh(), '#');
    }
    size_t hash = run.watchedFrom == std::string::npos ? run.watchedFrom : from + run.watchedFrom;
    if (run.length == buffer.size() - from) return hash;
    // Seldom: invalid bytes, or a letter the read cut. The rest is decoded
    // letter by letter.
    const std::string rest(fresh().substr(run.length));
    buffer.resize(from + run.length);
    std::string decoded;
    const size_t found = decoder_.decode(rest, decoded, '#');
    if (found != std::string::npos) hash = std::min(hash, buffer.size() + found);
    buffer.append(decoded);
    return hash;
}

bool ReplyFramer::take(size_t from, bool mayBeCut, bool dropZeros, std::vector<ReplyText>& out) {
    // The carried-over part holds no whole separator, only perhaps the
    // first two characters of one, so the search need not read it again.
    const size_t searchFrom = from >= kSeparator.size() - 1 ? from - (kSeparator.size() - 1) : 0;
    const bool tailMayOpenOne = from > searchFrom && std::memchr(gathered_->data() + searchFrom,
                                                                 '#', from - searchFrom) != nullptr;
    // The check tells where the new text's first '#' may be as it reads
    // it, so text with none is never searched.
    const size_t hash = checkText(from, dropZeros);

    const std::string_view text = gathered_->view();
    const bool cut = mayBeCut && !text.ends_with(kSeparator);
    size_t sep = std::string::npos;
    if (tailMayOpenOne) {
        sep = findSeparator(text, searchFrom);
    } else if (hash != std::string::npos) {
        sep = findSeparator(text, std::max(searchFrom, hash > 0 ? hash - 1 : 0));
    }
    if (sep == std::string::npos && cut) {
        // Still inside one message: keep gathering it in the same buffer.
        if (text.size() > maxTail_) {
            reset();
            return false;
        }
        sizeTail();
        return true;
    }

    std::shared_ptr<GatherBuffer> shared = std::move(gathered_);
    tailSized_ = false;  // whatever is carried over now is a new message
    // Messages keep the whole buffer alive: room a read did not fill is
    // given back first, as nothing will be written there any more.
    if (shared->size() < shared->capacity() / 2) shared->shrinkToFit();
    const std::string_view all = shared->view();
    const std::shared_ptr<const void> owner = shared;
    size_t start = 0;
    for (; sep != std::string_view::npos; sep = findSeparator(all, start)) {
        if (sep > start) out.emplace_back(owner, all.substr(start, sep - start));
        start = sep + kSeparator.size();
    }
    if (cut) {
        if (all.size() - start > maxTail_) {
            reset();
            return false;
        }
        gathering().append(all.substr(start));
        sizeTail();
    } else if (start < all.size()) {
        out.emplace_back(owner, all.substr(start));
    }
    if (shared->capacity() >= kEnoughToTell) spare_ = std::move(shared);
    return true;
}

void ReplyFramer::sizeTail() {
    if (tailSized_ || !gathered_ || gathered_->size() == 0) return;
    const std::string_view tail = gathered_->view();
    const size_t likely = APIPackage::likelyLength(tail);
    if (likely > tail.size()) {
        // With room for the last read, so it never makes the buffer grow.
        const size_t wanted = std::min(likely, maxTail_ + kSeparator.size()) + kReadRoom;
        // A package may still read the spare buffer; then it stays as it is.
        if (spare_ && spare_.use_count() == 1 && spare_->capacity() >= tail.size()) {
            spare_->clear();
            spare_->append(tail);
            gathered_ = std::move(spare_);
        }
        gathered_->reserve(wanted);
        tailSized_ = true;
    } else {
        tailSized_ = tail.size() >= kEnoughToTell;
    }
}

void ReplyFramer::reset() {
    gathered_.reset();
    tailSized_ = false;
    roomAt_ = std::string::npos;
    decoder_.reset();
}

}  // namespace vh
