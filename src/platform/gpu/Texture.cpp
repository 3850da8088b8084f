/*
 * Turns pixels, packed pictures, SDL surfaces and compressed images into textures, and tracks
 * which backend ids are live. The pool and its textures meet in one shared state, which a texture
 * holds weakly. Small pictures may share a page, where a skyline records how far each column is
 * filled; the others get an id of their own. Id 0 marks a texture with nothing behind it, the
 * result of unusable input or a closed pool. Once invalidateAll() has run, the pool stays closed.
 */
#include "platform/gpu/Texture.h"

#include <SDL_surface.h>

#include <algorithm>
#include <cstddef>
#include <vector>

#include "platform/gpu/EtcDecoder.h"
#include "platform/gpu/PixelShrink.h"
#include "platform/gpu/TexturePool.h"

namespace vh {

namespace {

// Whether every pixel of a region (rows `rowPixels` apart) has full alpha.
bool opaquePixels(const uint8_t* pixels, int width, int height, int rowPixels) {
    // A region without pixels would come out opaque, so callers check the size first.
    for (int y = 0; y < height; ++y) {
        const uint8_t* row = pixels + static_cast<size_t>(y) * static_cast<size_t>(rowPixels) * 4;
        for (int x = 0; x < width; ++x)
            if (row[static_cast<size_t>(x) * 4 + 3] != 255) return false;
    }
    return true;
}

}  // namespace

uint64_t Texture::nextRevision() {
    // One counter for all pools, starting at 1, so a number remembered from an earlier write does
    // not match a later one.
    static uint64_t next = 0;
    return ++next;
}

void Texture::dispose() {
    // Both links are dropped before any work, so a second call stops at the lock and a page's user
    // count falls once per texture.
    poolOpen_.reset();
    auto pool = pool_.lock();
    pool_.reset();
    if (!pool) return;
    if (page_) {
        // A page goes when the last picture on it does.
        auto it = std::find_if(pool->pages.begin(), pool->pages.end(),
                               [this](const Page& p) { return p.id == id_; });
        if (it == pool->pages.end() || --it->users > 0) return;
        // Forgotten before its id is released, so placeOnPage() cannot pick it again. Until then
        // the room of pictures that left is not reused, since a skyline only rises.
        pool->pages.erase(it);
    }
    // The erase decides whether to release: after invalidateAll() the set is empty, so an id is
    // not given back twice.
    if (pool->live.erase(id_) > 0) pool->backend->release(id_);
}

TexturePool::TexturePool(std::shared_ptr<TextureBackend> backend)
    : state_(std::make_shared<Texture::PoolState>()) {
    state_->backend = std::move(backend);
    // Closed from the start, so the upload paths, which test this flag first, do not reach a null
    // backend.
    if (!state_->backend) *state_->open = false;
}

std::shared_ptr<Texture> TexturePool::wrap(uint32_t id, int w, int h, TextureFormat f) {
    if (id != 0) state_->live.insert(id);
    // The constructor is private; make_shared cannot reach it.
    return std::shared_ptr<Texture>(new Texture(state_, id, w, h, f));
}

std::shared_ptr<Texture> TexturePool::fromPixels(const PixelImage& image, bool mayShare) {
    // More bytes than the size needs are accepted, fewer are not.
    bool sane = image.width > 0 && image.height > 0 &&
                image.rgba.size() >= static_cast<size_t>(image.width) * image.height * 4;
    if (mayShare && sane && *state_->open && image.width <= kMaxSharedSide &&
        image.height <= kMaxSharedSide && state_->backend->pageSide() > 0) {
        // Null here is no failure: the picture goes on to a texture of its own below.
        if (auto shared = placeOnPage(image)) return shared;
    }
    uint32_t id = (sane && *state_->open) ? state_->backend->uploadPixels(image) : 0;
    auto t = wrap(id, image.width, image.height, TextureFormat::Rgba8);
    t->opaque_ = sane && opaquePixels(image.rgba.data(), image.width, image.height, image.width);
    return t;
}

std::shared_ptr<Texture> TexturePool::fromPremultiplied(int width, int height,
                                                        const uint8_t* pixels) {
    // Three routes, each tried when the one before gives nothing: a direct upload, a blank texture
    // filled by one write, then a copy handed to fromPixels().
    if (*state_->open && width > 0 && height > 0 && pixels) {
        // A new texture is not being drawn from, so nothing waits for the
        // frame in flight: written at once, with no copy kept for later.
        if (const uint32_t id = state_->backend->uploadPremultiplied(width, height, pixels)) {
            auto t = wrap(id, width, height, TextureFormat::Rgba8);
            t->opaque_ = opaquePixels(pixels, width, height, width);
            return t;
        }
        if (const uint32_t id = state_->backend->uploadBlank(width, height)) {
            auto t = wrap(id, width, height, TextureFormat::Rgba8);
            // Set before update(), which can only lower it; as the region covers every pixel, the
            // result is what the pixels say.
            t->opaque_ = true;  // what the whole-size write leaves it
            if (update(*t, {0, 0, width, height, pixels, width})) return t;
        }
    }
    // Bad sizes, null pixels and a closed pool end here too, and fromPixels() turns them into a
    // texture with id 0.
    const size_t bytes = width > 0 && height > 0 ? static_cast<size_t>(width) * height * 4 : 0;
    PixelImage copy{width, height,
                    pixels ? std::vector<uint8_t>(pixels, pixels + bytes) : std::vector<uint8_t>{},
                    true};
    return fromPixels(copy, false);
}

std::shared_ptr<Texture> TexturePool::fromPacked(const PackedPixels& packed) {
    const bool sane = packed.width > 0 && packed.height > 0 &&
                      packed.bytes.size() == static_cast<size_t>(packed.width) * packed.height *
                                                 static_cast<size_t>(packed.channels);
    // One channel is white's coverage whether or not it was premultiplied.
    const bool greys = packed.channels == 1 || (packed.channels == 2 && packed.premultiplied);
    // uploadGreys() is not told whether the colour is multiplied, so straight grey and alpha take
    // the RGBA route below, where unpackPixels() multiplies them. A backend that answers 0 sends
    // its picture there too.
    if (sane && greys && *state_->open) {
        if (const uint32_t id = state_->backend->uploadGreys(packed.width, packed.height,
                                                             packed.channels, packed.bytes.data()))
            return wrap(id, packed.width, packed.height,
                        packed.channels == 1 ? TextureFormat::Grey8 : TextureFormat::GreyAlpha8);
    }
    return fromPixels(unpackPixels(packed, true));
}

// Tries the left end of each span as the picture's left edge; the picture then rests on the
// highest top beneath its width. With spans {0, 10, 20} and {10, 30, 5} as x, width and top, a
// picture 12 wide would rest at 20 from x 0 but at 5 from x 10, so the spot is (10, 5).
TexturePool::Spot TexturePool::lowestSpot(const std::vector<Texture::Span>& skyline, int w, int h,
                                          int rows) {
    Spot best;
    for (size_t i = 0; i < skyline.size(); ++i) {
        const int x = skyline[i].x;
        int y = 0, covered = 0;
        size_t j = i;
        for (; j < skyline.size() && covered < w; ++j) {
            y = std::max(y, skyline[j].top);
            covered += skyline[j].width;
        }
        if (covered < w) break;  // runs past the right edge; so would every later start
        // An equal height loses to the earlier start, so ties go to the left.
        if (y + h > rows || (best.found && y >= best.y)) continue;
        best = {true, x, y};
    }
    return best;
}

// Rebuilds the spans from left to right: x to x + w becomes one span at `top`, and whatever sticks
// out on either side keeps its height. Raising x 10, width 12 to 15 in {0, 10, 20}, {10, 30, 5}
// gives {0, 10, 20}, {10, 12, 15}, {22, 18, 5}. The spans must stay in order and without gaps,
// because lowestSpot() adds up their widths.
void TexturePool::raiseSkyline(std::vector<Texture::Span>& skyline, int x, int w, int top) {
    std::vector<Texture::Span> next;
    next.reserve(skyline.size() + 2);
    // Drops empty slivers and joins neighbours of equal height, so the list does not grow with
    // needless starts to try.
    const auto add = [&next](Texture::Span s) {
        if (s.width <= 0) return;
        if (!next.empty() && next.back().top == s.top) {
            next.back().width += s.width;
        } else {
            next.push_back(s);
        }
    };
    bool placed = false;
    for (const Texture::Span& s : skyline) {
        const int end = s.x + s.width;
        // A span wholly outside the raised stretch is copied as it is; the first one to its right
        // makes sure the new span goes in ahead of it.
        if (end <= x || s.x >= x + w) {
            if (s.x >= x + w && !placed) {
                add({x, w, top});
                placed = true;
            }
            add(s);
            continue;
        }
        add({s.x, x - s.x, s.top});
        if (!placed) {
            add({x, w, top});
            placed = true;
        }
        add({x + w, end - (x + w), s.top});
    }
    if (!placed) add({x, w, top});
    skyline = std::move(next);
}

std::shared_ptr<Texture> TexturePool::placeOnPage(const PixelImage& image) {
    const int side = state_->backend->pageSide();
    const int rows = side / kPageRowsPerSide;
    // A border of one texel repeats the picture's edges, so filtering at its
    // edges reads what a texture of its own would clamp to.
    const int w = image.width + 2, h = image.height + 2;
    // Checked with the border included, so a 64 by 64 picture needs 66 by 66 free.
    if (w > side || h > rows) return nullptr;
    Texture::Page* page = nullptr;
    Spot spot;
    // The first page with room wins, even if a later one has a lower spot.
    for (Texture::Page& p : state_->pages) {
        spot = lowestSpot(p.skyline, w, h, rows);
        if (spot.found) {
            page = &p;
            break;
        }
    }
    if (!page) {
        const uint32_t id = state_->backend->uploadBlank(side, rows);
        if (id == 0) return nullptr;
        state_->live.insert(id);
        // A new page is one flat span at height 0. As the picture passed the size check above, the
        // search that follows finds (0, 0).
        state_->pages.push_back({id, Texture::nextRevision(), 0, {{0, side, 0}}});
        page = &state_->pages.back();
        spot = lowestSpot(page->skyline, w, h, rows);
    }
    const int x = spot.x, y = spot.y;
    std::vector<uint8_t> px(static_cast<size_t>(w) * h * 4);
    for (int row = 0; row < h; ++row) {
        // The clamp makes the border: for a picture 4 high, rows 0 to 5 read source rows 0, 0, 1,
        // 2, 3, 3.
        const int sy = std::clamp(row - 1, 0, image.height - 1);
        for (int col = 0; col < w; ++col) {
            const int sx = std::clamp(col - 1, 0, image.width - 1);
            const uint8_t* s = &image.rgba[(static_cast<size_t>(sy) * image.width + sx) * 4];
            uint8_t* d = &px[(static_cast<size_t>(row) * w + col) * 4];
            // Pages hold premultiplied colour. A weight of 255 leaves colour that is already
            // multiplied unchanged, as (s * 255 + 127) / 255 is s.
            const unsigned a = image.premultiplied ? 255 : s[3];
            for (int k = 0; k < 3; ++k) d[k] = static_cast<uint8_t>((s[k] * a + 127) / 255);
            d[3] = s[3];
        }
    }
    // The skyline and the user count change only after the write is accepted, so a refused one
    // takes no room on the page.
    if (!state_->backend->updatePixels(page->id, {x, y, w, h, px.data(), w})) return nullptr;
    raiseSkyline(page->skyline, x, w, y + h);
    ++page->users;
    auto t = std::shared_ptr<Texture>(
        new Texture(state_, page->id, image.width, image.height, TextureFormat::Rgba8));
    const auto fw = static_cast<float>(side);
    const auto fh = static_cast<float>(rows);
    // The added 1 steps over the border: a picture 62 wide placed at x 0 on a page 1024 wide spans
    // 1/1024 to 63/1024.
    t->region_ = {static_cast<float>(x + 1) / fw, static_cast<float>(y + 1) / fh,
                  static_cast<float>(x + 1 + image.width) / fw,
                  static_cast<float>(y + 1 + image.height) / fh};
    // Pictures on one page carry the page's id and revision, not numbers of their own.
    t->revision_ = page->revision;
    t->page_ = true;
    t->opaque_ = opaquePixels(image.rgba.data(), image.width, image.height, image.width);
    return t;
}

PixelImage pixelsOfSurface(SDL_Surface* surface) {
    PixelImage image;
    if (!surface) return image;
    // Converted straight into the picture's own buffer where SDL converts a
    // plain copy: through a converted surface, a decoded card was three full
    // copies at once, the transient that set a duel's peak as its cards came.
    // A palette or a colour key needs the surface conversion, which turns the
    // key into clear pixels.
    if (!SDL_ISPIXELFORMAT_INDEXED(surface->format->format) && !SDL_HasColorKey(surface) &&
        surface->w > 0 && surface->h > 0) {
        const size_t rowBytes = static_cast<size_t>(surface->w) * 4;
        std::vector<uint8_t> rgba(rowBytes * static_cast<size_t>(surface->h));
        // A failed lock or conversion is not final: the surface route below is tried next.
        if (SDL_LockSurface(surface) == 0) {
            // RGBA32 means the bytes R, G, B, A in memory order on any endianness, which is the
            // layout the rest of the code indexes.
            const int converted = SDL_ConvertPixels(
                surface->w, surface->h, surface->format->format, surface->pixels, surface->pitch,
                SDL_PIXELFORMAT_RGBA32, rgba.data(), static_cast<int>(rowBytes));
            SDL_UnlockSurface(surface);
            if (converted == 0) return {surface->w, surface->h, std::move(rgba)};
        }
    }
    if (SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0)) {
        image.width = rgba->w;
        image.height = rgba->h;
        image.rgba.resize(static_cast<size_t>(rgba->w) * rgba->h * 4);
        SDL_LockSurface(rgba);
        // Offsets in size_t: a large picture's byte count passes what an int holds.
        const size_t rowBytes = static_cast<size_t>(rgba->w) * 4;
        // Copied row by row, because a surface's pitch may be wider than its pixels while the
        // picture's rows are packed.
        for (int y = 0; y < rgba->h; ++y) {
            const auto* row = static_cast<const uint8_t*>(rgba->pixels) +
                              static_cast<size_t>(y) * static_cast<size_t>(rgba->pitch);
            std::copy(row, row + rowBytes,
                      image.rgba.begin() + static_cast<ptrdiff_t>(y * rowBytes));
        }
        SDL_UnlockSurface(rgba);
        SDL_FreeSurface(rgba);
    }
    return image;
}

// Shrinks while converting, so only one band of `factor` rows is held at full width. A 100 by 50
// surface at factor 4 gives 25 by 13 pixels through a band of 1600 bytes, and the last band has 2
// rows. Palettes and colour keys need SDL's surface conversion, so they are converted whole first.
PixelImage shrunkPixelsOfSurface(SDL_Surface* surface, int factor) {
    if (!surface || factor < 2 || SDL_ISPIXELFORMAT_INDEXED(surface->format->format) ||
        SDL_HasColorKey(surface) || surface->w <= 0 || surface->h <= 0)
        return shrinkPixels(pixelsOfSurface(surface), factor);
    const int w = surface->w, h = surface->h;
    const int ow = (w + factor - 1) / factor, oh = (h + factor - 1) / factor;
    const size_t rowBytes = static_cast<size_t>(w) * 4;
    std::vector<uint8_t> band(rowBytes * static_cast<size_t>(factor));
    std::vector<uint64_t> sums(static_cast<size_t>(ow) * 5);
    PixelImage out{ow, oh, std::vector<uint8_t>(static_cast<size_t>(ow) * oh * 4)};
    if (SDL_LockSurface(surface) != 0) return {};
    for (int oy = 0; oy < oh; ++oy) {
        const int y = oy * factor, rows = std::min(h - y, factor);
        const auto* from = static_cast<const uint8_t*>(surface->pixels) +
                           static_cast<size_t>(y) * static_cast<size_t>(surface->pitch);
        if (SDL_ConvertPixels(w, rows, surface->format->format, from, surface->pitch,
                              SDL_PIXELFORMAT_RGBA32, band.data(),
                              static_cast<int>(rowBytes)) != 0) {
            // The bands done so far are dropped: the fallback converts the whole surface again
            // under its own lock.
            SDL_UnlockSurface(surface);
            return shrinkPixels(pixelsOfSurface(surface), factor);
        }
        // Passed as straight pixels, so shrinkBand() weighs the colours by alpha.
        shrinkBand(band.data(), w, rows, factor, false, sums.data(),
                   &out.rgba[static_cast<size_t>(oy) * ow * 4]);
    }
    SDL_UnlockSurface(surface);
    return out;
}

std::shared_ptr<Texture> TexturePool::fromSurface(SDL_Surface* surface) {
    return fromPixels(pixelsOfSurface(surface));
}

std::shared_ptr<Texture> TexturePool::fromCompressed(const CompressedImage& image) {
    // Data too short for its size is refused before a backend or decoder could read past its end.
    // The empty texture still tells its size and format.
    if (!*state_->open || image.width <= 0 || image.height <= 0 ||
        image.data.size() < etcLevelSize(image.width, image.height)) {
        return wrap(0, image.width, image.height, image.format);
    }
    TextureBackend& gpu = *state_->backend;
    // Both formats hold colour alone: every texel is opaque.
    auto opaque = [&](uint32_t id) {
        auto t = wrap(id, image.width, image.height, image.format);
        t->opaque_ = true;
        return t;
    };
    // Goes from least work to most: the format as it is, ETC1 under the ETC2 name, then decoding
    // to plain pixels.
    if (gpu.supportsCompressed(image.format)) return opaque(gpu.uploadCompressed(image));
    // ETC2 is a superset of ETC1, so the same blocks decode alike and only the label changes. It
    // does not work the other way, so ETC2 data is not offered as ETC1.
    if (image.format == TextureFormat::Etc1Rgb8 &&
        gpu.supportsCompressed(TextureFormat::Etc2Rgb8)) {
        CompressedImage asEtc2 = image;
        asEtc2.format = TextureFormat::Etc2Rgb8;
        return opaque(gpu.uploadCompressed(asEtc2));
    }
    std::optional<PixelImage> decoded = EtcDecoder::decode(image);
    if (!decoded) return wrap(0, image.width, image.height, image.format);
    // The texture keeps the source's format even though its pixels are now RGBA, so update() turns
    // it down like any compressed one.
    return opaque(gpu.uploadPixels(*decoded));
}

// Writes a rectangle in place, or changes nothing and returns false. The rectangle may touch the
// edge: x 10 with width 20 fits a texture 30 wide. `rowPixels` may exceed the width, so a region
// can be read out of a wider picture.
bool TexturePool::update(Texture& texture, const PixelRegion& region) {
    if (!texture.valid() || texture.shared() || texture.format() != TextureFormat::Rgba8 ||
        region.x < 0 || region.y < 0 || region.width <= 0 || region.height <= 0 ||
        region.x + region.width > texture.width() || region.y + region.height > texture.height() ||
        region.rowPixels < region.width || !region.pixels)
        return false;
    if (!state_->backend->updatePixels(texture.id_, region)) return false;
    // The revision moves only after an accepted write. Opacity can be lost here but not regained:
    // an opaque write over a texture with clear pixels leaves it marked as not opaque, even at
    // full size.
    texture.revision_ = Texture::nextRevision();
    // Known only while every write was opaque.
    texture.opaque_ = texture.opaque_ &&
                      opaquePixels(region.pixels, region.width, region.height, region.rowPixels);
    return true;
}

void TexturePool::invalidateAll() {
    // A second call, or a pool without a backend, stops here.
    if (!*state_->open) return;
    *state_->open = false;
    // A page is in this set once however many pictures lie on it, so its id is released once.
    for (uint32_t id : state_->live) state_->backend->release(id);
    state_->live.clear();
}

}  // namespace vh
