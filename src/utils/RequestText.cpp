#include "utils/RequestText.h"

#include <algorithm>
#include <array>

namespace vh {

std::string withoutRequestSeparators(std::string_view typed) {
    std::string out;
    out.reserve(typed.size());
    for (char c : typed) {
        if (c != '&' && c != '=' && c != '"' && c != '\n' && c != '\r') out.push_back(c);
    }
    return out;
}

namespace {

// The bytes of a plain token, looked up rather than tested by ranges: a
// reply of thousands of rows checks a few tokens on each.
constexpr std::array<bool, 256> kPlainBytes = [] {
    std::array<bool, 256> plain{};
    for (int c = 0; c < 256; ++c) {
        plain[static_cast<size_t>(c)] = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                                        (c >= '0' && c <= '9') || c == '-' || c == '_';
    }
    return plain;
}();

}  // namespace

bool isPlainToken(std::string_view value) {
    // Without a branch a byte: tokens are short and nearly always plain.
    bool plain = !value.empty();
    for (const char c : value) plain &= kPlainBytes[static_cast<unsigned char>(c)];
    return plain;
}

}  // namespace vh
