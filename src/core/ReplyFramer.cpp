#include "core/ReplyFramer.h"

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

bool ReplyFramer::frame(std::string_view transmission, bool mayBeCut,
                        std::vector<std::string>& out) {
    std::string text;
    text.swap(tail_);
    // The carried-over part holds no whole separator, only perhaps the
    // first two characters of one, so the search need not read it again.
    size_t searchFrom =
        text.size() >= kSeparator.size() - 1 ? text.size() - (kSeparator.size() - 1) : 0;
    decoder_.decode(transmission, text);

    const bool cut = mayBeCut && !text.ends_with(kSeparator);
    size_t start = 0;
    while (true) {
        size_t sep = text.find(kSeparator, searchFrom);
        if (sep == std::string::npos) break;
        if (sep > start) out.emplace_back(text, start, sep - start);
        start = sep + kSeparator.size();
        searchFrom = start;
    }
    if (cut) {
        if (text.size() - start > maxTail_) {
            reset();
            return false;
        }
        if (start == 0) {
            tail_ = std::move(text);
        } else {
            tail_.assign(text, start);
        }
    } else if (start < text.size()) {
        out.emplace_back(text, start);
    }
    return true;
}

void ReplyFramer::reset() {
    tail_.clear();
    decoder_.reset();
}

}  // namespace vh
