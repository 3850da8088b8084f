#include "utils/RequestText.h"

#include <algorithm>

namespace vh {

std::string withoutRequestSeparators(std::string_view typed) {
    std::string out;
    out.reserve(typed.size());
    for (char c : typed) {
        if (c != '&' && c != '=' && c != '"' && c != '\n' && c != '\r') out.push_back(c);
    }
    return out;
}

bool isPlainToken(std::string_view value) {
    return !value.empty() && std::all_of(value.begin(), value.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
               c == '-' || c == '_';
    });
}

}  // namespace vh
