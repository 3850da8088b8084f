#pragma once

#include <memory>

#include "platform/gpu/PackedPixels.h"
#include "platform/gpu/Texture.h"

struct SDL_Surface;

namespace vh {

// A decoded picture (any SDL pixel format) as straight RGBA pixels; empty for
// none, or one that cannot be converted.
PixelImage pixelsOfSurface(SDL_Surface* surface);
// The same picture `factor` times smaller each way, as shrinkPixels makes it
// of the whole, converted a band of rows at a time: a card decoded for the
// table never stands beside a full RGBA copy of itself.
PixelImage shrunkPixelsOfSurface(SDL_Surface* surface, int factor);

// Makes the textures of one GPU context and ends them all together. Where the
// backend offers pages, small pixel pictures are packed into shared pages, so
// a renderer draws pictures of one page without changing texture.
class TexturePool {
  public:
    // The largest picture side that goes on a shared page.
    static constexpr int kMaxSharedSide = 256;
    // A page is the backend's side wide and this many times less tall: the
    // driver may hold all of a texture's memory whatever is written into it,
    // and one screen's pictures packed low fit in less than half a square.
    static constexpr int kPageRowsPerSide = 2;

    explicit TexturePool(std::shared_ptr<TextureBackend> backend);
    ~TexturePool() { invalidateAll(); }
    TexturePool(const TexturePool&) = delete;
    TexturePool& operator=(const TexturePool&) = delete;

    // Each gives a texture; one that could not be made is empty (not valid)
    // but has the requested size and is safe to show.
    // A picture that will be updated in place asks for a texture of its own.
    std::shared_ptr<Texture> fromPixels(const PixelImage& image, bool mayShare = true);
    // A texture of its own holding premultiplied pixels read in place (rows
    // `rowPixels` apart), where the backend can write a texture after making
    // it; otherwise through a copy, as fromPixels.
    std::shared_ptr<Texture> fromPremultiplied(int width, int height, const uint8_t* pixels);
    // A texture of its own in the packed pixels' channels where the backend
    // takes them (a quarter or a half of RGBA's memory on the GPU), else
    // unpacked to premultiplied RGBA.
    std::shared_ptr<Texture> fromPacked(const PackedPixels& packed);
    // A decoded picture (any SDL pixel format).
    std::shared_ptr<Texture> fromSurface(SDL_Surface* surface);
    // Sent to the GPU as it is where the GL takes the format (ETC1 data is
    // also valid ETC2 data); decoded on the CPU only where it takes neither.
    std::shared_ptr<Texture> fromCompressed(const CompressedImage& image);

    // Replaces a rectangle of a pixel texture made here, in place; false
    // (and the texture unchanged) when the region does not fit it or the
    // texture is on a shared page.
    bool update(Texture& texture, const PixelRegion& region);

    // Frees every texture made here; they all become empty. Nothing more can be made.
    void invalidateAll();
    bool open() const { return *state_->open; }

  private:
    std::shared_ptr<Texture> wrap(uint32_t id, int w, int h, TextureFormat f);
    // Null when no page takes it.
    std::shared_ptr<Texture> placeOnPage(const PixelImage& image);
    // Where a w x h rectangle lies lowest on a page's skyline (leftmost
    // among equals), above row `rows`.
    struct Spot {
        bool found = false;
        int x = 0, y = 0;
    };
    static Spot lowestSpot(const std::vector<Texture::Span>& skyline, int w, int h, int rows);
    // The spans under [x, x + w) now end at `top`; neighbours at one height join.
    static void raiseSkyline(std::vector<Texture::Span>& skyline, int x, int w, int top);
    std::shared_ptr<Texture::PoolState> state_;
};

}  // namespace vh
