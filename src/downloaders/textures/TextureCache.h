#pragma once

#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "downloaders/files/LoaderCallers.h"
#include "downloaders/files/PictureSource.h"
#include "downloaders/pictures/PictureCache.h"
#include "platform/gpu/TexturePool.h"

namespace vh {

// The GPU textures by picture name, and those of the embedded pictures
// under "embedded/<name>". Requests made while a GPU context is being built
// get no answer, and loads that end then are dropped, since nothing can be
// made in a context that does not exist yet. Pictures that came from the
// content host are written to the device cache.
class TextureCache {
  public:
    struct Limits {
        int textures = 0;
        int cards = 15;
        int cardsLow = 12;
    };
    TextureCache(PictureSource& source, PictureCache& pictures, FileStore& files, Limits limits)
        : source_(source), pictures_(pictures), files_(files), limits_(limits) {}

    // The embedded picture's texture (ui/<name>.png of the packaged files),
    // stored when `cache` is set; an empty texture while no context exists.
    std::shared_ptr<Texture> getTextureFromBitmap(std::string_view embedded, bool cache = true);
    // A texture made from the embedded picture that no flush frees.
    std::shared_ptr<Texture> makeUnstored(std::string_view embedded);
    // Card pictures (not their thumbnails) arrive shrunk to fit
    // kCardPictureTexels each way where the device's files hold them: the
    // table and the hand show them at a fraction of their size.
    void fetchTexture(const std::string& name, std::weak_ptr<IVHCardLoaderCaller> caller,
                      bool cache = true);
    // The picture read again from where it is kept (the packaged files, the
    // device cache, the host) for a view that shows it large, shrunk by the
    // largest whole factor that leaves it at least `rows` tall (0: at its
    // full size); not stored, so it goes once no view shows it. The views
    // asking for one picture at once share the tallest they need.
    void fetchFullTexture(const std::string& name, std::weak_ptr<IVHCardLoaderCaller> caller,
                          int rows = 0);
    static bool isCardPicture(const std::string& name);
    static constexpr int kCardPictureTexels = 256;
    bool isTextureCached(const std::string& name) const { return textures_.count(name) != 0; }
    std::shared_ptr<Texture> getCachedTexture(const std::string& name) const;
    void addTimesUsed(const std::string& name) { ++timesUsed_[name]; }
    int timesUsed(const std::string& name) const;
    bool isLoading(const std::string& name) const { return waiting_.count(name) != 0; }
    void flushTextures(bool all = false, const std::optional<std::string>& filter = std::nullopt,
                       const std::optional<std::string>& exclusion = std::nullopt);
    int getTextureCount(const std::optional<std::string>& filter = std::nullopt,
                        const std::optional<std::string>& exclusion = std::nullopt) const;
    // Card pictures ("card-clp-", not "_t.jpg") above their limit all go.
    void flushCardsControl(bool useLowQuality);
    void flushCardsThumbsControl();

  private:
    struct Waiting {
        bool cache = true;
        std::vector<std::weak_ptr<IVHCardLoaderCaller>> callers;
    };
    // A full picture: kept weakly while views show it; `whole` when nothing
    // was left out of it, so it serves a view of any size.
    struct Full {
        std::weak_ptr<Texture> texture;
        bool whole = true;
    };
    struct FullWaiting {
        // The rows the views need, kFullSize for every row.
        int rows = 0;
        std::vector<std::weak_ptr<IVHCardLoaderCaller>> callers;
    };
    static constexpr int kFullSize = std::numeric_limits<int>::max();
    bool matches(const std::string& name, const std::optional<std::string>& filter,
                 const std::optional<std::string>& exclusion) const;
    void loaded(const std::string& name, std::optional<LoadedPicture> picture);
    void fullLoaded(const std::string& name, std::optional<LoadedPicture> picture);
    // Whether this picture goes to the GPU shrunk, its full size read again
    // on demand.
    bool shrinksForTheTable(const std::string& name) const;
    void release(const std::string& name);
    // The pixels of an embedded picture, read once.
    const PixelImage* embeddedPixels(std::string_view name);

    PictureSource& source_;
    PictureCache& pictures_;
    FileStore& files_;
    Limits limits_;
    std::unordered_map<std::string, std::shared_ptr<Texture>> textures_;
    std::unordered_map<std::string, int> timesUsed_;
    std::unordered_map<std::string, Waiting> waiting_;
    std::unordered_map<std::string, Full> full_;
    std::unordered_map<std::string, FullWaiting> fullWaiting_;
    std::unordered_map<std::string, std::optional<PixelImage>> embedded_;
    TexturePool noContext_{nullptr};
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace vh
