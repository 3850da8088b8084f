#include "core/ReplyFramer.h"

#include <memory>

namespace vh {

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
    size_t searchFrom =
        text.size() >= kSeparator.size() - 1 ? text.size() - (kSeparator.size() - 1) : 0;
    decoder_.decode(transmission, text);

    const bool cut = mayBeCut && !text.ends_with(kSeparator);
    size_t sep = text.find(kSeparator, searchFrom);
    if (sep == std::string::npos && cut) {
        // Still inside one message: keep gathering it in the same buffer.
        if (text.size() > maxTail_) {
            reset();
            return false;
        }
        tail_ = std::move(text);
        return true;
    }

    const auto shared = std::make_shared<const std::string>(std::move(text));
    const std::string_view all = *shared;
    size_t start = 0;
    for (; sep != std::string_view::npos; sep = all.find(kSeparator, start)) {
        if (sep > start) out.emplace_back(shared, start, sep - start);
        start = sep + kSeparator.size();
    }
    if (cut) {
        if (all.size() - start > maxTail_) {
            reset();
            return false;
        }
        tail_.assign(all.substr(start));
    } else if (start < all.size()) {
        out.emplace_back(shared, start, all.size() - start);
    }
    return true;
}

void ReplyFramer::reset() {
    tail_.clear();
    decoder_.reset();
}

}  // namespace vh
