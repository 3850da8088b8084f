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

float largestFittingSize(float top, float step, float least,
                         const std::function<bool(float)>& fits) {
    // The steps as the sizes a step at a time would reach them.
    std::vector<float> sizes{top};
    while (sizes.back() - step >= least) sizes.push_back(sizes.back() - step);
    if (sizes.size() == 1) return top;
    size_t low = 1, high = sizes.size() - 1;
    while (low < high) {
        const size_t mid = (low + high) / 2;
        if (fits(sizes[mid])) {
            high = mid;
        } else {
            low = mid + 1;
        }
    }
    return sizes[low];
}

}  // namespace vh
