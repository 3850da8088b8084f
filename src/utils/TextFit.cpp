#include "utils/TextFit.h"

#include <vector>

namespace vh {

namespace {

constexpr std::string_view kEllipsis = "\xE2\x80\xA6";

bool continuesCharacter(unsigned char byte) {
    return (byte & 0xC0) == 0x80;
}

}  // namespace

std::string cutToFit(std::string_view text, const std::function<bool(std::string_view)>& fits) {
    if (fits(text)) return std::string(text);
    // The places a cut may fall, after each whole character.
    std::vector<size_t> cuts;
    for (size_t i = 1; i < text.size(); ++i) {
        if (!continuesCharacter(static_cast<unsigned char>(text[i]))) cuts.push_back(i);
    }
    // The widest start that still fits: a longer start is never narrower.
    std::string best(kEllipsis);
    size_t low = 0;
    size_t high = cuts.size();
    while (low < high) {
        const size_t mid = (low + high) / 2;
        std::string candidate(text.substr(0, cuts[mid]));
        // A cut after a blank would show the blank before the ellipsis.
        while (!candidate.empty() && candidate.back() == ' ') candidate.pop_back();
        candidate += kEllipsis;
        if (fits(candidate)) {
            best = std::move(candidate);
            low = mid + 1;
        } else {
            high = mid;
        }
    }
    return best;
}

}  // namespace vh
