#include "platform/classic/DropShadowFilter.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace vh {

namespace {

// One box-blur pass over a plane of alpha values, along rows or columns:
// each value becomes the mean of the 2r + 1 around it, plus `frac` of the
// next one out on either side (nothing past the plane's edges). The sums
// slide along the line, so a wide blur costs what a narrow one does; they
// are kept in double, which leaves no drift a byte would show. Columns are
// summed a whole row at a time, so the plane is read in the order it lies.
void boxBlur(std::vector<float>& a, int w, int h, float radius, bool horizontal) {
    const int r = static_cast<int>(std::floor(radius));
    const float frac = radius - r;
    if (r <= 0 && frac <= 0) return;
    const double norm = 1.0 / (2 * radius + 1);
    if (horizontal) {
        // Each line copied between r + 2 zeros on either side, so the sums
        // read past its ends without a check for each value.
        const int pad = r + 2;
        std::vector<float> padded(static_cast<size_t>(w + 2 * pad), 0.f);
        for (int l = 0; l < h; ++l) {
            float* line = a.data() + static_cast<size_t>(l) * w;
            std::copy(line, line + w, padded.begin() + pad);
            const float* at = padded.data() + pad;
            double sum = 0;
            for (int k = -r; k <= r; ++k) sum += at[k];
            for (int i = 0; i < w; ++i) {
                line[i] = static_cast<float>((sum + frac * (at[i - r - 1] + at[i + r + 1])) * norm);
                sum += at[i + r + 1] - at[i - r];
            }
        }
        return;
    }
    // A row of the plane, or none past its edges.
    const auto row = [&](int y) -> const float* {
        return y < 0 || y >= h ? nullptr : a.data() + static_cast<size_t>(y) * w;
    };
    std::vector<double> sums(static_cast<size_t>(w), 0.0);
    for (int k = -r; k <= r; ++k) {
        if (const float* in = row(k))
            for (int x = 0; x < w; ++x) sums[x] += in[x];
    }
    std::vector<float> out(a.size());
    for (int y = 0; y < h; ++y) {
        float* o = out.data() + static_cast<size_t>(y) * w;
        const float* before = row(y - r - 1);
        const float* after = row(y + r + 1);
        for (int x = 0; x < w; ++x) {
            const float edges = (before ? before[x] : 0.f) + (after ? after[x] : 0.f);
            o[x] = static_cast<float>((sums[x] + frac * edges) * norm);
        }
        const float* leaving = row(y - r);
        if (after)
            for (int x = 0; x < w; ++x) sums[x] += after[x];
        if (leaving)
            for (int x = 0; x < w; ++x) sums[x] -= leaving[x];
    }
    a.swap(out);
}

}  // namespace

BitmapData makeDropShadow(const BitmapData& layer, const DropShadowFilter& f) {
    const int w = layer.width(), h = layer.height();
    BitmapData out(w, h);
    if (layer.empty()) return out;
    std::vector<float> a(static_cast<size_t>(w) * h);
    // Row by row through row pointers: a pixel asked for by place is a call
    // for each (a written one checks whether its buffer is its own).
    for (int y = 0; y < h; ++y) {
        const uint8_t* in = layer.pixel(0, y);
        float* line = a.data() + static_cast<size_t>(y) * w;
        for (int x = 0; x < w; ++x) line[x] = in[x * 4 + 3] / 255.f;
    }
    // A blur amount is the full width of the box, so each side takes half.
    const int passes = std::clamp(f.quality, 1, 3);
    const float rx = std::clamp(f.blurX, 0.f, 64.f) / 2, ry = std::clamp(f.blurY, 0.f, 64.f) / 2;
    for (int p = 0; p < passes; ++p) {
        boxBlur(a, w, h, rx, true);
        boxBlur(a, w, h, ry, false);
    }
    const float rad = f.angle * std::numbers::pi_v<float> / 180.f;
    const int dx = static_cast<int>(std::lround(std::cos(rad) * f.distance));
    const int dy = static_cast<int>(std::lround(std::sin(rad) * f.distance));
    const float strength = std::clamp(f.strength, 0.f, 255.f);
    const float alpha = std::clamp(f.alpha, 0.f, 1.f);
    const float cr = ((f.color >> 16) & 0xFF) / 255.f, cg = ((f.color >> 8) & 0xFF) / 255.f,
                cb = (f.color & 0xFF) / 255.f;
    const bool black = (f.color & 0xFFFFFF) == 0;
    for (int y = 0; y < h; ++y) {
        const int sy = y - dy;
        if (sy < 0 || sy >= h) continue;
        uint8_t* row = out.pixel(0, y);
        const float* from = a.data() + static_cast<size_t>(sy) * w;
        for (int x = std::max(0, dx); x < std::min(w, w + dx); ++x) {
            const float v = std::min(1.f, from[x - dx] * strength) * alpha;
            if (v <= 0) continue;
            uint8_t* p = row + static_cast<size_t>(x) * 4;
            p[3] = static_cast<uint8_t>(v * 255 + 0.5f);
            // A black shadow, as most are, leaves its colour bytes at 0.
            if (black) continue;
            p[0] = static_cast<uint8_t>(cr * v * 255 + 0.5f);
            p[1] = static_cast<uint8_t>(cg * v * 255 + 0.5f);
            p[2] = static_cast<uint8_t>(cb * v * 255 + 0.5f);
        }
    }
    return out;
}

}  // namespace vh
