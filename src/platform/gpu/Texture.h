#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/gpu/TextureBackend.h"

namespace vh {

class TexturePool;

// Where a picture lies in its backend texture, in that texture's 0..1
// coordinates: all of it, or its part of a page shared with other pictures.
struct TextureRegion {
    float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
};

// A texture handle shared by whoever shows it. Disposing frees the GPU memory
// at once; the handle stays and draws nothing. A texture also becomes empty
// when the GPU context it was made in goes away. The last owner letting go
// frees it as well.
class Texture {
  public:
    ~Texture() { dispose(); }
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    int width() const { return width_; }
    int height() const { return height_; }
    TextureFormat format() const { return format_; }
    // True while its GPU memory exists. Asked for every quad drawn, so it
    // reads the pool's flag the texture shares rather than locking the pool
    // or looking the id up.
    bool valid() const { return id_ != 0 && poolOpen_ && *poolOpen_; }
    // The backend's id, 0 when not valid.
    uint32_t backendId() const { return valid() ? id_ : 0; }
    // Differs between any two textures and after each change of one's
    // pixels, so a renderer can tell an unchanged picture from a new one
    // even when an id is reused.
    uint64_t revision() const { return revision_; }
    const TextureRegion& region() const { return region_; }
    // Whether the picture shares its backend texture with others.
    bool shared() const { return page_; }
    // Every texel of the picture is wholly opaque, as known from the pixels
    // it was made and updated with: drawn at full alpha it hides what lies
    // beneath, so a renderer need not blend it.
    bool opaque() const { return opaque_; }
    void dispose();

  private:
    friend class TexturePool;
    // A span of a page's width and the row below which it is taken.
    struct Span {
        int x = 0, width = 0, top = 0;
    };
    // A backend texture that small pictures are packed into, each as low as
    // it fits under those placed before (its skyline, left to right).
    struct Page {
        uint32_t id = 0;
        uint64_t revision = 0;
        int users = 0;
        std::vector<Span> skyline;
    };
    struct PoolState {
        std::shared_ptr<TextureBackend> backend;
        std::unordered_set<uint32_t> live;
        std::vector<Page> pages;
        // Shared with every texture made here, which keeps it past the pool:
        // false once the pool has freed them all or is gone.
        std::shared_ptr<bool> open = std::make_shared<bool>(true);
    };
    Texture(const std::shared_ptr<PoolState>& pool, uint32_t id, int w, int h, TextureFormat f)
        : pool_(pool),
          poolOpen_(pool->open),
          id_(id),
          width_(w),
          height_(h),
          format_(f),
          revision_(nextRevision()) {}
    static uint64_t nextRevision();

    std::weak_ptr<PoolState> pool_;
    // Null once this texture is disposed.
    std::shared_ptr<const bool> poolOpen_;
    uint32_t id_;
    int width_;
    int height_;
    TextureFormat format_;
    uint64_t revision_;
    TextureRegion region_;
    bool page_ = false;
    bool opaque_ = false;
};

}  // namespace vh
