#include "downloaders/files/DeviceCache.h"

#include <cctype>

#include "downloaders/files/PictureCodec.h"
#include "platform/storage/FileStore.h"

namespace vh {

namespace {

void eraseFirst(std::string& s, std::string_view what) {
    if (auto at = s.find(what); at != std::string::npos) s.erase(at, what.size());
}

}  // namespace

std::string DeviceCache::cleanImageName(std::string_view name) {
    const size_t slash = name.rfind('/');
    std::string last(slash == std::string_view::npos ? name : name.substr(slash + 1));
    for (char& c : last) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    eraseFirst(last, ".png");
    eraseFirst(last, ".jpg");
    return "vhimg_" + last;
}

std::string DeviceCache::collisionFreeName(std::string_view name) {
    std::string out = "vhimg_=";
    for (char c : name) {
        if (c == '/') {
            out += '=';
        } else if (c >= 'A' && c <= 'Z') {
            out += '^';
            out += static_cast<char>(c - 'A' + 'a');
        } else {
            out += c;
        }
    }
    return out;
}

std::vector<std::string> DeviceCache::candidates(std::string_view name) const {
    if (!enabled_) return {};
    return {cleanImageName(name), collisionFreeName(name)};
}

bool DeviceCache::save(std::string_view name, const PixelImage& pixels) {
    if (!enabled_) return false;
    for (const std::string& file : candidates(name)) {
        if (files_.exists(Folder::Storage, file)) continue;
        auto png = PictureCodec::encodePng(pixels, name);
        // Unsynced: a file cut by a crash is found damaged and fetched again.
        return png && files_.writeUnsynced(Folder::Storage, file, *png);
    }
    return false;
}

void DeviceCache::clear() {
    if (!enabled_) return;
    for (const std::string& file : files_.list(Folder::Storage)) {
        if (file.find("vhimg_") == std::string::npos) continue;
        if (!files_.remove(Folder::Storage, file)) return;
    }
}

}  // namespace vh
