#include "platform/classic/TrueTypeFonts.h"

#include <SDL_ttf.h>

#include <algorithm>

namespace vh {

void TrueTypeFonts::Closer::operator()(TTF_Font* f) const {
    if (f) TTF_CloseFont(f);
}

TrueTypeFonts::TrueTypeFonts() {
    // The library counts its users: each set takes its own share and gives
    // back only that, so one set ending never closes the library under another.
    ready_ = TTF_Init() == 0;
}

TrueTypeFonts::~TrueTypeFonts() {
    open_.clear();
    if (ready_) TTF_Quit();
}

void TrueTypeFonts::registerFace(const std::string& name, Files files) {
    if (firstFace_.empty()) firstFace_ = name;
    faces_[name] = std::move(files);
    last_.reset();
    // Sizes opened before from other files are no longer right.
    for (auto it = open_.begin(); it != open_.end();) {
        const std::string& path = std::get<0>(it->first);
        it = path.rfind(name + "|", 0) == 0 ? open_.erase(it) : std::next(it);
    }
}

TrueTypeFonts::Files TrueTypeFonts::filesIn(const std::string& folder) {
    return {folder + "/text-regular.ttf", folder + "/text-bold.ttf", folder + "/text-italic.ttf",
            folder + "/text-bolditalic.ttf"};
}

TTF_Font* TrueTypeFonts::font(std::string_view face, int pixelSize, bool bold, bool italic,
                              bool underline) {
    if (!ready_) return nullptr;
    pixelSize = std::clamp(pixelSize, 1, 512);
    // Text is measured letter run by letter run, nearly always in the face
    // asked for just before.
    if (last_ && last_->face == face && last_->pixelSize == pixelSize && last_->bold == bold &&
        last_->italic == italic) {
        return styled(last_->font, last_->synthetic, underline);
    }
    auto it = faces_.find(std::string(face));
    if (it == faces_.end()) it = faces_.find(firstFace_);
    if (it == faces_.end()) return nullptr;
    const Files& f = it->second;
    // Prefer the drawn variant; fall back to the regular file styled by SDL_ttf.
    const std::string* wanted = bold && italic ? &f.boldItalic
                                : bold         ? &f.bold
                                : italic       ? &f.italic
                                               : &f.regular;
    int synthetic = 0;
    TTF_Font* font = nullptr;
    for (const std::string* path : {wanted, &f.regular}) {
        if (path->empty()) continue;
        const auto key = std::make_tuple(it->first + "|" + *path, pixelSize);
        auto found = open_.find(key);
        if (found == open_.end()) {
            // A file that cannot be opened is remembered as such: text is
            // measured many times a frame, and each try would read the disk.
            found = open_
                        .emplace(key, std::unique_ptr<TTF_Font, Closer>(
                                          TTF_OpenFont(path->c_str(), pixelSize)))
                        .first;
        }
        if (!found->second) continue;
        font = found->second.get();
        if (path != wanted)
            synthetic = (bold ? TTF_STYLE_BOLD : 0) | (italic ? TTF_STYLE_ITALIC : 0);
        break;
    }
    if (!font) return nullptr;
    last_ = Lookup{std::string(face), pixelSize, bold, italic, font, synthetic};
    return styled(font, synthetic, underline);
}

TTF_Font* TrueTypeFonts::styled(TTF_Font* font, int synthetic, bool underline) {
    const int style = synthetic | (underline ? TTF_STYLE_UNDERLINE : 0);
    if (TTF_GetFontStyle(font) != style) TTF_SetFontStyle(font, style);
    return font;
}

}  // namespace vh
