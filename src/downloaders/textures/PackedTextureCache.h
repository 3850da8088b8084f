#pragma once

#include <memory>
#include <string>
#include <unordered_map>

#include "downloaders/files/LoaderCallers.h"
#include "downloaders/files/PictureSource.h"
#include "platform/gpu/TexturePool.h"

namespace vh {

// Compressed textures (ETC in KTX or PKM) by picture name, from the packaged
// files or the content host, sent to the GPU as they are. Requests are not
// joined: each one of a name not yet stored loads it, and the later arrival
// is answered with the texture the first one stored.
class PackedTextureCache {
  public:
    // The deck manager's two backgrounds.
    static constexpr const char* kDeckBackground = "ext/packed/deck_background.pkm";
    static constexpr const char* kDuelBackground = "ext/packed/duel_background.pkm";

    explicit PackedTextureCache(ByteSource& bytes) : bytes_(bytes) {}

    void fetchPackedTexture(const std::string& name,
                            std::weak_ptr<IVHPackedTextureLoaderCaller> caller);
    void flushTextures();
    bool isTextureCached(const std::string& name) const { return textures_.count(name) != 0; }
    std::shared_ptr<Texture> getCachedTexture(const std::string& name) const;

  private:
    void loaded(const std::string& name, const std::weak_ptr<IVHPackedTextureLoaderCaller>& caller,
                const std::optional<std::string>& bytes);

    ByteSource& bytes_;
    std::unordered_map<std::string, std::shared_ptr<Texture>> textures_;
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace vh
