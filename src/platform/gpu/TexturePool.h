#pragma once

#include <memory>

#include "platform/gpu/Texture.h"

struct SDL_Surface;

namespace vh {

// Makes the textures of one GPU context and ends them all together.
class TexturePool {
  public:
    explicit TexturePool(std::shared_ptr<TextureBackend> backend);
    ~TexturePool() { invalidateAll(); }
    TexturePool(const TexturePool&) = delete;
    TexturePool& operator=(const TexturePool&) = delete;

    // Each gives a texture; one that could not be made is empty (not valid)
    // but has the requested size and is safe to show.
    std::shared_ptr<Texture> fromPixels(const PixelImage& image);
    // A decoded picture (any SDL pixel format).
    std::shared_ptr<Texture> fromSurface(SDL_Surface* surface);
    // Sent to the GPU as it is where the GL takes the format (ETC1 data is
    // also valid ETC2 data); decoded on the CPU only where it takes neither.
    std::shared_ptr<Texture> fromCompressed(const CompressedImage& image);

    // Replaces a rectangle of a pixel texture made here, in place; false
    // (and the texture unchanged) when the region does not fit it.
    bool update(Texture& texture, const PixelRegion& region);

    // Frees every texture made here; they all become empty. Nothing more can be made.
    void invalidateAll();
    bool open() const { return state_->open; }

  private:
    std::shared_ptr<Texture> wrap(uint32_t id, int w, int h, TextureFormat f);
    std::shared_ptr<Texture::PoolState> state_;
};

}  // namespace vh
