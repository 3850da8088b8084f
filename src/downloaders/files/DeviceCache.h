#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/gpu/TextureFormat.h"

namespace vh {

class FileStore;

// The device picture cache: one PNG per downloaded picture in the storage
// folder, named "vhimg_" and the picture's last segment, lower-cased,
// without ".png" and ".jpg". Pictures of different folders can share that
// name, so each file carries the whole picture name it holds; a picture
// whose short name is taken by another gets a file named after its whole
// name, which no other picture can share. Builds without the cache never
// read, write or clear it.
class DeviceCache {
  public:
    DeviceCache(FileStore& files, bool enabled) : files_(files), enabled_(enabled) {}

    bool enabled() const { return enabled_; }
    static std::string cleanImageName(std::string_view name);
    // "vhimg_=" and the whole name, "/" as "=" and capitals as "^" and the
    // letter: unique per name, also on a folder that ignores letter case.
    static std::string collisionFreeName(std::string_view name);
    // The files that may hold the picture, in the order to try them.
    std::vector<std::string> candidates(std::string_view name) const;
    // Writes the picture once: the short name when free, else the unique
    // one; an existing file is never replaced. False when nothing was
    // written.
    bool save(std::string_view name, const PixelImage& pixels);
    // Deletes every plain file of the storage folder with "vhimg_" in its
    // name; a failure ends the sweep.
    void clear();

  private:
    FileStore& files_;
    bool enabled_;
};

}  // namespace vh
