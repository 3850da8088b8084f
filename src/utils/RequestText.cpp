#include "utils/RequestText.h"

namespace vh {

std::string withoutRequestSeparators(std::string_view typed) {
    std::string out;
    out.reserve(typed.size());
    for (char c : typed) {
        if (c != '&' && c != '=' && c != '"' && c != '\n' && c != '\r') out.push_back(c);
    }
    return out;
}

}  // namespace vh
