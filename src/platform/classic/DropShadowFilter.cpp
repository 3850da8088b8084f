#include "platform/classic/DropShadowFilter.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace vh {

namespace {

// One box-blur pass over a plane of alpha values, along rows or columns.
void boxBlur(std::vector<float>& a, int w, int h, float radius, bool horizontal) {
    const int r = static_cast<int>(std::floor(radius));
    const float frac = radius - r;
    if (r <= 0 && frac <= 0) return;
    const int n = horizontal ? w : h, lines = horizontal ? h : w;
    std::vector<float> line(n), out(n);
    const float norm = 1.f / (2 * radius + 1);
    for (int l = 0; l < lines; ++l) {
        for (int i = 0; i < n; ++i) line[i] = horizontal ? a[l * w + i] : a[i * w + l];
        auto at = [&](int i) { return i < 0 || i >= n ? 0.f : line[i]; };
        for (int i = 0; i < n; ++i) {
            float sum = 0;
            for (int k = -r; k <= r; ++k) sum += at(i + k);
            sum += frac * (at(i - r - 1) + at(i + r + 1));
            out[i] = sum * norm;
        }
        for (int i = 0; i < n; ++i) (horizontal ? a[l * w + i] : a[i * w + l]) = out[i];
    }
}

}  // namespace

BitmapData makeDropShadow(const BitmapData& layer, const DropShadowFilter& f) {
    const int w = layer.width(), h = layer.height();
    BitmapData out(w, h);
    if (layer.empty()) return out;
    std::vector<float> a(static_cast<size_t>(w) * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            a[static_cast<size_t>(y) * w + x] = layer.pixel(x, y)[3] / 255.f;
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
    for (int y = 0; y < h; ++y) {
        const int sy = y - dy;
        if (sy < 0 || sy >= h) continue;
        for (int x = 0; x < w; ++x) {
            const int sx = x - dx;
            if (sx < 0 || sx >= w) continue;
            const float v = std::min(1.f, a[static_cast<size_t>(sy) * w + sx] * strength) * alpha;
            if (v <= 0) continue;
            uint8_t* p = out.pixel(x, y);
            p[0] = static_cast<uint8_t>(cr * v * 255 + 0.5f);
            p[1] = static_cast<uint8_t>(cg * v * 255 + 0.5f);
            p[2] = static_cast<uint8_t>(cb * v * 255 + 0.5f);
            p[3] = static_cast<uint8_t>(v * 255 + 0.5f);
        }
    }
    return out;
}

}  // namespace vh
