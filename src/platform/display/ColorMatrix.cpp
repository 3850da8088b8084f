/*
 * Builds colour matrices from saturation and brightness steps. Each step makes its own matrix and
 * multiplies it in front of the current one, so later steps work on the result of earlier ones.
 */
#include "platform/display/ColorMatrix.h"

#include <algorithm>

namespace vh {

namespace {
constexpr std::array<float, 20> kIdentity = {1, 0, 0, 0, 0, 0, 1, 0, 0, 0,
                                             0, 0, 1, 0, 0, 0, 0, 0, 1, 0};
// Luminance weights for saturation changes.
constexpr float kLumR = 0.299f, kLumG = 0.587f, kLumB = 0.114f;
}  // namespace

ColorMatrix::ColorMatrix() : m_(kIdentity) {}

void ColorMatrix::concat(const std::array<float, 20>& o) {
    // Treat both as 5x5 with an implicit last row (0 0 0 0 1); this = m_ * o.
    std::array<float, 20> r{};
    for (int row = 0; row < 4; ++row) {
        for (int col = 0; col < 5; ++col) {
            float v = 0;
            for (int k = 0; k < 4; ++k) v += m_[row * 5 + k] * o[k * 5 + col];
            // The implicit last row of o contributes only here; without it the outer matrix's own
            // offset, such as an added brightness, would be lost.
            if (col == 4) v += m_[row * 5 + 4];
            r[row * 5 + col] = v;
        }
    }
    m_ = r;
}

ColorMatrix& ColorMatrix::adjustSaturation(float s) {
    s = std::clamp(s, -1.0f, 1.0f) + 1.0f;
    // An argument of -1 gives s = 0 and colour rows of bare luminance weights, so grey; 1 gives s
    // = 2 and a red row of 1.701, -0.587, -0.114. Each colour row sums to 1, so greys stay as they
    // are.
    float inv = 1.0f - s;
    float ir = inv * kLumR, ig = inv * kLumG, ib = inv * kLumB;
    std::array<float, 20> sat = {ir + s, ig, ib,     0, 0, ir, ig + s, ib, 0, 0,
                                 ir,     ig, ib + s, 0, 0, 0,  0,      0,  1, 0};
    // Applied after what the matrix did so far.
    ColorMatrix tmp;
    tmp.m_ = sat;
    *this = tmp.after(*this);
    return *this;
}

ColorMatrix& ColorMatrix::adjustBrightness(float b) {
    b = std::clamp(b, -1.0f, 1.0f);
    std::array<float, 20> br = {1, 0, 0, 0, b, 0, 1, 0, 0, b, 0, 0, 1, 0, b, 0, 0, 0, 1, 0};
    ColorMatrix tmp;
    tmp.m_ = br;
    *this = tmp.after(*this);
    return *this;
}

ColorMatrix ColorMatrix::after(const ColorMatrix& inner) const {
    ColorMatrix r = *this;
    r.concat(inner.m_);
    return r;
}

bool ColorMatrix::isIdentity() const {
    return m_ == kIdentity;
}

}  // namespace vh
