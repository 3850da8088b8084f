#include <SDL_surface.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/gpu/HeadlessGpuDevice.h"
#include "platform/gpu/PixelShrink.h"
#include "platform/gpu/TexturePool.h"

namespace vh {
namespace {

// A pretend GPU that offers shared pages of a small width.
struct PagedBackend : HeadlessTextureBackend {
    int pageSide() const override { return 64; }
    uint32_t uploadBlank(int width, int height) override {
        blanks.push_back({width, height});
        return uploadPixels(
            PixelImage{width, height, std::vector<uint8_t>(size_t(width) * height * 4, 0)});
    }
    std::vector<std::pair<int, int>> blanks;
};

PixelImage picture(int w, int h) {
    return {w, h, std::vector<uint8_t>(size_t(w) * h * 4, 255)};
}

// The pixel formats a decoder may hand over, with rows padded or not, a
// palette and a colour key.
struct SurfaceCase {
    const char* name;
    SDL_PixelFormatEnum format;
    bool colorKey;
};
const SurfaceCase kSurfaceCases[] = {{"RGB24, rows padded", SDL_PIXELFORMAT_RGB24, false},
                                     {"BGR24", SDL_PIXELFORMAT_BGR24, false},
                                     {"RGBA32", SDL_PIXELFORMAT_RGBA32, false},
                                     {"ARGB8888", SDL_PIXELFORMAT_ARGB8888, false},
                                     {"XRGB8888", SDL_PIXELFORMAT_RGB888, false},
                                     {"RGB565", SDL_PIXELFORMAT_RGB565, false},
                                     {"a palette", SDL_PIXELFORMAT_INDEX8, false},
                                     {"RGB24 with a colour key", SDL_PIXELFORMAT_RGB24, true}};

// A surface of that format whose bytes all differ, its first pixel the
// colour key when it has one.
SDL_Surface* patterned(const SurfaceCase& c, int w, int h) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, c.format);
    if (!s) return nullptr;
    if (s->format->palette) {
        SDL_Color colours[256];
        for (int i = 0; i < 256; ++i)
            colours[i] = {uint8_t(i), uint8_t(255 - i), uint8_t(i * 7), uint8_t(255)};
        SDL_SetPaletteColors(s->format->palette, colours, 0, 256);
    }
    auto* bytes = static_cast<uint8_t*>(s->pixels);
    for (int i = 0; i < s->pitch * s->h; ++i) bytes[i] = uint8_t(i * 37 + 11);
    if (c.colorKey) {
        std::memset(bytes, 0x2a, 3);
        SDL_SetColorKey(s, SDL_TRUE, SDL_MapRGB(s->format, 0x2a, 0x2a, 0x2a));
    }
    return s;
}

// A decoded picture of any pixel format becomes the straight RGBA that SDL's
// own surface conversion gives, rows padded or not, a palette and a colour
// key (whose pixels turn clear) included.
TEST(SurfacePixels, EveryFormatGivesWhatSdlConvertsItTo) {
    for (const SurfaceCase& c : kSurfaceCases) {
        SCOPED_TRACE(c.name);
        SDL_Surface* s = patterned(c, 5, 3);
        ASSERT_NE(s, nullptr) << SDL_GetError();
        SDL_Surface* reference = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
        ASSERT_NE(reference, nullptr);
        std::vector<uint8_t> expected;
        for (int y = 0; y < reference->h; ++y) {
            const auto* row = static_cast<const uint8_t*>(reference->pixels) + y * reference->pitch;
            expected.insert(expected.end(), row, row + reference->w * 4);
        }
        SDL_FreeSurface(reference);
        const PixelImage p = pixelsOfSurface(s);
        SDL_FreeSurface(s);
        EXPECT_EQ(p.width, 5);
        EXPECT_EQ(p.height, 3);
        EXPECT_FALSE(p.premultiplied);
        EXPECT_EQ(p.rgba, expected);
        if (c.colorKey) {
            EXPECT_EQ(p.rgba[3], 0);
        }
    }
}

// Shrunk as it is converted, a band of rows at a time, a picture comes out
// as the whole converted and then shrunk, the last band and column cut by
// the edge included.
TEST(SurfacePixels, ShrunkAsConvertedGivesTheWholeShrunk) {
    for (const SurfaceCase& c : kSurfaceCases) {
        for (int factor : {2, 3, 4}) {
            SCOPED_TRACE(std::string(c.name) + ", by " + std::to_string(factor));
            SDL_Surface* s = patterned(c, 11, 7);
            ASSERT_NE(s, nullptr) << SDL_GetError();
            const PixelImage expected = shrinkPixels(pixelsOfSurface(s), factor);
            const PixelImage p = shrunkPixelsOfSurface(s, factor);
            SDL_FreeSurface(s);
            EXPECT_EQ(p.width, expected.width);
            EXPECT_EQ(p.height, expected.height);
            EXPECT_EQ(p.rgba, expected.rgba);
        }
    }
}

// Pictures of mixed heights sit as low as they fit beside and above the
// ones placed before, inside the page and never over each other: one tall
// picture and sixteen small ones fill a single page half as tall as wide.
TEST(TexturePages, MixedHeightsPackLowWithoutOverlapping) {
    auto backend = std::make_shared<PagedBackend>();
    TexturePool pool(backend);
    std::vector<std::shared_ptr<Texture>> kept{pool.fromPixels(picture(30, 30))};
    for (int i = 0; i < 16; ++i) kept.push_back(pool.fromPixels(picture(6, 6)));
    ASSERT_EQ(backend->blanks.size(), 1u);
    EXPECT_EQ(backend->blanks[0], std::make_pair(64, 32));
    // Each write is a picture and its border of one texel.
    const auto& w = backend->updates;
    ASSERT_EQ(w.size(), kept.size());
    for (size_t i = 0; i < w.size(); ++i) {
        EXPECT_TRUE(kept[i]->shared());
        EXPECT_EQ(kept[i]->backendId(), kept[0]->backendId());
        EXPECT_TRUE(w[i].x >= 0 && w[i].y >= 0 && w[i].x + w[i].width <= 64 &&
                    w[i].y + w[i].height <= 32)
            << "picture " << i << " leaves the page";
        for (size_t j = 0; j < i; ++j) {
            const bool apart = w[i].x + w[i].width <= w[j].x || w[j].x + w[j].width <= w[i].x ||
                               w[i].y + w[i].height <= w[j].y || w[j].y + w[j].height <= w[i].y;
            EXPECT_TRUE(apart) << "pictures " << j << " and " << i << " overlap";
        }
        // Its region is its own texels inside the border, in the page's 0..1.
        const TextureRegion& r = kept[i]->region();
        EXPECT_FLOAT_EQ(r.u0, float(w[i].x + 1) / 64);
        EXPECT_FLOAT_EQ(r.v0, float(w[i].y + 1) / 32);
        EXPECT_FLOAT_EQ(r.u1, float(w[i].x + w[i].width - 1) / 64);
        EXPECT_FLOAT_EQ(r.v1, float(w[i].y + w[i].height - 1) / 32);
    }
    // Full: the next picture opens a second page; one taller than a page
    // gets a texture of its own.
    EXPECT_NE(pool.fromPixels(picture(6, 6))->backendId(), kept[0]->backendId());
    EXPECT_EQ(backend->blanks.size(), 2u);
    EXPECT_FALSE(pool.fromPixels(picture(4, 31))->shared());
}

// Every way a texture's pixels go leaves a handle that is not valid and
// names no backend texture, alone or on a shared page, and keeps its
// neighbours on the page as they were unless the whole pool went.
TEST(TextureLife, EveryEndLeavesAnEmptyHandle) {
    struct Case {
        const char* name;
        bool paged;
        enum End { Disposed, PoolFreed, PoolGone } end;
    };
    const Case cases[] = {{"disposed", false, Case::Disposed},
                          {"disposed on a page", true, Case::Disposed},
                          {"its pool freed", false, Case::PoolFreed},
                          {"its pool freed, on a page", true, Case::PoolFreed},
                          {"its pool gone", false, Case::PoolGone},
                          {"its pool gone, on a page", true, Case::PoolGone}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::shared_ptr<HeadlessTextureBackend> backend =
            c.paged ? std::make_shared<PagedBackend>() : std::make_shared<HeadlessTextureBackend>();
        auto pool = std::make_unique<TexturePool>(backend);
        auto texture = pool->fromPixels(picture(4, 4));
        auto neighbour = pool->fromPixels(picture(4, 4));
        ASSERT_TRUE(texture->valid() && neighbour->valid());
        ASSERT_EQ(texture->shared(), c.paged);
        switch (c.end) {
            case Case::Disposed:
                texture->dispose();
                break;
            case Case::PoolFreed:
                pool->invalidateAll();
                break;
            case Case::PoolGone:
                pool.reset();
                break;
        }
        EXPECT_FALSE(texture->valid());
        EXPECT_EQ(texture->backendId(), 0u);
        EXPECT_EQ(neighbour->valid(), c.end == Case::Disposed);
        if (c.end == Case::Disposed) {
            EXPECT_EQ(backend->live.size(), 1u) << "a page stays while a picture is on it";
        } else {
            EXPECT_TRUE(backend->live.empty());
            EXPECT_EQ(neighbour->backendId(), 0u);
        }
        // A handle outliving its pool ends safely.
        neighbour->dispose();
        texture.reset();
        EXPECT_TRUE(backend->live.empty());
    }
}

}  // namespace
}  // namespace vh
