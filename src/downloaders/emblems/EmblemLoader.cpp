/*
 * Serves an emblem from the pixels kept by id, or downloads and decodes it first, then answers the
 * caller with the bitmap or a texture made from it. Both fetch methods share one download path and
 * one store, so an emblem fetched as pixels later serves texture requests without a new download.
 */
#include "downloaders/emblems/EmblemLoader.h"

#include "downloaders/files/PictureCodec.h"
#include "downloaders/files/PictureNames.h"
#include "platform/gpu/TexturePool.h"
#include "platform/runtime/Guarded.h"

namespace vh {

std::string EmblemLoader::getClanLogoURL(const std::string& id) const {
    const MediaHost& host = bytes_.host();
    return host.emblemBaseURL() + PictureNames::encodeForAddress(id) +
           "?rnd=" + std::to_string(host.epochMs());
}

std::shared_ptr<Texture> EmblemLoader::textureOf(const BitmapData& data) {
    return bytes_.host().textures()->fromPixels(
        {data.width(), data.height(), data.toStraightRgba()});
}

void EmblemLoader::fetchImage(const std::string& id, std::weak_ptr<IVHClanLogoLoaderCaller> caller,
                              const std::string& tag) {
    if (auto it = bitmaps_.find(id); it != bitmaps_.end()) {
        if (auto c = caller.lock()) runGuarded([&] { c->imageLoaded(it->second, tag); });
        return;
    }
    download(id, std::move(caller), tag, false);
}

void EmblemLoader::fetchTexture(const std::string& id,
                                std::weak_ptr<IVHClanLogoLoaderCaller> caller,
                                const std::string& tag) {
    MediaHost& host = bytes_.host();
    // Without a usable texture pool the request ends unanswered; textureOf dereferences the pool
    // unchecked, so this test has to come first.
    if (host.gpuContextLoading() || !host.textures()) return;
    if (auto it = bitmaps_.find(id); it != bitmaps_.end()) {
        auto t = textureOf(*it->second);
        if (auto c = caller.lock()) runGuarded([&] { c->textureLoaded(t, tag); });
        return;
    }
    download(id, std::move(caller), tag, true);
}

void EmblemLoader::download(const std::string& id, std::weak_ptr<IVHClanLogoLoaderCaller> caller,
                            const std::string& tag, bool asTexture) {
    if (!PictureNames::acceptsId(id) || bytes_.host().emblemBaseURL().empty()) return;
    // The download can outlive this loader, so the handler tests this token before it touches a
    // member.
    std::weak_ptr<int> alive = alive_;
    bytes_.download(getClanLogoURL(id), [this, alive, id, caller, tag, asTexture](
                                            std::optional<std::string> bytes, bool) {
        if (!alive.lock() || !bytes) return;
        MediaHost& host = bytes_.host();
        if (asTexture && (host.gpuContextLoading() || !host.textures())) return;
        // Two requests for one id can both download; the later one finds the slot filled and
        // reuses its bitmap. A body that does not decode must give the empty slot back, or
        // isStored would report the id.
        auto& stored = bitmaps_[id];
        if (!stored) {
            auto p = PictureCodec::decode(*bytes);
            if (!p) {
                bitmaps_.erase(id);
                return;
            }
            stored = std::make_shared<BitmapData>(
                BitmapData::fromStraightRgba(p->width, p->height, p->rgba));
        }
        // An own reference, since a callback that flushes the store would invalidate the map slot.
        auto data = stored;
        auto c = caller.lock();
        if (!c) return;
        if (asTexture) {
            auto t = textureOf(*data);
            runGuarded([&] { c->textureLoaded(t, tag); });
        } else {
            runGuarded([&] { c->imageLoaded(data, tag); });
        }
    });
}

void EmblemLoader::flushImages() {
    // Emptied through the shared pointer, so receivers that still hold a bitmap lose its pixels
    // too.
    for (auto& [id, data] : bitmaps_) *data = BitmapData();
    bitmaps_.clear();
}

}  // namespace vh
