#include "platform/gputext/BitmapFontLoader.h"

#include <SDL_surface.h>

#include <fstream>
#include <map>
#include <sstream>

#include "platform/gpu/TexturePool.h"
#include "platform/picture/PictureFile.h"
#include "platform/text/BitmapFont.h"

namespace vh {

namespace {

// Atlas pixels by path, for the whole process.
struct PageCache {
    std::map<std::string, std::shared_ptr<const PackedPixels>, std::less<>> pages;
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
std::shared_ptr<const PackedPixels> pagePixels(const std::string& path) {
    PageCache& cache = pageCache();
    if (auto it = cache.pages.find(path); it != cache.pages.end()) return it->second;
    ++cache.decoded;
    SurfacePtr s = loadPictureFile(path);
    if (!s) return nullptr;
    auto pixels = std::make_shared<const PackedPixels>(packSurface(s.get()));
    if (pixels->width <= 0) return nullptr;
    cache.bytes += pixels->bytes.size();
    cache.pages.emplace(path, pixels);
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
        auto pixels = isPlainPageName(file) ? pagePixels(folder + file) : nullptr;
        pages.push_back(pixels ? textures.fromPacked(*pixels) : textures.fromPixels(PixelImage{}));
    }
    return registry.add(std::make_shared<BitmapFont>(std::move(*font)), std::move(pages));
}

}  // namespace vh
