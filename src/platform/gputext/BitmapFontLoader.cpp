#include "platform/gputext/BitmapFontLoader.h"

#include <SDL_surface.h>

#include <algorithm>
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

// The atlas rows a font's glyphs are drawn from, and the one below them,
// which a smoothed glyph's lower edge still reads.
int rowsDrawnFrom(const BitmapFont& font) {
    int rows = 1;
    for (const auto& [id, glyph] : font.glyphs) rows = std::max(rows, glyph.y + glyph.height + 1);
    return std::min(rows, font.scaleH);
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
    std::vector<std::optional<PackedPixels>> pixels;
    for (const std::string& file : font->pages) {
        // Page names are plain file names beside the description: a name that
        // climbs out of the folder is not followed.
        pixels.push_back(isPlainPageName(file) ? pagePixels(folder + file) : std::nullopt);
    }
    // Only the rows the glyphs lie in reach the GPU: a large size's atlas
    // holds its glyphs in its top third or two, and the driver would hold
    // the empty rest as well. Cut only where every page is as tall as the
    // description says, so the glyphs' texture rows stay theirs.
    const int rows = rowsDrawnFrom(*font);
    const bool cut = rows < font->scaleH && std::all_of(pixels.begin(), pixels.end(), [&](auto& p) {
                         return !p || p->height == font->scaleH;
                     });
    std::vector<std::shared_ptr<Texture>> pages;
    for (std::optional<PackedPixels>& p : pixels) {
        if (p && cut) {
            p->bytes.resize(static_cast<size_t>(p->width) * static_cast<size_t>(p->channels) *
                            static_cast<size_t>(rows));
            p->height = rows;
        }
        pages.push_back(p ? textures.fromPacked(*p) : textures.fromPixels(PixelImage{}));
    }
    if (cut) font->scaleH = rows;
    return registry.add(std::make_shared<BitmapFont>(std::move(*font)), std::move(pages));
}

}  // namespace vh
