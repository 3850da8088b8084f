/*
 * Loads SDL_ttf when first needed, hands out fonts by face name, pixel size and style, and
 * measures text in them. A request tries the list of earlier answers, then the registered faces
 * and the opened fonts, and last the font file, which is read whole into memory. The list of
 * answers and the width table hold plain font pointers, so registering a face empties both. One
 * opened font serves several styles, so a caller must use it before asking for another.
 */
#include "platform/classic/TrueTypeFonts.h"
#include "platform/classic/TrueTypeLibrary.h"

#include <dlfcn.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <type_traits>

namespace vh {

// The static initialiser runs once, so a failed load is remembered as null too. The handle is
// never closed, which keeps the function pointers valid until the process ends.
const TrueTypeLibrary* TrueTypeLibrary::get() {
    static const TrueTypeLibrary* const opened = []() -> const TrueTypeLibrary* {
        void* library = dlopen("libSDL2_ttf-2.0.so.0", RTLD_NOW | RTLD_LOCAL);
        if (!library) return nullptr;
        static TrueTypeLibrary l;
        const auto find = [library](auto& fn, const char* name) {
            fn = reinterpret_cast<std::remove_reference_t<decltype(fn)>>(dlsym(library, name));
            return fn != nullptr;
        };
        const bool whole =
            find(l.init, "TTF_Init") && find(l.quit, "TTF_Quit") &&
            find(l.openFontRw, "TTF_OpenFontRW") && find(l.closeFont, "TTF_CloseFont") &&
            find(l.getFontStyle, "TTF_GetFontStyle") && find(l.setFontStyle, "TTF_SetFontStyle") &&
            find(l.fontAscent, "TTF_FontAscent") && find(l.fontLineSkip, "TTF_FontLineSkip") &&
            find(l.sizeUtf8, "TTF_SizeUTF8") && find(l.renderUtf8Blended, "TTF_RenderUTF8_Blended");
        return whole ? &l : nullptr;
    }();
    return opened;
}

void TrueTypeFonts::Closer::operator()(TTF_Font* f) const {
    // A font exists only if the library was opened.
    if (f) TrueTypeLibrary::get()->closeFont(f);
}

TrueTypeFonts::TrueTypeFonts() = default;

TrueTypeFonts::~TrueTypeFonts() {
    // Fonts are closed while this set's share of the library still holds; left to the members' own
    // destruction, they would close after quit.
    open_.clear();
    found_.clear();
    if (ttf_) ttf_->quit();
}

void TrueTypeFonts::registerFace(const std::string& name, Files files) {
    if (firstFace_.empty()) firstFace_ = name;
    faces_[name] = std::move(files);
    // Both go by font address: found_ would point at fonts closed below, and a font opened later
    // at the same address would be given the old widths.
    found_.clear();
    widths_.clear();
    // Sizes opened before from other files are no longer right.
    for (auto it = open_.begin(); it != open_.end();) {
        // Keys begin with the face name and a bar, so registering "A" drops "A|x.ttf" at each size
        // but leaves "AB|x.ttf".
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
    if (!started_) {
        started_ = true;
        // The library counts its users: each set takes its own share and
        // gives back only that, so one set ending never closes the library
        // under another.
        const TrueTypeLibrary* ttf = TrueTypeLibrary::get();
        if (ttf && ttf->init() == 0) ttf_ = ttf;
    }
    if (!ttf_) return nullptr;
    // Clamped before the lookups, so sizes 600 and 512 share one entry.
    pixelSize = std::clamp(pixelSize, 1, 512);
    // Text is measured letter run by letter run in the few faces and sizes
    // of a screen's formats.
    for (const Lookup& l : found_) {
        if (l.pixelSize == pixelSize && l.bold == bold && l.italic == italic && l.face == face) {
            return styled(*ttf_, l.font, l.synthetic, underline);
        }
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
    // Bold italic without its own file goes straight to the regular one, never to the bold one.
    // For a plain request both entries are the same path, and the second pass finds nothing new.
    for (const std::string* path : {wanted, &f.regular}) {
        if (path->empty()) continue;
        const auto key = std::make_tuple(it->first + "|" + *path, pixelSize);
        auto found = open_.find(key);
        if (found == open_.end()) {
            // A file that cannot be opened is remembered as such: text is
            // measured many times a frame, and each try would read the disk.
            Open opened{fileBytes(*path), nullptr};
            if (opened.file) {
                // The stream reads the bytes in place without copying them, so opened.file must
                // live as long as the font. The 1 lets the library close the stream itself.
                SDL_RWops* rw =
                    SDL_RWFromConstMem(opened.file->data(), static_cast<int>(opened.file->size()));
                if (rw) opened.font.reset(ttf_->openFontRw(rw, 1, pixelSize));
            }
            found = open_.emplace(key, std::move(opened)).first;
        }
        if (!found->second.font) continue;
        font = found->second.font.get();
        if (path != wanted)
            synthetic = (bold ? TTF_STYLE_BOLD : 0) | (italic ? TTF_STYLE_ITALIC : 0);
        break;
    }
    if (!font) return nullptr;
    found_.push_back(Lookup{std::string(face), pixelSize, bold, italic, font, synthetic});
    return styled(*ttf_, font, synthetic, underline);
}

std::shared_ptr<const TrueTypeFonts::Bytes> TrueTypeFonts::fileBytes(const std::string& path) {
    // Held weakly: another size opened while an entry of open_ holds the file shares its bytes,
    // which are freed with the last holder.
    if (auto known = files_[path].lock()) return known;
    SDL_RWops* in = SDL_RWFromFile(path.c_str(), "rb");
    if (!in) return nullptr;
    const Sint64 size = SDL_RWsize(in);
    std::shared_ptr<Bytes> bytes;
    if (size > 0 && size <= INT32_MAX) {
        bytes = std::make_shared<Bytes>(static_cast<size_t>(size));
        if (SDL_RWread(in, bytes->data(), 1, bytes->size()) != bytes->size()) bytes.reset();
    }
    SDL_RWclose(in);
    if (bytes) files_[path] = bytes;
    return bytes;
}

std::optional<int> TrueTypeFonts::widthOf(TTF_Font* font, std::string_view text) {
    if (!font) return std::nullopt;
    const int style = ttf_->getFontStyle(font);
    Width* slot = nullptr;
    if (text.size() <= kMaxRememberedBytes) {
        if (widths_.empty()) widths_.resize(kWidthSlots);
        const size_t h = std::hash<std::string_view>{}(text) ^ std::hash<const void*>{}(font) ^
                         static_cast<size_t>(style) * 0x9E3779B9u;
        // A text has one possible slot, and a newcomer that lands there overwrites it. Hence the
        // full comparison of font, style, length and bytes; an unused slot has a null font and
        // never matches.
        slot = &widths_[h % kWidthSlots];
        if (slot->font == font && slot->style == style && slot->length == text.size() &&
            std::memcmp(slot->text, text.data(), text.size()) == 0)
            return slot->width;
    }
    int w = 0, h = 0;
    if (ttf_->sizeUtf8(font, std::string(text).c_str(), &w, &h) != 0) return std::nullopt;
    if (slot) {
        slot->font = font;
        slot->style = style;
        slot->width = w;
        slot->length = static_cast<uint8_t>(text.size());
        std::memcpy(slot->text, text.data(), text.size());
    }
    return w;
}

TTF_Font* TrueTypeFonts::styled(const TrueTypeLibrary& ttf, TTF_Font* font, int synthetic,
                                bool underline) {
    const int style = synthetic | (underline ? TTF_STYLE_UNDERLINE : 0);
    if (ttf.getFontStyle(font) != style) ttf.setFontStyle(font, style);
    return font;
}

}  // namespace vh
