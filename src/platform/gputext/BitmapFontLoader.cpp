#include "platform/gputext/BitmapFontLoader.h"

#include <fstream>
#include <sstream>

#include "platform/gpu/TexturePool.h"
#include "platform/picture/PictureFile.h"
#include "platform/text/BitmapFont.h"

namespace vh {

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
        SurfacePtr s = isPlainPageName(file) ? loadPictureFile(folder + file) : nullptr;
        pages.push_back(s ? textures.fromSurface(s.get()) : textures.fromPixels(PixelImage{}));
    }
    return registry.add(std::make_shared<BitmapFont>(std::move(*font)), std::move(pages));
}

}  // namespace vh
