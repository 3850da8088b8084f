#include "platform/gputext/BitmapFontLoader.h"

#include <SDL_image.h>

#include <fstream>
#include <sstream>

#include "platform/gpu/TexturePool.h"
#include "platform/text/BitmapFont.h"

namespace vh {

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
        const bool plain = !file.empty() && file.find('/') == std::string::npos &&
                           file.find('\\') == std::string::npos && file != "." && file != "..";
        SDL_Surface* s = plain ? IMG_Load((folder + file).c_str()) : nullptr;
        pages.push_back(s ? textures.fromSurface(s) : textures.fromPixels(PixelImage{}));
        if (s) SDL_FreeSurface(s);
    }
    return registry.add(std::make_shared<BitmapFont>(std::move(*font)), std::move(pages));
}

}  // namespace vh
