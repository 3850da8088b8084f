#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vh {

class FileStore;

// The device picture cache: one file per downloaded picture in the storage
// folder, named "vhimg_" and the picture's last segment, lower-cased,
// without ".png" and ".jpg". Pictures of different folders can share that
// name, so each file carries the whole picture name it holds; a picture
// whose short name is taken by another gets a file named after its whole
// name, which no other picture can share. Builds without the cache never
// read, write or clear it.
//
// A file holds the picture's bytes as they were downloaded (a PNG or a
// JPEG, never encoded again) and the picture's name after them, where no
// decoder reads. Files of earlier runs are PNGs that carry the name in a
// text chunk instead; both read back.
class DeviceCache {
  public:
    // What a cache file holds: the picture's whole name and its bytes as
    // they were downloaded (a view into the file).
    struct Stored {
        std::string name;
        std::string_view bytes;
    };

    DeviceCache(FileStore& files, bool enabled) : files_(files), enabled_(enabled) {}

    bool enabled() const { return enabled_; }
    static std::string cleanImageName(std::string_view name);
    // "vhimg_=" and the whole name, "/" as "=" and capitals as "^" and the
    // letter: unique per name, also on a folder that ignores letter case.
    static std::string collisionFreeName(std::string_view name);
    // The files that may hold the picture, in the order to try them.
    std::vector<std::string> candidates(std::string_view name) const;
    // Stores the downloaded bytes of the picture once, off the frame loop
    // (the file appears when the store's background write is done): under
    // the short name when free, else the unique one; an existing file, or
    // one being written, is never replaced. False when nothing is written.
    bool save(std::string_view name, std::string bytes);
    // Deletes every plain file of the storage folder with "vhimg_" in its
    // name; a failure ends the sweep. A file whose write was under way goes
    // once it lands.
    void clear();

    // The file that save writes for these bytes.
    static std::string pack(std::string_view name, std::string bytes);
    // The picture a file holds; none for a file that names none (cut,
    // damaged, or not written by the cache).
    static std::optional<Stored> unpack(std::string_view file);

  private:
    // The writes under way, shared with their completions, which may come
    // after the cache is gone.
    struct Writes {
        // File name to the number of wipes done when its write began.
        std::map<std::string, uint64_t> pending;
        uint64_t wipes = 0;
    };

    FileStore& files_;
    bool enabled_;
    std::shared_ptr<Writes> writes_ = std::make_shared<Writes>();
};

}  // namespace vh
