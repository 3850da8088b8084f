/*
 * Makes GPU textures from named pictures and keeps two sets of them. textures_ owns the ordinary
 * ones, with card pictures loaded for it shrunk to fit the table, and the flushes work on it by
 * use count and name filter. full_ only watches the larger ones made for fetchFullTexture, which
 * live as long as someone shows them. Each set has its own waiting list, so a name has at most one
 * load under way for each, and its askers are answered together when it ends. No request starts a
 * load without a GPU context.
 */
#include "downloaders/textures/TextureCache.h"

#include <algorithm>

#include "downloaders/files/Eviction.h"
#include "downloaders/files/PictureCodec.h"
#include "downloaders/files/PictureNames.h"
#include "platform/gpu/PixelShrink.h"
#include "platform/runtime/Guarded.h"

namespace vh {

namespace {

void tell(const std::weak_ptr<IVHCardLoaderCaller>& caller, const std::shared_ptr<Texture>& t) {
    if (auto c = caller.lock()) runGuarded([&] { c->textureLoaded(t); });
}

PixelImage straight(const BitmapData& data) {
    return {data.width(), data.height(), data.toStraightRgba()};
}

// The smallest whole factor that fits a card picture in kCardPictureTexels
// each way, as the GPU gets it first.
int tableFactor(int width, int height) {
    const int side = TextureCache::kCardPictureTexels;
    // Both divisions round up, so the result fits. If the side were 512, a picture of 813 by 1185
    // would give max(2, 3) = 3 and come out 395 rows high.
    return std::max((width + side - 1) / side, (height + side - 1) / side);
}

// Works from the size that arrived: a picture already shrunk enough while decoding gets a factor
// of 1 and is not shrunk twice.
PixelImage forTheTable(const PixelImage& picture) {
    return shrinkPixels(picture, tableFactor(picture.width, picture.height));
}

}  // namespace

bool TextureCache::isCardPicture(const std::string& name) {
    return name.find("card-clp-") != std::string::npos && name.find("_t.jpg") == std::string::npos;
}

bool TextureCache::shrinksForTheTable(const std::string& name) const {
    // Without the device's files the full picture could only come from the
    // host again: it is kept whole instead.
    return isCardPicture(name) && source_.host().fileCompatible();
}

// A file that is missing or does not decode is remembered as an empty entry, so it is read only
// once. The pointer returned is into embedded_ and belongs to the cache.
const PixelImage* TextureCache::embeddedPixels(std::string_view name) {
    auto it = embedded_.find(std::string(name));
    if (it == embedded_.end()) {
        std::optional<PixelImage> p;
        const std::string file = "ui/" + std::string(name) + ".png";
        if (auto bytes = files_.read(Folder::App, file)) p = PictureCodec::decode(*bytes);
        it = embedded_.emplace(std::string(name), std::move(p)).first;
    }
    return it->second ? &*it->second : nullptr;
}

// Without a context the texture comes from noContext_, and without a picture from an empty image,
// so callers need no case of their own for either.
std::shared_ptr<Texture> TextureCache::makeUnstored(std::string_view embedded) {
    TexturePool* pool = source_.host().textures();
    const PixelImage* p = embeddedPixels(embedded);
    static const PixelImage kNone;
    return (pool ? *pool : noContext_).fromPixels(p ? *p : kNone);
}

std::shared_ptr<Texture> TextureCache::getTextureFromBitmap(std::string_view embedded, bool cache) {
    // The prefix keeps embedded pictures apart from fetched ones, which are stored in the same map
    // under their plain names.
    const std::string key = "embedded/" + std::string(embedded);
    if (auto it = textures_.find(key); it != textures_.end()) {
        ++timesUsed_[key];
        return it->second;
    }
    auto t = makeUnstored(embedded);
    // Stored only when a context made it; one from noContext_ would go on being served after a
    // context came.
    if (cache && source_.host().textures()) textures_[key] = t;
    return t;
}

void TextureCache::fetchTexture(const std::string& name, std::weak_ptr<IVHCardLoaderCaller> caller,
                                bool cache) {
    MediaHost& host = source_.host();
    TexturePool* pool = host.textures();
    // With no context to make a texture in, the request is dropped and the caller hears nothing.
    if (host.gpuContextLoading() || !pool) return;
    // Pixels the classic layer already holds spare a load. The texture is stored whatever cache
    // says, and this path counts no use.
    if (auto data = pictures_.getCachedImage(name)) {
        auto& stored = textures_[name];
        if (!stored) stored = pool->fromPixels(straight(*data));
        tell(caller, stored);
        return;
    }
    if (cache) {
        if (auto it = textures_.find(name); it != textures_.end()) {
            ++timesUsed_[name];
            tell(caller, it->second);
            return;
        }
    }
    // A request that joins takes over the first one's choice of cache; its own is not looked at.
    if (auto it = waiting_.find(name); it != waiting_.end()) {
        it->second.callers.push_back(std::move(caller));
        return;
    }
    if (!PictureNames::acceptsPicture(name)) {
        if (auto c = caller.lock()) runGuarded([&] { c->textureFailed(); });
        return;
    }
    waiting_[name] = Waiting{cache, {std::move(caller)}};
    std::weak_ptr<int> alive = alive_;
    // Shrunk as it is decoded: the whole picture is never held beside it.
    source_.load(
        name,
        [this, alive, name](std::optional<LoadedPicture> p) {
            if (alive.lock()) loaded(name, std::move(p));
        },
        shrinksForTheTable(name) ? PictureCodec::Shrink(tableFactor) : nullptr);
}

void TextureCache::loaded(const std::string& name, std::optional<LoadedPicture> picture) {
    // Taken out before anyone is told, so an asker that requests the name again from its callback
    // starts a new load.
    auto node = waiting_.extract(name);
    MediaHost& host = source_.host();
    TexturePool* pool = host.textures();
    // A texture made now would belong to no context, or to the one going.
    if (!picture && !node.empty()) {
        for (auto& caller : node.mapped().callers)
            if (auto c = caller.lock()) runGuarded([&] { c->textureFailed(); });
    }
    if (!picture || node.empty() || host.gpuContextLoading() || !pool) return;
    // Only downloaded bytes are saved; a picture from the packaged files or the device is already
    // there.
    if (picture->fromHost && host.fileCompatible())
        source_.deviceCache().save(name, std::move(picture->downloaded));
    std::shared_ptr<Texture> texture;
    // A request made during the load may have stored this name from the classic layer's pixels.
    // That texture is used, so the name keeps a single one.
    if (auto it = textures_.find(name); it != textures_.end()) {
        texture = it->second;
    } else {
        texture = pool->fromPixels(shrinksForTheTable(name) ? forTheTable(picture->pixels)
                                                            : picture->pixels);
        if (node.mapped().cache) textures_[name] = texture;
    }
    auto& callers = node.mapped().callers;
    for (size_t i = 0; i < callers.size(); ++i) {
        // Askers that joined count as re-uses, the one that started the load does not.
        if (i > 0 && !callers[i].expired()) ++timesUsed_[name];
        tell(callers[i], texture);
    }
}

void TextureCache::fetchFullTexture(const std::string& name,
                                    std::weak_ptr<IVHCardLoaderCaller> caller, int rows) {
    // Every other picture is stored at its full size.
    if (!shrinksForTheTable(name)) {
        fetchTexture(name, std::move(caller));
        return;
    }
    MediaHost& host = source_.host();
    if (host.gpuContextLoading() || !host.textures()) return;
    // A request for no particular height asks for the whole picture.
    const int need = rows > 0 ? rows : kFullSize;
    if (auto it = full_.find(name); it != full_.end()) {
        // The entry does not keep its texture alive, so it may have expired or lost its context. A
        // whole picture serves every request, even one for more rows than it has, since loading
        // again would give no more.
        if (auto t = it->second.texture.lock();
            t && t->valid() && (it->second.whole || t->height() >= need)) {
            tell(caller, t);
            return;
        }
        // Too small for this view: the views showing it keep it.
        full_.erase(it);
    }
    if (!PictureNames::acceptsPicture(name)) {
        if (auto c = caller.lock()) runGuarded([&] { c->textureFailed(); });
        return;
    }
    auto [it, first] = fullWaiting_.try_emplace(name);
    // One load serves all who join, at the tallest height asked: after requests for 400 and 900
    // rows it aims at 900.
    it->second.rows = std::max(it->second.rows, need);
    it->second.callers.push_back(std::move(caller));
    if (!first) return;
    std::weak_ptr<int> alive = alive_;
    // Shrunk as it is decoded, for the tallest view waiting when it is.
    auto shrink = [this, alive, name](int, int height) {
        if (!alive.lock()) return 1;
        auto waiting = fullWaiting_.find(name);
        if (waiting == fullWaiting_.end() || waiting->second.rows == kFullSize) return 1;
        // Rounded down, so the result is never shorter than asked unless the picture itself is:
        // 2000 rows for a view of 900 give a factor of 2 and leave 1000. A picture shorter than
        // the view would give 0, hence the max.
        return std::max(1, height / waiting->second.rows);
    };
    source_.load(
        name,
        [this, alive, name](std::optional<LoadedPicture> p) {
            if (alive.lock()) fullLoaded(name, std::move(p));
        },
        shrink);
}

void TextureCache::fullLoaded(const std::string& name, std::optional<LoadedPicture> picture) {
    auto node = fullWaiting_.extract(name);
    if (node.empty()) return;
    MediaHost& host = source_.host();
    TexturePool* pool = host.textures();
    std::shared_ptr<Texture> texture;
    // A texture made now would belong to no context, or to the one going.
    if (picture && !host.gpuContextLoading() && pool) {
        const int rows = node.mapped().rows;
        // Worked out again from the rows that arrived, for a picture that was not shrunk while
        // decoding. The 1000 rows of the example above give 1 and stay as they are.
        const int factor = rows == kFullSize ? 1 : std::max(1, picture->pixels.height / rows);
        // Not through a copy when nothing is left out: it is the largest picture there is.
        texture = factor > 1 ? pool->fromPixels(shrinkPixels(picture->pixels, factor))
                             : pool->fromPixels(picture->pixels);
        // Whole only if neither step left anything out. The picture cut to 1000 rows is not, so a
        // later request for 1200 loads it anew.
        full_[name] = {texture, factor == 1 && picture->shrunkBy == 1};
    }
    // The local texture pointer is what keeps it alive until the askers have taken it. A context
    // lost meanwhile is told to them as a failure.
    for (auto& caller : node.mapped().callers) {
        if (auto c = caller.lock()) {
            runGuarded([&] { texture ? c->textureLoaded(texture) : c->textureFailed(); });
        }
    }
}

std::shared_ptr<Texture> TextureCache::getCachedTexture(const std::string& name) const {
    auto it = textures_.find(name);
    return it == textures_.end() ? nullptr : it->second;
}

int TextureCache::timesUsed(const std::string& name) const {
    auto it = timesUsed_.find(name);
    return it == timesUsed_.end() ? -1 : it->second;
}

// A filter or exclusion that is not given lets every name pass.
bool TextureCache::matches(const std::string& name, const std::optional<std::string>& filter,
                           const std::optional<std::string>& exclusion) const {
    if (filter && name.find(*filter) == std::string::npos) return false;
    return !(exclusion && name.find(*exclusion) != std::string::npos);
}

void TextureCache::release(const std::string& name) {
    auto it = textures_.find(name);
    if (it == textures_.end()) return;
    // Disposed first, because widgets may still hold the pointer and would otherwise keep the GPU
    // memory.
    it->second->dispose();
    textures_.erase(it);
    timesUsed_.erase(name);
}

void TextureCache::flushTextures(bool all, const std::optional<std::string>& filter,
                                 const std::optional<std::string>& exclusion) {
    // Clearing everything looks at neither filter nor exclusion. A limit of 0 with a filter goes
    // on below, so that names outside the filter stay.
    if (all || (limits_.textures == 0 && !filter)) {
        for (auto& [name, t] : textures_) t->dispose();
        textures_.clear();
        timesUsed_.clear();
        return;
    }
    // Listed before anything is released, since release erases from textures_. Textures in full_
    // are not in that map, so no flush here disposes them.
    std::vector<EvictionCandidate> counted;
    for (const auto& [name, t] : textures_)
        if (matches(name, filter, exclusion)) counted.push_back({name, timesUsed(name), false});
    for (const auto& name : pickEvictions(counted, static_cast<size_t>(limits_.textures)))
        release(name);
}

int TextureCache::getTextureCount(const std::optional<std::string>& filter,
                                  const std::optional<std::string>& exclusion) const {
    int n = 0;
    for (const auto& [name, t] : textures_)
        if (matches(name, filter, exclusion)) ++n;
    return n;
}

void TextureCache::flushCardsControl(bool useLowQuality) {
    const int n = getTextureCount("card-clp-", "_t.jpg");
    // The card limits only decide when to flush; what then stays is set by limits_.textures. With
    // a card limit of 100, 100 card textures are left alone and the 101st brings them down to that
    // other limit.
    if (n > (useLowQuality ? limits_.cardsLow : limits_.cards))
        flushTextures(false, "card-clp-", "_t.jpg");
}

void TextureCache::flushCardsThumbsControl() {
    // No threshold of its own: each call applies limits_.textures to the names with this ending in
    // them.
    flushTextures(false, "_t.jpg");
}

}  // namespace vh
