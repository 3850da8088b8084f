#include "downloaders/layer/MediaLayer.h"

#include <malloc.h>

#include "downloaders/files/PictureCodec.h"
#include "platform/runtime/Guarded.h"

namespace vh {

MediaLayer::MediaLayer(std::shared_ptr<FileStore> files, std::shared_ptr<HttpClient> http,
                       std::shared_ptr<MediaHost> host, Settings settings,
                       std::shared_ptr<Audio> audio)
    : files_(std::move(files)),
      http_(std::move(http)),
      host_(std::move(host)),
      deviceCache_(*files_, settings.deviceCache),
      bytes_(*files_, *http_, *host_),
      source_(bytes_, deviceCache_),
      pictures_(source_, settings.maxImagesCached),
      textures_(source_, pictures_, *files_, settings.textureLimits),
      packed_(bytes_),
      emblems_(bytes_),
      music_(bytes_, std::move(audio)) {
#ifdef __GLIBC__
    // Pictures of megabytes are decoded, shrunk and dropped as they come.
    // glibc raises its mapping threshold to the largest block freed so far,
    // so after the first picture every later one was cut from the heap and
    // left it in holes between the small blocks made meanwhile, which it
    // keeps (a duel's decodes grew it by 10-15 MB that nothing used). A fixed
    // threshold gives each large block a mapping of its own that goes back
    // to the system when freed.
    mallopt(M_MMAP_THRESHOLD, kOwnMappingBytes);
#endif
}

void MediaLayer::reclaimMemory() {
    malloc_trim(0);
}

bool MediaLayer::packagedFilesReachable() const {
    return files_->exists(Folder::App, "ui/" + std::string(kPlaceholder) + ".png");
}

std::shared_ptr<const BitmapData> MediaLayer::classicPlaceholder() {
    if (!classicPlaceholder_) {
        auto bytes = files_->read(Folder::App, "ui/" + std::string(kPlaceholder) + ".png");
        auto p = bytes ? PictureCodec::decode(*bytes) : std::nullopt;
        classicPlaceholder_ = std::make_shared<BitmapData>(
            p ? BitmapData::fromStraightRgba(p->width, p->height, p->rgba) : BitmapData());
    }
    return classicPlaceholder_;
}

std::shared_ptr<Texture> MediaLayer::gpuPlaceholder() {
    // A rebuilt or lost context empties every texture made in it.
    if (!gpuPlaceholder_ || !gpuPlaceholder_->valid())
        gpuPlaceholder_ = textures_.makeUnstored(kPlaceholder);
    return gpuPlaceholder_;
}

void MediaLayer::fetchUncached(const std::string& url,
                               std::function<void(std::optional<PixelImage>)> done) {
    bytes_.download(url, [done = std::move(done)](std::optional<std::string> bytes, bool) {
        if (!done) return;
        auto pixels = bytes ? PictureCodec::decode(*bytes) : std::nullopt;
        runGuarded([&] { done(std::move(pixels)); });
    });
}

void MediaLayer::changePending(bool gpu, int delta) {
    int& count = gpu ? pendingEx_ : pending_;
    count += delta;
    if (report_) runGuarded([&] { report_(gpu, count); });
}

}  // namespace vh
