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
    std::map<std::string, std::shared_ptr<const PackedPixels>, std::less<>> pages;
    size_t decoded = 0;
    size_t bytes = 0;
};

PageCache& pageCache() {
    static PageCache cache;
    return cache;
}

// The pixels of the atlas at that path, decoded on the first ask. A page
// that cannot be read is not kept, so the next registration tries it again.
std::shared_ptr<const PackedPixels> pagePixels(const std::string& path) {
    PageCache& cache = pageCache();
    if (auto it = cache.pages.find(path); it != cache.pages.end()) return it->second;
    ++cache.decoded;
    SurfacePtr s = loadPictureFile(path);
    if (!s) return nullptr;
    auto pixels = std::make_shared<const PackedPixels>(packPixels(pixelsOfSurface(s.get())));
    cache.bytes += pixels->bytes.size();
    cache.pages.emplace(path, pixels);
    return pixels;
}

}  // namespace

PackedPixels packPixels(PixelImage image) {
    PackedPixels packed{image.width, image.height, 1, {}, image.premultiplied};
    const size_t n = image.rgba.size() / 4;
    const uint8_t* px = image.rgba.data();
    for (size_t i = 0; i < n && packed.channels < 4; ++i) {
        const uint8_t* p = px + i * 4;
        if (p[0] != p[1] || p[0] != p[2]) {
            packed.channels = 4;
        } else if (p[0] != 255) {
            packed.channels = 2;
        }
    }
    if (packed.channels == 4 || image.rgba.size() != n * 4) {
        packed.channels = 4;
        packed.bytes = std::move(image.rgba);
        return packed;
    }
    packed.bytes.resize(n * static_cast<size_t>(packed.channels));
    uint8_t* out = packed.bytes.data();
    for (size_t i = 0; i < n; ++i) {
        const uint8_t* p = px + i * 4;
        if (packed.channels == 2) *out++ = p[0];
        *out++ = p[3];
    }
    return packed;
}

PixelImage unpackPixels(const PackedPixels& packed, bool premultiply) {
    PixelImage image{packed.width, packed.height, {}, packed.premultiplied};
    const bool multiply = premultiply && !packed.premultiplied;
    if (packed.channels == 4) {
        image.rgba = packed.bytes;
        if (multiply) {
            for (size_t i = 0; i + 3 < image.rgba.size(); i += 4) {
                const unsigned a = image.rgba[i + 3];
                for (size_t k = 0; k < 3; ++k)
                    image.rgba[i + k] = static_cast<uint8_t>((image.rgba[i + k] * a + 127) / 255);
            }
        }
    } else {
        // Each context uploads the pages again, so grey and alpha become
        // premultiplied RGBA in the one pass that writes them.
        const size_t n = packed.channels > 0 ? packed.bytes.size() / packed.channels : 0;
        image.rgba.resize(n * 4);
        const uint8_t* in = packed.bytes.data();
        uint8_t* out = image.rgba.data();
        if (packed.channels == 2) {
            for (size_t i = 0; i < n; ++i, in += 2, out += 4) {
                const unsigned a = in[1];
                const auto c = static_cast<uint8_t>(multiply ? (in[0] * a + 127) / 255 : in[0]);
                out[0] = out[1] = out[2] = c;
                out[3] = in[1];
            }
        } else {
            for (size_t i = 0; i < n; ++i, ++in, out += 4) {
                // White times its alpha is the alpha.
                out[0] = out[1] = out[2] = multiply ? *in : 255;
                out[3] = *in;
            }
        }
    }
    image.premultiplied = image.premultiplied || multiply;
    return image;
}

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
        pages.push_back(textures.fromPixels(pixels ? unpackPixels(*pixels, true) : PixelImage{}));
    }
    return registry.add(std::make_shared<BitmapFont>(std::move(*font)), std::move(pages));
}

}  // namespace vh
