#include "platform/classic/Canvas.h"

#include <algorithm>
#include <cmath>

namespace vh {

namespace {

struct Rgba {
    float r = 0, g = 0, b = 0, a = 0;
};

Rgba texel(const BitmapData& src, int x, int y) {
    x = std::clamp(x, 0, src.width() - 1);
    y = std::clamp(y, 0, src.height() - 1);
    const uint8_t* p = src.pixel(x, y);
    return {p[0] / 255.f, p[1] / 255.f, p[2] / 255.f, p[3] / 255.f};
}

Rgba sample(const BitmapData& src, float sx, float sy, bool smoothing) {
    if (!smoothing)
        return texel(src, static_cast<int>(std::floor(sx)), static_cast<int>(std::floor(sy)));
    const float fx = sx - 0.5f, fy = sy - 0.5f;
    const int x0 = static_cast<int>(std::floor(fx)), y0 = static_cast<int>(std::floor(fy));
    const float wx = fx - x0, wy = fy - y0;
    const Rgba a = texel(src, x0, y0), b = texel(src, x0 + 1, y0), c = texel(src, x0, y0 + 1),
               d = texel(src, x0 + 1, y0 + 1);
    auto mix = [&](float pa, float pb, float pc, float pd) {
        return (pa * (1 - wx) + pb * wx) * (1 - wy) + (pc * (1 - wx) + pd * wx) * wy;
    };
    return {mix(a.r, b.r, c.r, d.r), mix(a.g, b.g, c.g, d.g), mix(a.b, b.b, c.b, d.b),
            mix(a.a, b.a, c.a, d.a)};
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

}  // namespace

void blendPixel(uint8_t* dst, float r, float g, float b, float a, BlendMode mode) {
    if (a <= 0 && mode != BlendMode::Add) return;
    const float keep = mode == BlendMode::Add ? 1.f : 1.f - a;
    const float src[4] = {r, g, b, a};
    for (int k = 0; k < 4; ++k) {
        const float v = src[k] * 255.f + dst[k] * keep;
        dst[k] = static_cast<uint8_t>(std::clamp(v + 0.5f, 0.f, 255.f));
    }
}

Canvas::Canvas(BitmapData& target) : base_(target) {}

Canvas::Box Canvas::clipBox() const {
    Box b{0, 0, base_.width(), base_.height()};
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

void Canvas::rasterize(
    const std::array<Point, 4>& c,
    const std::function<void(uint8_t*, float, float, float, float, float, float)>& fn) {
    const float ex = c[1].x - c[0].x, ey = c[1].y - c[0].y;  // along s
    const float fx = c[3].x - c[0].x, fy = c[3].y - c[0].y;  // along t
    const float det = ex * fy - ey * fx;
    if (!(std::fabs(det) > 1e-12f)) return;
    // d(s,t)/d(x,y): the inverse of the edge matrix.
    const float dsdx = fy / det, dsdy = -fx / det, dtdx = -ey / det, dtdy = ex / det;
    float minX = c[0].x, maxX = c[0].x, minY = c[0].y, maxY = c[0].y;
    for (const Point& p : c) {
        minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
    }
    if (!std::isfinite(minX + maxX + minY + maxY)) return;
    const Box clip = clipBox();
    const int x0 = std::max(clip.x0, static_cast<int>(std::floor(minX)));
    const int y0 = std::max(clip.y0, static_cast<int>(std::floor(minY)));
    const int x1 = std::min(clip.x1, static_cast<int>(std::ceil(maxX)));
    const int y1 = std::min(clip.y1, static_cast<int>(std::ceil(maxY)));
    BitmapData& dst = current();
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            const float px = x + 0.5f - c[0].x, py = y + 0.5f - c[0].y;
            const float s = px * dsdx + py * dsdy;
            const float t = px * dtdx + py * dtdy;
            if (s < 0 || s >= 1 || t < 0 || t >= 1) continue;
            fn(dst.pixel(x, y), s, t, dsdx, dsdy, dtdx, dtdy);
        }
    }
}

void Canvas::drawQuad(const DrawQuad& q) {
    const float a = std::clamp(q.alpha, 0.f, 1.f);
    Rgba col{((q.color >> 16) & 0xFF) / 255.f * a, ((q.color >> 8) & 0xFF) / 255.f * a,
             (q.color & 0xFF) / 255.f * a, a};
    if (q.colorMatrix) col = applyMatrix(*q.colorMatrix, col);
    rasterize(q.corners, [&](uint8_t* p, float, float, float, float, float, float) {
        blendPixel(p, col.r, col.g, col.b, col.a, q.blend);
    });
}

void Canvas::drawBitmap(const BitmapData& src, const Rect& local, const RenderState& state,
                        bool smoothing, uint32_t tint) {
    if (src.empty() || local.empty()) return;
    DrawQuad geom = Painter::quadFor(local, state);
    const float a = std::clamp(state.alpha, 0.f, 1.f);
    const float tr = ((tint >> 16) & 0xFF) / 255.f, tg = ((tint >> 8) & 0xFF) / 255.f,
                tb = (tint & 0xFF) / 255.f;
    const ColorMatrix* cm = state.colorMatrix ? &*state.colorMatrix : nullptr;
    const float w = static_cast<float>(src.width()), h = static_cast<float>(src.height());
    rasterize(geom.corners, [&](uint8_t* p, float s, float t, float, float, float, float) {
        Rgba c = sample(src, s * w, t * h, smoothing);
        c = {c.r * tr * a, c.g * tg * a, c.b * tb * a, c.a * a};
        if (cm) c = applyMatrix(*cm, c);
        blendPixel(p, c.r, c.g, c.b, c.a, state.blend);
    });
}

void Canvas::fillRoundRect(const Rect& local, float ellipseW, float ellipseH, uint32_t rgb,
                           float alpha, const RenderState& state) {
    if (local.empty()) return;
    DrawQuad geom = Painter::quadFor(local, state);
    const float a = std::clamp(alpha * state.alpha, 0.f, 1.f);
    Rgba col{((rgb >> 16) & 0xFF) / 255.f * a, ((rgb >> 8) & 0xFF) / 255.f * a,
             (rgb & 0xFF) / 255.f * a, a};
    if (state.colorMatrix) col = applyMatrix(*state.colorMatrix, col);
    const float rx = std::clamp(ellipseW / 2, 0.f, local.width / 2);
    const float ry = std::clamp(ellipseH / 2, 0.f, local.height / 2);
    const bool rounded = rx > 0 && ry > 0;
    auto inside = [&](float lx, float ly) {
        if (!rounded) return true;
        const float cx = std::clamp(lx, rx, local.width - rx);
        const float cy = std::clamp(ly, ry, local.height - ry);
        const float dx = (lx - cx) / rx, dy = (ly - cy) / ry;
        return dx * dx + dy * dy <= 1;
    };
    rasterize(geom.corners, [&](uint8_t* p, float s, float t, float dsdx, float dsdy, float dtdx,
                                float dtdy) {
        float cover = 1;
        if (rounded) {
            // Four samples inside the pixel smooth the curved corners.
            int hits = 0;
            for (float ox : {-0.25f, 0.25f})
                for (float oy : {-0.25f, 0.25f}) {
                    const float ss = s + ox * dsdx + oy * dsdy;
                    const float tt = t + ox * dtdx + oy * dtdy;
                    hits += inside(ss * local.width, tt * local.height) ? 1 : 0;
                }
            cover = hits / 4.f;
        }
        if (cover > 0)
            blendPixel(p, col.r * cover, col.g * cover, col.b * cover, col.a * cover, state.blend);
    });
}

void Canvas::beginLayer() {
    layers_.emplace_back(base_.width(), base_.height());
}

BitmapData Canvas::endLayer() {
    if (layers_.empty()) return BitmapData(base_.width(), base_.height());
    BitmapData out = std::move(layers_.back());
    layers_.pop_back();
    return out;
}

void Canvas::compositeLayer(const BitmapData& layer, float alpha, const BitmapData* mask) {
    BitmapData& dst = current();
    if (layer.width() != dst.width() || layer.height() != dst.height()) return;
    if (mask && (mask->width() != dst.width() || mask->height() != dst.height())) return;
    const float a = std::clamp(alpha, 0.f, 1.f);
    const Box clip = clipBox();
    for (int y = std::max(0, clip.y0); y < std::min(dst.height(), clip.y1); ++y) {
        for (int x = std::max(0, clip.x0); x < std::min(dst.width(), clip.x1); ++x) {
            const uint8_t* s = layer.pixel(x, y);
            if (s[3] == 0) continue;
            float k = a / 255.f;
            if (mask) k *= mask->pixel(x, y)[3] / 255.f;
            blendPixel(dst.pixel(x, y), s[0] * k, s[1] * k, s[2] * k, s[3] * k, BlendMode::Normal);
        }
    }
}

}  // namespace vh
