#include "downloaders/files/DeviceCache.h"

#include <cctype>

#include "downloaders/files/PictureCodec.h"
#include "platform/storage/FileStore.h"

namespace vh {

namespace {

void eraseFirst(std::string& s, std::string_view what) {
    if (auto at = s.find(what); at != std::string::npos) s.erase(at, what.size());
}

// Ends every file the cache writes: the name's length (four bytes, most
// significant first) and this mark come after the name. No PNG or JPEG
// ends so, and a file cut short loses it.
constexpr std::string_view kMark = "vhpicture";
constexpr size_t kLengthBytes = 4;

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

bool DeviceCache::save(std::string_view name, std::string bytes) {
    if (!enabled_) return false;
    for (const std::string& file : candidates(name)) {
        if (writes_->pending.count(file) || files_.exists(Folder::Storage, file)) continue;
        writes_->pending[file] = writes_->wipes;
        std::weak_ptr<Writes> weak = writes_;
        FileStore* files = &files_;
        // Unsynced: a file cut by a crash is found damaged and fetched again.
        files_.writeAsync(Folder::Storage, file, pack(name, std::move(bytes)),
                          [weak, files, file](bool written) {
                              auto writes = weak.lock();
                              if (!writes) return;
                              auto node = writes->pending.extract(file);
                              // Stored before a wipe that came while it was
                              // being written: it goes as the wipe's files did.
                              if (written && !node.empty() && node.mapped() != writes->wipes)
                                  files->remove(Folder::Storage, file);
                          });
        return true;
    }
    return false;
}

void DeviceCache::clear() {
    if (!enabled_) return;
    ++writes_->wipes;
    for (const std::string& file : files_.list(Folder::Storage)) {
        if (file.find("vhimg_") == std::string::npos) continue;
        if (!files_.remove(Folder::Storage, file)) return;
    }
}

std::string DeviceCache::pack(std::string_view name, std::string bytes) {
    bytes.reserve(bytes.size() + name.size() + kLengthBytes + kMark.size());
    bytes += name;
    for (int shift = 24; shift >= 0; shift -= 8)
        bytes += static_cast<char>((name.size() >> shift) & 0xFF);
    bytes += kMark;
    return bytes;
}

std::optional<DeviceCache::Stored> DeviceCache::unpack(std::string_view file) {
    if (file.ends_with(kMark) && file.size() >= kMark.size() + kLengthBytes) {
        const size_t lengthAt = file.size() - kMark.size() - kLengthBytes;
        size_t length = 0;
        for (size_t i = 0; i < kLengthBytes; ++i)
            length = length << 8 | static_cast<unsigned char>(file[lengthAt + i]);
        if (length == 0 || length > lengthAt) return std::nullopt;
        return Stored{std::string(file.substr(lengthAt - length, length)),
                      file.substr(0, lengthAt - length)};
    }
    // Written by an earlier run: a PNG with the name in a text chunk.
    if (auto tag = PictureCodec::pngTag(file)) return Stored{std::move(*tag), file};
    return std::nullopt;
}

}  // namespace vh
