#pragma once

#include <functional>
#include <memory>

#include "core/MediaCaches.h"
#include "downloaders/emblems/EmblemLoader.h"
#include "downloaders/files/DeviceCache.h"
#include "downloaders/files/PictureSource.h"
#include "downloaders/music/MusicLoader.h"
#include "downloaders/pictures/PictureCache.h"
#include "downloaders/textures/PackedTextureCache.h"
#include "downloaders/textures/TextureCache.h"

namespace vh {

// The client's media: the picture, texture, compressed-texture and emblem
// caches and the music loader on one file store and one HTTP client, the
// placeholders of the self-loading widgets and their pending counts. It is
// the core's MediaCaches, so the switcher's flushes and the start-up's wipe
// of the device pictures land here.
class MediaLayer : public MediaCaches, public std::enable_shared_from_this<MediaLayer> {
  public:
    struct Settings {
        // Only the phone and installer builds keep downloaded pictures.
        bool deviceCache = true;
        int maxImagesCached = 50;
        TextureCache::Limits textureLimits;
    };
    // The embedded picture every waiting widget shows.
    static constexpr const char* kPlaceholder = "blankLoading";

    // Blocks from this size up get a mapping of their own, freed to the
    // system with them (see the constructor); a card picture's decode is
    // ten times that.
    static constexpr int kOwnMappingBytes = 256 * 1024;

    MediaLayer(std::shared_ptr<FileStore> files, std::shared_ptr<HttpClient> http,
               std::shared_ptr<MediaHost> host, Settings settings,
               std::shared_ptr<Audio> audio = nullptr);

    PictureCache& pictures() { return pictures_; }
    TextureCache& textures() { return textures_; }
    PackedTextureCache& packedTextures() { return packed_; }
    EmblemLoader& emblems() { return emblems_; }
    MusicLoader& music() { return music_; }
    DeviceCache& deviceCache() { return deviceCache_; }
    MediaHost& host() { return *host_; }

    void flushTextures() override { textures_.flushTextures(); }
    void flushImages() override { pictures_.flushImages(); }
    void flushPackedTextures() override { packed_.flushTextures(); }
    void reclaimMemory() override;
    // The bitmap fonts register themselves again through the hook they set.
    void resetFonts() override {
        if (fontReset_) fontReset_();
    }
    void setFontReset(std::function<void()> reset) { fontReset_ = std::move(reset); }
    void clearCacheDisk() override { deviceCache_.clear(); }
    // A picture by its whole address, past the packaged files, the device's
    // copies and every cache: its pixels on a later turn, or none when the
    // download fails or is not a picture. Nothing is kept.
    void fetchUncached(const std::string& url, std::function<void(std::optional<PixelImage>)> done);
    bool packagedFilesReachable() const override;
    int pendingImages() const override { return pending_; }
    int pendingImagesEx() const override { return pendingEx_; }
    // Null for a layer no shared pointer holds.
    std::shared_ptr<MediaLayer> screenMedia() override { return weak_from_this().lock(); }

    // The classic placeholder's pixels (shared by every waiting picture).
    std::shared_ptr<const BitmapData> classicPlaceholder();
    // The GPU placeholder of the current context, made at its first need in
    // each context and never stored in the texture cache, so no flush frees
    // it.
    std::shared_ptr<Texture> gpuPlaceholder();
    // A widget started (+1) or ended (-1) a wait; the new count goes to the
    // reporter.
    void changePending(bool gpu, int delta);
    void setPendingReporter(std::function<void(bool gpu, int count)> report) {
        report_ = std::move(report);
    }

  private:
    std::shared_ptr<FileStore> files_;
    std::shared_ptr<HttpClient> http_;
    std::shared_ptr<MediaHost> host_;
    DeviceCache deviceCache_;
    ByteSource bytes_;
    PictureSource source_;
    PictureCache pictures_;
    TextureCache textures_;
    PackedTextureCache packed_;
    EmblemLoader emblems_;
    MusicLoader music_;
    std::shared_ptr<const BitmapData> classicPlaceholder_;
    std::shared_ptr<Texture> gpuPlaceholder_;
    int pending_ = 0;
    int pendingEx_ = 0;
    std::function<void(bool, int)> report_;
    std::function<void()> fontReset_;
};

}  // namespace vh
