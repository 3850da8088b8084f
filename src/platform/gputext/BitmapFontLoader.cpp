#include "platform/gputext/BitmapFontLoader.h"

#include <SDL_surface.h>

#include <fstream>
#include <map>
#include <optional>
#include <sstream>

#include "platform/gpu/TexturePool.h"
#include "platform/gpu/ZeroRuns.h"
#include "platform/picture/PictureFile.h"
#include "platform/text/BitmapFont.h"

namespace vh {

namespace {

// An atlas's packed pixels as kept between contexts.
struct KeptPage {
    int width = 0;
    int height = 0;
    int channels = 0;
    bool premultiplied = false;
    ZeroRuns bytes;
};

// Atlas pixels by path, for the whole process.
struct PageCache {
    std::map<std::string, KeptPage, std::less<>> pages;
    size_t decoded = 0;
    size_t bytes = 0;
};

PageCache& pageCache() {
    static PageCache cache;
    return cache;
}

// Packed from the decoded rows in place: an atlas is up to 4 MB as RGBA, and
// a converted copy and a copy of that beside it made the peak of a duel
// whose labels first used a size. Premultiplied once here, as the GPU holds
// them.
PackedPixels packSurface(SDL_Surface* decoded) {
    SurfacePtr converted;
    SDL_Surface* s = decoded;
    if (s->format->format != SDL_PIXELFORMAT_RGBA32) {
        converted.reset(SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0));
        s = converted.get();
    }
    if (!s || s->w <= 0 || s->h <= 0 || SDL_LockSurface(s) != 0) return {};
    const PixelRows rows{s->w, s->h, static_cast<const uint8_t*>(s->pixels),
                         static_cast<size_t>(s->pitch), false};
    PackedPixels packed = packPixels(rows, true);
    SDL_UnlockSurface(s);
    return packed;
}

// The pixels of the atlas at that path, decoded on the first ask. A page
// that cannot be read is not kept, so the next registration tries it again.
std::optional<PackedPixels> pagePixels(const std::string& path) {
    PageCache& cache = pageCache();
    if (auto it = cache.pages.find(path); it != cache.pages.end()) {
        const KeptPage& kept = it->second;
        auto bytes = withZeroRuns(kept.bytes);
        if (!bytes) return std::nullopt;
        return PackedPixels{kept.width, kept.height, kept.channels, std::move(*bytes),
                            kept.premultiplied};
    }
    ++cache.decoded;
    SurfacePtr s = loadPictureFile(path);
    if (!s) return std::nullopt;
    PackedPixels pixels = packSurface(s.get());
    s.reset();
    if (pixels.width <= 0) return std::nullopt;
    KeptPage kept{pixels.width, pixels.height, pixels.channels, pixels.premultiplied,
                  withoutZeroRuns(pixels.bytes)};
    cache.bytes += kept.bytes.records.size();
    cache.pages.emplace(path, std::move(kept));
    return pixels;
}

}  // namespace

size_t bitmapFontPagesDecoded() {
    return pageCache().decoded;
}

size_t bitmapFontPageBytesKept() {
    return pageCache().bytes;
}

bool isPlainPageName(std::string_view file) {
    return !file.empty() && file.find('/') == std::string_view::npos &&
           file.find('\\') == std::string_view::npos && file.find('\0') == std::string_view::npos &&
           file != "." && file != "..";
}

bool loadBitmapFont(FontRegistry& registry, TexturePool& textures,
                    const std::string& descriptionPath) {
    std::ifstream in(descriptionPath, std::ios::binary);
    if (!in) return false;
    std::stringstream ss;
    ss << in.rdbuf();
    auto font = parseBitmapFont(ss.str());
    if (!font || font->face.empty()) return false;
    const size_t slash = descriptionPath.find_last_of('/');
    const std::string folder =
        slash == std::string::npos ? std::string() : descriptionPath.substr(0, slash + 1);
    std::vector<std::shared_ptr<Texture>> pages;
    for (const std::string& file : font->pages) {
        // Page names are plain file names beside the description: a name that
        // climbs out of the folder is not followed.
        auto pixels = isPlainPageName(file) ? pagePixels(folder + file) : std::nullopt;
        pages.push_back(pixels ? textures.fromPacked(*pixels) : textures.fromPixels(PixelImage{}));
    }
    return registry.add(std::make_shared<BitmapFont>(std::move(*font)), std::move(pages));
}

}  // namespace vh
