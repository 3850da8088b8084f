#include "platform/classic/BitmapData.h"

#include <SDL.h>

#include <algorithm>

namespace vh {

namespace {
uint8_t mul(uint8_t c, uint8_t a) {
    return static_cast<uint8_t>((c * a + 127) / 255);
}
}  // namespace

BitmapData::BitmapData(int width, int height, uint32_t argb)
    : width_(std::clamp(width, 0, kMaxSide)), height_(std::clamp(height, 0, kMaxSide)) {
    px_.assign(static_cast<size_t>(width_) * height_ * 4, 0);
    if (argb != 0) fill(argb);
}

void BitmapData::fill(uint32_t argb) {
    const auto a = static_cast<uint8_t>(argb >> 24);
    const uint8_t p[4] = {mul(static_cast<uint8_t>(argb >> 16), a),
                          mul(static_cast<uint8_t>(argb >> 8), a),
                          mul(static_cast<uint8_t>(argb), a), a};
    for (size_t i = 0; i < px_.size(); i += 4) std::copy(p, p + 4, &px_[i]);
}

BitmapData BitmapData::fromStraightRgba(int width, int height, const std::vector<uint8_t>& rgba) {
    BitmapData b(width, height);
    if (rgba.size() != b.px_.size() || b.width_ != width || b.height_ != height) return b;
    for (size_t i = 0; i < rgba.size(); i += 4) {
        const uint8_t a = rgba[i + 3];
        b.px_[i] = mul(rgba[i], a);
        b.px_[i + 1] = mul(rgba[i + 1], a);
        b.px_[i + 2] = mul(rgba[i + 2], a);
        b.px_[i + 3] = a;
    }
    return b;
}

BitmapData BitmapData::fromSurface(SDL_Surface* surface) {
    if (!surface || surface->w <= 0 || surface->h <= 0 || surface->w > kMaxSide ||
        surface->h > kMaxSide)
        return {};
    // Pictures mostly decode as RGBA (with alpha) or RGB (without): read
    // them as they are, without a converted copy.
    const Uint32 format = surface->format ? surface->format->format : 0;
    if (format == SDL_PIXELFORMAT_RGB24) {
        BitmapData b(surface->w, surface->h);
        SDL_LockSurface(surface);
        for (int y = 0; y < surface->h; ++y) {
            const uint8_t* src = static_cast<const uint8_t*>(surface->pixels) +
                                 static_cast<size_t>(y) * static_cast<size_t>(surface->pitch);
            uint8_t* dst = &b.px_[static_cast<size_t>(y) * surface->w * 4];
            for (int x = 0; x < surface->w; ++x, src += 3, dst += 4) {
                dst[0] = src[0], dst[1] = src[1], dst[2] = src[2], dst[3] = 255;
            }
        }
        SDL_UnlockSurface(surface);
        return b;
    }
    const bool asIs = format == SDL_PIXELFORMAT_RGBA32;
    SDL_Surface* rgba =
        asIs ? surface : SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
    if (!rgba) return {};
    // Premultiplied straight from the converted rows: one pass, no copy between.
    BitmapData b(rgba->w, rgba->h);
    SDL_LockSurface(rgba);
    for (int y = 0; y < rgba->h; ++y) {
        const uint8_t* src = static_cast<const uint8_t*>(rgba->pixels) +
                             static_cast<size_t>(y) * static_cast<size_t>(rgba->pitch);
        uint8_t* dst = &b.px_[static_cast<size_t>(y) * rgba->w * 4];
        for (int x = 0; x < rgba->w * 4; x += 4) {
            const uint8_t a = src[x + 3];
            if (a == 255) {
                std::copy_n(src + x, 4, dst + x);
                continue;
            }
            dst[x] = mul(src[x], a);
            dst[x + 1] = mul(src[x + 1], a);
            dst[x + 2] = mul(src[x + 2], a);
            dst[x + 3] = a;
        }
    }
    SDL_UnlockSurface(rgba);
    if (!asIs) SDL_FreeSurface(rgba);
    return b;
}

std::vector<uint8_t> BitmapData::toStraightRgba() const {
    std::vector<uint8_t> out(px_.size());
    for (size_t i = 0; i < px_.size(); i += 4) {
        const uint8_t a = px_[i + 3];
        for (int k = 0; k < 3; ++k)
            out[i + k] =
                a == 0 ? 0 : static_cast<uint8_t>(std::min(255, (px_[i + k] * 255 + a / 2) / a));
        out[i + 3] = a;
    }
    return out;
}

uint32_t BitmapData::argbAt(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
    const uint8_t* p = pixel(x, y);
    const uint8_t a = p[3];
    if (a == 0) return 0;
    auto un = [a](uint8_t c) {
        return static_cast<uint32_t>(std::min(255, (c * 255 + a / 2) / a));
    };
    return (static_cast<uint32_t>(a) << 24) | (un(p[0]) << 16) | (un(p[1]) << 8) | un(p[2]);
}

}  // namespace vh
