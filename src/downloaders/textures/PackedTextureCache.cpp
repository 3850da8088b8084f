/*
 * Turns compressed texture files into GPU textures and keeps them by name until a flush. A stored
 * texture is handed over inside the call; otherwise the bytes are loaded, parsed and uploaded in
 * loaded, which answers the one caller its request carried.
 */
#include "downloaders/textures/PackedTextureCache.h"

#include "downloaders/files/PictureNames.h"
#include "platform/gpu/CompressedTextureFile.h"
#include "platform/runtime/Guarded.h"

namespace vh {

void PackedTextureCache::fetchPackedTexture(const std::string& name,
                                            std::weak_ptr<IVHPackedTextureLoaderCaller> caller) {
    if (auto it = textures_.find(name); it != textures_.end()) {
        if (auto c = caller.lock()) runGuarded([&] { c->textureLoaded(it->second); });
        return;
    }
    // A refused name ends here without a call to the caller.
    if (!PictureNames::acceptsPicture(name)) return;
    std::weak_ptr<int> alive = alive_;
    bytes_.load(name, name, [this, alive, name, caller](std::optional<std::string> bytes, bool) {
        if (alive.lock()) loaded(name, caller, bytes);
    });
}

void PackedTextureCache::loaded(const std::string& name,
                                const std::weak_ptr<IVHPackedTextureLoaderCaller>& caller,
                                const std::optional<std::string>& bytes) {
    MediaHost& host = bytes_.host();
    // Asked for on arrival, not at the request: the GPU context may have changed while the bytes
    // were loading.
    TexturePool* pool = host.textures();
    if (!bytes || host.gpuContextLoading() || !pool) return;
    auto& stored = textures_[name];
    // When an earlier arrival has filled the entry, these bytes are dropped unparsed.
    if (!stored) {
        const auto* data = reinterpret_cast<const uint8_t*>(bytes->data());
        auto image = CompressedTextureFile::parse({data, bytes->size()});
        // An answer that is no texture (an error page, a cut file) stores
        // nothing, so the next request loads anew.
        if (!image) {
            textures_.erase(name);
            return;
        }
        stored = pool->fromCompressed(*image);
    }
    // Keeps the texture alive if the caller flushes the cache while it is told.
    auto texture = stored;
    if (auto c = caller.lock()) runGuarded([&] { c->textureLoaded(texture); });
}

void PackedTextureCache::flushTextures() {
    // Callers may still share these textures, so they are disposed and not just let go.
    for (auto& [name, t] : textures_) t->dispose();
    textures_.clear();
}

std::shared_ptr<Texture> PackedTextureCache::getCachedTexture(const std::string& name) const {
    auto it = textures_.find(name);
    return it == textures_.end() ? nullptr : it->second;
}

}  // namespace vh
