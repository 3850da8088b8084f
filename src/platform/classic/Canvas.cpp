#include "platform/classic/Canvas.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstring>

namespace vh {

namespace {

struct Rgba {
    float r = 0, g = 0, b = 0, a = 0;
};

Rgba unpacked(const uint8_t* p) {
    return {p[0] / 255.f, p[1] / 255.f, p[2] / 255.f, p[3] / 255.f};
}

Rgba texel(const BitmapData& src, int x, int y) {
    x = std::clamp(x, 0, src.width() - 1);
    y = std::clamp(y, 0, src.height() - 1);
    return unpacked(src.pixel(x, y));
}

Rgba sample(const BitmapData& src, float sx, float sy, bool smoothing) {
    if (!smoothing)
        return texel(src, static_cast<int>(std::floor(sx)), static_cast<int>(std::floor(sy)));
    const float fx = sx - 0.5f, fy = sy - 0.5f;
    const int x0 = static_cast<int>(std::floor(fx)), y0 = static_cast<int>(std::floor(fy));
    const float wx = fx - x0, wy = fy - y0;
    Rgba a, b, c, d;
    if (x0 >= 0 && y0 >= 0 && x0 + 1 < src.width() && y0 + 1 < src.height()) {
        // Away from the edges the four neighbours lie side by side in two
        // rows: read there, not clamped one by one (a stretched picture, a
        // dimmer over the whole stage, reads four for every pixel it covers).
        const uint8_t* top = src.pixel(x0, y0);
        const uint8_t* below = src.pixel(x0, y0 + 1);
        a = unpacked(top), b = unpacked(top + 4), c = unpacked(below), d = unpacked(below + 4);
    } else {
        a = texel(src, x0, y0), b = texel(src, x0 + 1, y0), c = texel(src, x0, y0 + 1),
        d = texel(src, x0 + 1, y0 + 1);
    }
    auto mix = [&](float pa, float pb, float pc, float pd) {
        return (pa * (1 - wx) + pb * wx) * (1 - wy) + (pc * (1 - wx) + pd * wx) * wy;
    };
    return {mix(a.r, b.r, c.r, d.r), mix(a.g, b.g, c.g, d.g), mix(a.b, b.b, c.b, d.b),
            mix(a.a, b.a, c.a, d.a)};
}

// A 0xRRGGBB colour at an opacity, premultiplied.
Rgba premultiplied(uint32_t rgb, float a) {
    return {((rgb >> 16) & 0xFF) / 255.f * a, ((rgb >> 8) & 0xFF) / 255.f * a,
            (rgb & 0xFF) / 255.f * a, a};
}

// Applies a colour matrix to a premultiplied colour.
Rgba applyMatrix(const ColorMatrix& m, Rgba c) {
    if (c.a <= 0) return c;
    const float in[4] = {c.r / c.a, c.g / c.a, c.b / c.a, c.a};
    float out[4];
    for (int row = 0; row < 4; ++row) {
        float v = m.at(row, 4);
        for (int k = 0; k < 4; ++k) v += m.at(row, k) * in[k];
        out[row] = std::clamp(v, 0.f, 1.f);
    }
    return {out[0] * out[3], out[1] * out[3], out[2] * out[3], out[3]};
}

// A pixel's four bytes as one word, and byte k of it as it lies in memory.
uint32_t loadPixel(const uint8_t* p) {
    uint32_t word;
    std::memcpy(&word, p, 4);
    return word;
}
void storeWord(uint8_t* p, uint32_t word) {
    std::memcpy(p, &word, 4);
}
uint8_t byteOf(uint32_t word, int k) {
    const int shift = std::endian::native == std::endian::little ? 8 * k : 8 * (3 - k);
    return static_cast<uint8_t>(word >> shift);
}
uint32_t wordOf(uint8_t b, int k) {
    return static_cast<uint32_t>(b)
           << (std::endian::native == std::endian::little ? 8 * k : 8 * (3 - k));
}
void storePixel(uint8_t* p, uint8_t b0, uint8_t b1, uint8_t b2, uint8_t b3) {
    storeWord(p, wordOf(b0, 0) | wordOf(b1, 1) | wordOf(b2, 2) | wordOf(b3, 3));
}

// A pixel's word works as two halves of two bytes each (bytes 0 and 2, and
// bytes 1 and 3, each in 16 bits of room), so one multiply does two
// channels; no lane reaches the next. Inlined for the reason blendInto is.
constexpr uint32_t kLanes = 0x00FF00FF;
// x * y / 255 in both lanes, rounded, without a division: with t = x y +
// 128, (t + t / 256) / 256.
[[gnu::always_inline]] inline uint32_t scaleLanes(uint32_t lanes, uint32_t y) {
    const uint32_t t = lanes * y + 0x00800080;
    return ((t + ((t >> 8) & kLanes)) >> 8) & kLanes;
}
// Both lanes held at 255 (each is below 512).
[[gnu::always_inline]] inline uint32_t heldLanes(uint32_t lanes) {
    const uint32_t high = lanes & 0x01000100;
    return (lanes | (high - (high >> 8))) & kLanes;
}
// Every byte of a word times y / 255, rounded as above.
[[gnu::always_inline]] inline uint32_t scaleBytes(uint32_t word, uint32_t y) {
    return scaleLanes(word & kLanes, y) | scaleLanes((word >> 8) & kLanes, y) << 8;
}
// A premultiplied colour over a pixel keeping `keep` 255ths of it, each
// byte held at 255.
[[gnu::always_inline]] inline uint32_t overBytes(uint32_t colour, uint32_t pixel, uint32_t keep) {
    return heldLanes(scaleLanes(pixel & kLanes, keep) + (colour & kLanes)) |
           heldLanes(scaleLanes((pixel >> 8) & kLanes, keep) + ((colour >> 8) & kLanes)) << 8;
}

// A premultiplied colour in bytes, blended with integer arithmetic: the
// common case of solid fills, where float blending per pixel was the cost.
struct Solid {
    uint8_t c[4];
    uint8_t keep;  // 255 - alpha, or 255 for additive
    bool add;

    static Solid of(float r, float g, float b, float a, BlendMode mode) {
        auto byte = [](float v) {
            return static_cast<uint8_t>(std::clamp(v * 255.f + 0.5f, 0.f, 255.f));
        };
        Solid s{{byte(r), byte(g), byte(b), byte(a)}, 0, mode == BlendMode::Add};
        s.keep = s.add ? 255 : static_cast<uint8_t>(255 - s.c[3]);
        return s;
    }
    void blend(uint8_t* d) const {
        storeWord(d, keep == 0 ? word() : overBytes(word(), loadPixel(d), keep));
    }
    // A run of n pixels, as the inside of a rectangle is.
    void blendRun(uint8_t* d, int n) const {
        if (keep == 0) {
            const uint32_t w = word();
            for (int i = 0; i < n; ++i, d += 4) storeWord(d, w);
            return;
        }
        for (int i = 0; i < n; ++i, d += 4) blend(d);
    }
    uint32_t word() const {
        uint32_t w;
        std::memcpy(&w, c, 4);
        return w;
    }
};

uint8_t blendByte(uint8_t d, float src, float keep) {
    const float v = src * 255.f + d * keep + 0.5f;
    return static_cast<uint8_t>(v >= 255.f ? 255.f : (v <= 0.f ? 0.f : v));
}

// blendPixel's work, inlined where pictures are drawn pixel by pixel (in
// the sanitized build a call per pixel is not inlined by itself).
[[gnu::always_inline]] inline void blendInto(uint8_t* dst, float r, float g, float b, float a,
                                             BlendMode mode) {
    if (a <= 0 && mode != BlendMode::Add) return;
    const float keep = mode == BlendMode::Add ? 1.f : 1.f - a;
    // The pixel read and written once each: the sanitized build checks
    // every access, four a pixel when done byte by byte.
    const uint32_t d = loadPixel(dst);
    storePixel(dst, blendByte(byteOf(d, 0), r, keep), blendByte(byteOf(d, 1), g, keep),
               blendByte(byteOf(d, 2), b, keep), blendByte(byteOf(d, 3), a, keep));
}

// Four channels of 16 bits each (bytes in 256ths, 0..65280) as two words
// of 32-bit lanes, the channels of bytes 0 and 2 and of bytes 1 and 3.
constexpr uint64_t kWideLanes = 0x0000FFFF0000FFFF;
// Two rows' lanes mixed by 256ths, back to bytes in the lanes' low bits.
[[gnu::always_inline]] inline uint64_t mixedLanes(uint64_t top, uint64_t below, uint32_t keepY,
                                                  uint32_t wy) {
    return ((top * keepY + below * wy + 0x0000800000008000) >> 16) & 0x000000FF000000FF;
}
// A pixel's word from the two halves, a byte in the low bits of each lane.
[[gnu::always_inline]] inline uint32_t wordOfLanes(uint64_t even, uint64_t odd) {
    const auto byte = [](uint64_t lanes, int shift) {
        return static_cast<uint8_t>(lanes >> shift);
    };
    return wordOf(byte(even, 0), 0) | wordOf(byte(odd, 0), 1) | wordOf(byte(even, 32), 2) |
           wordOf(byte(odd, 32), 3);
}

// A premultiplied sample (a pixel's word), faded to `alpha` (0..255) and
// blended over the pixel: an opaque one is stored as it is, as a
// backdrop's pixels are.
[[gnu::always_inline]] inline void blendWord(uint8_t* p, uint32_t alpha, uint32_t c) {
    if (alpha < 255) c = scaleBytes(c, alpha);
    const uint32_t a = byteOf(c, 3);
    if (a == 0) return;
    storeWord(p, a == 255 ? c : overBytes(c, loadPixel(p), 255 - a));
}

// A picture's premultiplied sample tinted, faded, coloured and blended in.
[[gnu::always_inline]] inline void shade(uint8_t* p, Rgba c, const Rgba& tc, float a,
                                         const ColorMatrix* cm, BlendMode mode) {
    c = {c.r * tc.r * a, c.g * tc.g * a, c.b * tc.b * a, c.a * a};
    if (cm) c = applyMatrix(*cm, c);
    blendInto(p, c.r, c.g, c.b, c.a, mode);
}

}  // namespace

void blendPixel(uint8_t* dst, float r, float g, float b, float a, BlendMode mode) {
    blendInto(dst, r, g, b, a, mode);
}

Canvas::Canvas(BitmapData& target) : base_(target) {}

Canvas::Box Canvas::clipBox() const {
    Box b{0, 0, base_.width(), base_.height()};
    if (layers_.empty()) {
        b = {std::max(b.x0, limit_.x0), std::max(b.y0, limit_.y0), std::min(b.x1, limit_.x1),
             std::min(b.y1, limit_.y1)};
    } else {
        const CanvasLayer& l = layers_.back();
        b = {std::max(0, l.x), std::max(0, l.y), std::min(b.x1, l.x + l.pixels.width()),
             std::min(b.y1, l.y + l.pixels.height())};
    }
    for (const Box& c : clips_) {
        b.x0 = std::max(b.x0, c.x0), b.y0 = std::max(b.y0, c.y0);
        b.x1 = std::min(b.x1, c.x1), b.y1 = std::min(b.y1, c.y1);
    }
    return b;
}

void Canvas::pushClip(const Rect& r) {
    clips_.push_back({static_cast<int>(std::floor(r.x + 0.5f)),
                      static_cast<int>(std::floor(r.y + 0.5f)),
                      static_cast<int>(std::floor(r.right() + 0.5f)),
                      static_cast<int>(std::floor(r.bottom() + 0.5f))});
}

void Canvas::popClip() {
    if (!clips_.empty()) clips_.pop_back();
}

std::optional<Canvas::Sweep> Canvas::sweep(const std::array<Point, 4>& c) const {
    const float ex = c[1].x - c[0].x, ey = c[1].y - c[0].y;  // along s
    const float fx = c[3].x - c[0].x, fy = c[3].y - c[0].y;  // along t
    const float det = ex * fy - ey * fx;
    if (!(std::fabs(det) > 1e-12f)) return std::nullopt;
    Sweep w;
    // d(s,t)/d(x,y): the inverse of the edge matrix.
    w.dsdx = fy / det, w.dsdy = -fx / det, w.dtdx = -ey / det, w.dtdy = ex / det;
    float minX = c[0].x, maxX = c[0].x, minY = c[0].y, maxY = c[0].y;
    for (const Point& p : c) {
        minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
    }
    if (!std::isfinite(minX + maxX + minY + maxY)) return std::nullopt;
    const Box clip = clipBox();
    w.x0 = std::max(clip.x0, static_cast<int>(std::floor(minX)));
    w.y0 = std::max(clip.y0, static_cast<int>(std::floor(minY)));
    w.x1 = std::min(clip.x1, static_cast<int>(std::ceil(maxX)));
    w.y1 = std::min(clip.y1, static_cast<int>(std::ceil(maxY)));
    w.origin = c[0];
    return w;
}

template <class Fn>
void Canvas::rasterize(const std::array<Point, 4>& c, Fn&& fn) {
    const std::optional<Sweep> w = sweep(c);
    if (!w) return;
    for (int y = w->y0; y < w->y1; ++y) {
        // s and t move by a constant step along a row.
        float s = w->sAt(y), t = w->tAt(y);
        if (w->x0 >= w->x1) continue;
        uint8_t* p = at(w->x0, y);
        for (int x = w->x0; x < w->x1; ++x, s += w->dsdx, t += w->dtdx, p += 4) {
            if (s < 0 || s >= 1 || t < 0 || t >= 1) continue;
            fn(p, s, t, w->dsdx, w->dsdy, w->dtdx, w->dtdy);
        }
    }
}

void Canvas::drawQuad(const DrawQuad& q) {
    const float a = std::clamp(q.alpha, 0.f, 1.f);
    Rgba col = premultiplied(q.color, a);
    if (q.colorMatrix) col = applyMatrix(*q.colorMatrix, col);
    const Solid solid = Solid::of(col.r, col.g, col.b, col.a, q.blend);
    if (solid.c[3] == 0 && !solid.add) return;
    rasterize(q.corners,
              [&](uint8_t* p, float, float, float, float, float, float) { solid.blend(p); });
}

void Canvas::drawBitmap(const BitmapData& src, const Rect& local, const RenderState& state,
                        bool smoothing, uint32_t tint) {
    if (src.empty() || local.empty()) return;
    DrawQuad geom = Painter::quadFor(local, state);
    const float a = std::clamp(state.alpha, 0.f, 1.f);
    const Rgba tc = premultiplied(tint, 1);
    const ColorMatrix* cm = state.colorMatrix ? &*state.colorMatrix : nullptr;
    const float w = static_cast<float>(src.width()), h = static_cast<float>(src.height());
    // Drawn at its own size on whole pixels (text rendered at the scale it is
    // shown): blend the bytes straight across.
    const auto& k4 = geom.corners;
    const bool aligned =
        std::fabs(k4[0].y - k4[1].y) < 1e-3f && std::fabs(k4[0].x - k4[3].x) < 1e-3f &&
        std::fabs((k4[1].x - k4[0].x) - w) < 1e-2f && std::fabs((k4[3].y - k4[0].y) - h) < 1e-2f &&
        std::fabs(k4[0].x - std::round(k4[0].x)) < 1e-3f &&
        std::fabs(k4[0].y - std::round(k4[0].y)) < 1e-3f;
    if (aligned && !cm && tint == 0xFFFFFF && state.blend != BlendMode::Add) {
        const int ox = static_cast<int>(std::lround(k4[0].x));
        const int oy = static_cast<int>(std::lround(k4[0].y));
        const Box clip = clipBox();
        const int ka = static_cast<int>(std::lround(a * 255));
        for (int y = std::max(clip.y0, oy); y < std::min(clip.y1, oy + src.height()); ++y) {
            const int x0 = std::max(clip.x0, ox), x1 = std::min(clip.x1, ox + src.width());
            if (x0 >= x1) continue;
            const uint8_t* sp = src.pixel(x0 - ox, y - oy);
            uint8_t* dp = at(x0, y);
            for (int x = x0; x < x1; ++x, sp += 4, dp += 4) {
                if (sp[3] == 0) continue;
                // Opaque over anything at full alpha is the source itself
                // (what the blend below gives, without its arithmetic): a
                // run of such pixels is copied at once, as a backdrop is.
                if (sp[3] == 255 && ka == 255) {
                    int run = 1;
                    while (x + run < x1 && sp[run * 4 + 3] == 255) ++run;
                    std::memcpy(dp, sp, static_cast<size_t>(run) * 4);
                    x += run - 1, sp += (run - 1) * 4, dp += (run - 1) * 4;
                    continue;
                }
                // Scaled and blended here rather than through blendWord: its
                // checks of the alpha cost the text's many edge pixels.
                const uint32_t c = ka == 255 ? loadPixel(sp)
                                             : scaleBytes(loadPixel(sp), static_cast<uint32_t>(ka));
                storeWord(dp, overBytes(c, loadPixel(dp), 255 - byteOf(c, 3)));
            }
        }
        return;
    }
    if (drawAlongAxes(src, geom.corners, state, smoothing, tint)) return;
    rasterize(geom.corners, [&](uint8_t* p, float s, float t, float, float, float, float) {
        shade(p, sample(src, s * w, t * h, smoothing), tc, a, cm, state.blend);
    });
}

Canvas::MixedRow& Canvas::mixedSlot(int row, int keep, bool& fresh) {
    for (MixedRow& r : mixed_)
        if (r.row == row) return r;
    MixedRow& r = mixed_[0].row == keep ? mixed_[1] : mixed_[0];
    r.row = row;
    fresh = true;
    return r;
}

bool Canvas::drawAlongAxes(const BitmapData& src, const std::array<Point, 4>& corners,
                           const RenderState& state, bool smoothing, uint32_t tint) {
    const std::optional<Sweep> sw = sweep(corners);
    if (!sw) return true;
    // Only then is s the same in every row and t in every column (a zero
    // step of either sign leaves them as they are).
    if (sw->dsdy != 0 || sw->dtdx != 0) return false;
    if (sw->x0 >= sw->x1 || sw->y0 >= sw->y1) return true;
    const float a = std::clamp(state.alpha, 0.f, 1.f);
    const Rgba tc = premultiplied(tint, 1);
    const ColorMatrix* cm = state.colorMatrix ? &*state.colorMatrix : nullptr;
    const int srcW = src.width(), srcH = src.height();
    const float w = static_cast<float>(srcW), h = static_cast<float>(srcH);

    // The columns inside the picture, as sample() finds their texels and
    // weights for s; s moves by a constant step, so they are consecutive.
    columns_.clear();
    int first = sw->x1;
    float s = sw->sAt(sw->y0);
    for (int x = sw->x0; x < sw->x1; ++x, s += sw->dsdx) {
        if (s < 0 || s >= 1) {
            if (!columns_.empty()) break;
            continue;
        }
        if (columns_.empty()) first = x;
        Column col{0, 0, 1, 0, 0};
        if (smoothing) {
            const float fx = s * w - 0.5f;
            const int x0 = static_cast<int>(std::floor(fx));
            const float wx = fx - x0;
            col.a = static_cast<size_t>(std::clamp(x0, 0, srcW - 1)) * 4;
            col.b = static_cast<size_t>(std::clamp(x0 + 1, 0, srcW - 1)) * 4;
            col.wa = 1 - wx, col.wb = wx;
            col.wb256 = static_cast<uint32_t>(std::lround(wx * 256));
        } else {
            col.a =
                static_cast<size_t>(std::clamp(static_cast<int>(std::floor(s * w)), 0, srcW - 1)) *
                4;
        }
        columns_.push_back(col);
    }
    if (columns_.empty()) return true;
    if (!cm && tint == 0xFFFFFF && state.blend != BlendMode::Add) {
        blendAlongAxes(src, *sw, first, smoothing, static_cast<int>(std::lround(a * 255)));
        return true;
    }
    const size_t n = columns_.size();
    for (MixedRow& r : mixed_) {
        r.row = -1;
        r.values.resize(n);
    }
    // A source row mixed across for every column (the texel itself without
    // smoothing), kept while the next rows of the canvas read it too; the
    // slot of `keep` stays.
    const uint8_t* pixels = src.pixel(0, 0);
    const size_t stride = static_cast<size_t>(srcW) * 4;
    auto mixedRow = [&](int row, int keep) -> const Mix* {
        bool fresh = false;
        MixedRow& r = mixedSlot(row, keep, fresh);
        if (!fresh) return r.values.data();
        const uint8_t* line = pixels + static_cast<size_t>(row) * stride;
        Mix* out = r.values.data();
        for (const Column& col : columns_) {
            // Each texel read once, as four bytes at a time.
            const uint32_t ta = loadPixel(line + col.a), tb = loadPixel(line + col.b);
            float c[4];
            for (int k = 0; k < 4; ++k) {
                const float fa = byteOf(ta, k) / 255.f;
                c[k] = smoothing ? fa * col.wa + byteOf(tb, k) / 255.f * col.wb : fa;
            }
            *out++ = {c[0], c[1], c[2], c[3]};
        }
        return r.values.data();
    };

    for (int y = sw->y0; y < sw->y1; ++y) {
        const float t = sw->tAt(y);
        if (t < 0 || t >= 1) continue;
        uint8_t* p = at(first, y);
        if (!smoothing) {
            const int row = std::clamp(static_cast<int>(std::floor(t * h)), 0, srcH - 1);
            const Mix* v = mixedRow(row, -1);
            for (size_t i = 0; i < n; ++i, p += 4) {
                const Mix m = v[i];
                shade(p, {m.r, m.g, m.b, m.a}, tc, a, cm, state.blend);
            }
            continue;
        }
        const float fy = t * h - 0.5f;
        const int y0 = static_cast<int>(std::floor(fy));
        const float wy = fy - y0, keepY = 1 - wy;
        const int topRow = std::clamp(y0, 0, srcH - 1);
        const Mix* top = mixedRow(topRow, -1);
        const Mix* below = mixedRow(std::clamp(y0 + 1, 0, srcH - 1), topRow);
        for (size_t i = 0; i < n; ++i, p += 4) {
            const Mix u = top[i], d = below[i];
            shade(p,
                  {u.r * keepY + d.r * wy, u.g * keepY + d.g * wy, u.b * keepY + d.b * wy,
                   u.a * keepY + d.a * wy},
                  tc, a, cm, state.blend);
        }
    }
    return true;
}

void Canvas::blendAlongAxes(const BitmapData& src, const Sweep& sw, int first, bool smoothing,
                            int alpha) {
    if (alpha <= 0) return;
    const int srcH = src.height();
    const float h = static_cast<float>(srcH);
    const size_t n = columns_.size();
    for (MixedRow& r : mixed_) {
        r.row = -1;
        r.words.resize(n);
    }
    const uint8_t* pixels = src.pixel(0, 0);
    const size_t stride = static_cast<size_t>(src.width()) * 4;
    // As the float path's rows: each source row mixed across the columns
    // once, kept while the canvas's next rows read it.
    auto mixedRow = [&](int row, int keep) -> const uint64_t* {
        bool fresh = false;
        MixedRow& r = mixedSlot(row, keep, fresh);
        if (!fresh) return r.words.data();
        const uint8_t* line = pixels + static_cast<size_t>(row) * stride;
        uint64_t* out = r.words.data();
        for (const Column& col : columns_) {
            const uint32_t ta = loadPixel(line + col.a), tb = loadPixel(line + col.b);
            // An unsmoothed column's neighbour weighs nothing.
            const uint32_t wb = col.wb256, wa = 256 - wb;
            uint64_t m = 0;
            for (int k = 0; k < 4; ++k) {
                m |= static_cast<uint64_t>(byteOf(ta, k) * wa + byteOf(tb, k) * wb) << (16 * k);
            }
            *out++ = m;
        }
        return r.words.data();
    };
    for (int y = sw.y0; y < sw.y1; ++y) {
        const float t = sw.tAt(y);
        if (t < 0 || t >= 1) continue;
        uint8_t* p = at(first, y);
        if (!smoothing) {
            const int row = std::clamp(static_cast<int>(std::floor(t * h)), 0, srcH - 1);
            const uint64_t* v = mixedRow(row, -1);
            // Each lane holds its texel's byte times 256.
            for (size_t i = 0; i < n; ++i, p += 4) {
                const uint64_t m = v[i];
                blendWord(p, static_cast<uint32_t>(alpha),
                          wordOfLanes((m & kWideLanes) >> 8, ((m >> 16) & kWideLanes) >> 8));
            }
            continue;
        }
        const float fy = t * h - 0.5f;
        const int y0 = static_cast<int>(std::floor(fy));
        const uint32_t wy = static_cast<uint32_t>(std::lround((fy - y0) * 256)), keepY = 256 - wy;
        const int topRow = std::clamp(y0, 0, srcH - 1);
        const uint64_t* top = mixedRow(topRow, -1);
        const uint64_t* below = mixedRow(std::clamp(y0 + 1, 0, srcH - 1), topRow);
        for (size_t i = 0; i < n; ++i, p += 4) {
            const uint64_t u = top[i], d = below[i];
            blendWord(
                p, static_cast<uint32_t>(alpha),
                wordOfLanes(mixedLanes(u & kWideLanes, d & kWideLanes, keepY, wy),
                            mixedLanes((u >> 16) & kWideLanes, (d >> 16) & kWideLanes, keepY, wy)));
        }
    }
}

void Canvas::fillRoundRect(const Rect& local, float ellipseW, float ellipseH, uint32_t rgb,
                           float alpha, const RenderState& state) {
    if (local.empty()) return;
    DrawQuad geom = Painter::quadFor(local, state);
    const float a = std::clamp(alpha * state.alpha, 0.f, 1.f);
    Rgba col = premultiplied(rgb, a);
    if (state.colorMatrix) col = applyMatrix(*state.colorMatrix, col);
    const float rx = std::clamp(ellipseW / 2, 0.f, local.width / 2);
    const float ry = std::clamp(ellipseH / 2, 0.f, local.height / 2);
    const bool rounded = rx > 0 && ry > 0;
    const Solid solid = Solid::of(col.r, col.g, col.b, col.a, state.blend);
    if (solid.c[3] == 0 && !solid.add) return;
    // A pixel on the curved edge, covered by `hits` of its four samples.
    auto blendCovered = [&](uint8_t* p, int hits) {
        if (hits == 4) {
            solid.blend(p);
        } else if (hits > 0) {
            const float cover = hits / 4.f;
            blendPixel(p, col.r * cover, col.g * cover, col.b * cover, col.a * cover, state.blend);
        }
    };
    auto inside = [&](float lx, float ly) {
        if (!rounded) return true;
        const float cx = std::clamp(lx, rx, local.width - rx);
        const float cy = std::clamp(ly, ry, local.height - ry);
        const float dx = (lx - cx) / rx, dy = (ly - cy) / ry;
        return dx * dx + dy * dy <= 1;
    };
    // An unrotated rectangle: fill whole rows, sampling coverage only in the
    // corner squares.
    const auto& k4 = geom.corners;
    if (std::fabs(k4[0].y - k4[1].y) < 1e-4f && std::fabs(k4[0].x - k4[3].x) < 1e-4f &&
        k4[1].x > k4[0].x && k4[3].y > k4[0].y) {
        const float left = k4[0].x, top = k4[0].y;
        const float sx = (k4[1].x - k4[0].x) / local.width, sy = (k4[3].y - k4[0].y) / local.height;
        const Box clip = clipBox();
        const int x0 = std::max(clip.x0, static_cast<int>(std::ceil(left - 0.5f)));
        const int x1 = std::min(clip.x1, static_cast<int>(std::ceil(k4[1].x - 0.5f)));
        const int y0 = std::max(clip.y0, static_cast<int>(std::ceil(top - 0.5f)));
        const int y1 = std::min(clip.y1, static_cast<int>(std::ceil(k4[3].y - 0.5f)));
        const float cornerW = rx * sx + 1, cornerH = ry * sy + 1;
        for (int y = y0; y < y1; ++y) {
            const float py = y + 0.5f - top;
            const bool cornerRow = rounded && (py < cornerH || py > (k4[3].y - top) - cornerH);
            if (x0 >= x1) continue;
            uint8_t* p = at(x0, y);
            if (!cornerRow) {
                solid.blendRun(p, x1 - x0);
                continue;
            }
            for (int x = x0; x < x1; ++x, p += 4) {
                const float px = x + 0.5f - left;
                if (px >= cornerW && px <= (k4[1].x - left) - cornerW) {
                    solid.blend(p);
                    continue;
                }
                int hits = 0;
                for (float ox : {-0.25f, 0.25f})
                    for (float oy : {-0.25f, 0.25f})
                        hits += inside((px + ox) / sx, (py + oy) / sy) ? 1 : 0;
                blendCovered(p, hits);
            }
        }
        return;
    }
    rasterize(geom.corners,
              [&](uint8_t* p, float s, float t, float dsdx, float dsdy, float dtdx, float dtdy) {
                  const float lx = s * local.width, ly = t * local.height;
                  const bool nearCorner = rounded && (lx < rx + 1 || lx > local.width - rx - 1) &&
                                          (ly < ry + 1 || ly > local.height - ry - 1);
                  if (!nearCorner) {
                      solid.blend(p);
                      return;
                  }
                  // Four samples inside the pixel smooth the curved corners.
                  int hits = 0;
                  for (float ox : {-0.25f, 0.25f})
                      for (float oy : {-0.25f, 0.25f}) {
                          const float ss = s + ox * dsdx + oy * dsdy;
                          const float tt = t + ox * dtdx + oy * dtdy;
                          hits += inside(ss * local.width, tt * local.height) ? 1 : 0;
                      }
                  blendCovered(p, hits);
              });
}

void Canvas::beginLayer(int x0, int y0, int x1, int y1) {
    x0 = std::clamp(x0, 0, base_.width()), x1 = std::clamp(x1, x0, base_.width());
    y0 = std::clamp(y0, 0, base_.height()), y1 = std::clamp(y1, y0, base_.height());
    layers_.push_back({BitmapData(x1 - x0, y1 - y0), x0, y0});
}

CanvasLayer Canvas::endLayer() {
    if (layers_.empty()) return {};
    CanvasLayer out = std::move(layers_.back());
    layers_.pop_back();
    return out;
}

void Canvas::compositeLayer(const CanvasLayer& layer, float alpha, const CanvasLayer* mask) {
    const float a = std::clamp(alpha, 0.f, 1.f);
    const Box clip = clipBox();
    const int x0 = std::max(clip.x0, layer.x),
              x1 = std::min(clip.x1, layer.x + layer.pixels.width());
    const int y0 = std::max(clip.y0, layer.y),
              y1 = std::min(clip.y1, layer.y + layer.pixels.height());
    if (!mask && a >= 1 && x0 < x1) {
        // Whole and unmasked, as a shadow and its text are: each pixel as
        // one word, which gives the bytes the float blend below gives.
        for (int y = y0; y < y1; ++y) {
            const uint8_t* s = layer.pixels.pixel(x0 - layer.x, y - layer.y);
            uint8_t* d = at(x0, y);
            for (int x = x0; x < x1; ++x, s += 4, d += 4) blendWord(d, 255, loadPixel(s));
        }
        return;
    }
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            const uint8_t* s = layer.pixels.pixel(x - layer.x, y - layer.y);
            if (s[3] == 0) continue;
            float k = a / 255.f;
            if (mask) {
                const int mx = x - mask->x, my = y - mask->y;
                if (mx < 0 || my < 0 || mx >= mask->pixels.width() || my >= mask->pixels.height())
                    continue;
                k *= mask->pixels.pixel(mx, my)[3] / 255.f;
                if (k <= 0) continue;
            }
            blendPixel(at(x, y), s[0] * k, s[1] * k, s[2] * k, s[3] * k, BlendMode::Normal);
        }
    }
}

}  // namespace vh
