#pragma once

#include <memory>
#include <string>
#include <unordered_map>

#include "downloaders/files/LoaderCallers.h"
#include "downloaders/files/PictureSource.h"
#include "platform/classic/BitmapData.h"

namespace vh {

// Kingdom emblems from the emblem host, by kingdom id: stored as classic
// pixels, handed out as those pixels or as a new texture per request, with
// the caller's tag. Every request of an id not yet stored downloads it.
class EmblemLoader {
  public:
    explicit EmblemLoader(ByteSource& bytes) : bytes_(bytes) {}

    void fetchImage(const std::string& id, std::weak_ptr<IVHClanLogoLoaderCaller> caller,
                    const std::string& tag);
    void fetchTexture(const std::string& id, std::weak_ptr<IVHClanLogoLoaderCaller> caller,
                      const std::string& tag);
    void flushImages();
    bool isStored(const std::string& id) const { return bitmaps_.count(id) != 0; }
    // The emblem's address, with a fresh query that passes every HTTP cache.
    std::string getClanLogoURL(const std::string& id) const;

  private:
    void download(const std::string& id, std::weak_ptr<IVHClanLogoLoaderCaller> caller,
                  const std::string& tag, bool asTexture);
    std::shared_ptr<Texture> textureOf(const BitmapData& data);

    ByteSource& bytes_;
    std::unordered_map<std::string, std::shared_ptr<BitmapData>> bitmaps_;
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace vh
