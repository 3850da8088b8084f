#include "core/ReplyFramer.h"

#include <algorithm>
#include <cstring>
#include <memory>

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

}  // namespace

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

bool ReplyFramer::frame(std::string_view transmission, bool mayBeCut, std::vector<ReplyText>& out) {
    std::string text;
    text.swap(tail_);
    // The carried-over part holds no whole separator, only perhaps the
    // first two characters of one, so the search need not read it again.
    const size_t searchFrom =
        text.size() >= kSeparator.size() - 1 ? text.size() - (kSeparator.size() - 1) : 0;
    const bool tailMayOpenOne = text.find('#', searchFrom) != std::string::npos;
    // The decoder tells where the new text's first '#' may be as it reads
    // it, so text with none is never searched.
    const size_t hash = decoder_.decode(transmission, text, '#');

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
        tail_ = std::move(text);
        sizeTail();
        return true;
    }

    const auto shared = std::make_shared<const std::string>(std::move(text));
    tailSized_ = false;  // whatever is carried over now is a new message
    const std::string_view all = *shared;
    size_t start = 0;
    for (; sep != std::string_view::npos; sep = findSeparator(all, start)) {
        if (sep > start) out.emplace_back(shared, start, sep - start);
        start = sep + kSeparator.size();
    }
    if (cut) {
        if (all.size() - start > maxTail_) {
            reset();
            return false;
        }
        tail_.assign(all.substr(start));
        sizeTail();
    } else if (start < all.size()) {
        out.emplace_back(shared, start, all.size() - start);
    }
    return true;
}

void ReplyFramer::sizeTail() {
    if (tailSized_ || tail_.empty()) return;
    const size_t likely = APIPackage::likelyLength(tail_);
    if (likely > tail_.size()) {
        tail_.reserve(std::min(likely, maxTail_ + kSeparator.size()));
        tailSized_ = true;
    } else {
        tailSized_ = tail_.size() >= kEnoughToTell;
    }
}

void ReplyFramer::reset() {
    tail_.clear();
    tailSized_ = false;
    decoder_.reset();
}

}  // namespace vh
