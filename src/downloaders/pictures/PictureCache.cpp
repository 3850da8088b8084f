/*
 * Serves named pictures as shared BitmapData: a stored one inside the call, others once
 * PictureSource has answered. A request looks in bitmaps_, then in waiting_, where it joins a load
 * already under way, and only then has its name checked and starts a load. When the load ends, its
 * entry leaves waiting_, the pixels are stored and the askers are told in the order they came. The
 * counts in timesUsed_ go to the eviction that flushImages runs.
 */
#include "downloaders/pictures/PictureCache.h"

#include <string_view>

#include "downloaders/files/Eviction.h"
#include "downloaders/files/PictureNames.h"
#include "platform/runtime/Guarded.h"

namespace vh {

namespace {

void tell(const std::weak_ptr<IVHCardLoaderCaller>& caller,
          const std::shared_ptr<BitmapData>& data) {
    if (auto c = caller.lock()) runGuarded([&] { c->imageLoaded(data); });
}

void tellFailure(const std::weak_ptr<IVHCardLoaderCaller>& caller) {
    if (auto c = caller.lock()) runGuarded([&] { c->imageFailed(); });
}

bool isProtected(const std::string& name) {
    // A name, not a piece of one: "ext/chat_say.png" protects no "t/chat_say.png".
    std::string_view list = PictureCache::kAvoidUnload;
    while (!list.empty()) {
        const size_t comma = list.find(',');
        // Without a comma left, comma is npos and substr gives the whole rest, so the last name is
        // compared too.
        if (list.substr(0, comma) == name) return true;
        if (comma == std::string_view::npos) break;
        list.remove_prefix(comma + 1);
    }
    return false;
}

}  // namespace

void PictureCache::fetchImage(const std::string& name, std::weak_ptr<IVHCardLoaderCaller> caller) {
    if (auto it = bitmaps_.find(name); it != bitmaps_.end()) {
        ++timesUsed_[name];
        tell(caller, it->second);
        return;
    }
    if (auto it = waiting_.find(name); it != waiting_.end()) {
        it->second.push_back(std::move(caller));
        return;
    }
    if (!PictureNames::acceptsPicture(name)) {
        tellFailure(caller);
        return;
    }
    // Entered before the load starts, since later requests and isLoading go by this entry. The
    // answer checks alive_ first, because it may come after the cache is gone.
    waiting_[name].push_back(std::move(caller));
    std::weak_ptr<int> alive = alive_;
    source_.load(name, [this, alive, name](std::optional<LoadedPicture> p) {
        if (alive.lock()) loaded(name, std::move(p));
    });
}

void PictureCache::loaded(const std::string& name, std::optional<LoadedPicture> picture) {
    auto node = waiting_.extract(name);
    if (!picture) {
        // The askers are told after the load is forgotten, so one that asks
        // again starts a new one.
        if (!node.empty())
            for (const auto& caller : node.mapped()) tellFailure(caller);
        return;
    }
    auto& stored = bitmaps_[name];
    if (!stored) {
        stored = std::make_shared<BitmapData>(BitmapData::fromStraightRgba(
            picture->pixels.width, picture->pixels.height, picture->pixels.rgba));
    }
    // A pointer of its own: an asker may flush the cache while it is told, which erases the entry
    // that stored refers to.
    const auto data = stored;
    if (node.empty()) return;
    auto& callers = node.mapped();
    for (size_t i = 0; i < callers.size(); ++i) {
        // The first asker caused the load and is no re-use: three live askers of a new name leave
        // a count of 2, a single one leaves none.
        if (i > 0 && !callers[i].expired()) ++timesUsed_[name];
        tell(callers[i], data);
    }
}

std::shared_ptr<const BitmapData> PictureCache::getCachedImage(const std::string& name) const {
    auto it = bitmaps_.find(name);
    return it == bitmaps_.end() ? nullptr : it->second;
}

int PictureCache::timesUsed(const std::string& name) const {
    auto it = timesUsed_.find(name);
    return it == timesUsed_.end() ? -1 : it->second;
}

void PictureCache::release(const std::string& name) {
    auto it = bitmaps_.find(name);
    if (it == bitmaps_.end()) return;
    *it->second = BitmapData();
    bitmaps_.erase(it);
    timesUsed_.erase(name);
}

void PictureCache::flushImages(bool all, const std::optional<std::string>& filter) {
    // This way out heeds neither the filter nor the protected names.
    if (all || limit_ == 0) {
        for (auto& [name, data] : bitmaps_) *data = BitmapData();
        bitmaps_.clear();
        timesUsed_.clear();
        return;
    }
    // Collected first, as release erases from the map walked here.
    std::vector<EvictionCandidate> counted;
    for (const auto& [name, data] : bitmaps_) {
        if (filter && name.find(*filter) == std::string::npos) continue;
        counted.push_back({name, timesUsed(name), isProtected(name)});
    }
    for (const auto& name : pickEvictions(counted, static_cast<size_t>(limit_))) release(name);
}

}  // namespace vh
