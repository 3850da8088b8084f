#include "screens/social/NewsText.h"

#include <algorithm>

namespace vh {

namespace {

// The first probe's length; each miss doubles it.
constexpr size_t kFirstProbe = 1024;

// `n` moved back to the start of the character it falls in.
size_t characterStart(const std::string& text, size_t n) {
    while (n > 0 && n < text.size() && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80) --n;
    return n;
}

bool fits(KitLabel& probe, const std::string& text, size_t n, float height) {
    probe.setText(text.substr(0, n));
    return probe.textHeight() <= height;
}

}  // namespace

std::string fittingStart(KitLabel& probe, const std::string& text, float height) {
    // Grows until a start no longer fits: the cut lies between the last two.
    size_t fitting = 0;
    size_t over = 0;
    for (size_t n = std::min(text.size(), kFirstProbe);; n = std::min(text.size(), n * 2)) {
        n = characterStart(text, n);
        if (!fits(probe, text, n, height)) {
            over = n;
            break;
        }
        fitting = n;
        if (n == text.size()) return text;
    }
    while (over - fitting > 1) {
        const size_t mid = characterStart(text, fitting + (over - fitting) / 2);
        if (mid <= fitting) break;
        if (fits(probe, text, mid, height)) {
            fitting = mid;
        } else {
            over = mid;
        }
    }
    return text.substr(0, fitting);
}

}  // namespace vh
