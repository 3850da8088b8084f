#include "platform/gputext/BitmapFontLoader.h"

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
    std::map<std::string, std::shared_ptr<const PixelImage>, std::less<>> pages;
    size_t decoded = 0;
};

PageCache& pageCache() {
    static PageCache cache;
    return cache;
}

// The pixels of the atlas at that path, decoded on the first ask. A page
// that cannot be read is not kept, so the next registration tries it again.
std::shared_ptr<const PixelImage> pagePixels(const std::string& path) {
    PageCache& cache = pageCache();
    if (auto it = cache.pages.find(path); it != cache.pages.end()) return it->second;
    ++cache.decoded;
    SurfacePtr s = loadPictureFile(path);
    if (!s) return nullptr;
    auto pixels = std::make_shared<const PixelImage>(pixelsOfSurface(s.get()));
    cache.pages.emplace(path, pixels);
    return pixels;
}

}  // namespace

size_t bitmapFontPagesDecoded() {
    return pageCache().decoded;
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
        pages.push_back(textures.fromPixels(pixels ? *pixels : PixelImage{}));
    }
    return registry.add(std::make_shared<BitmapFont>(std::move(*font)), std::move(pages));
}

}  // namespace vh
