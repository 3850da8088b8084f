#pragma once

#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "downloaders/files/LoaderCallers.h"
#include "downloaders/files/PictureSource.h"
#include "platform/classic/BitmapData.h"

namespace vh {

// The classic layer's pictures by picture name: one load per name at a
// time with every asker served in order, use counts, and an eviction down
// to the limit at each screen switch that spares the chat panel's pictures.
class PictureCache {
  public:
    // The chat panel outlives screen switches; its pictures stay.
    static constexpr const char* kAvoidUnload =
        "ext/chat_back.png,ext/chat_say.png,ext/chat_say_mo.png,ext/chat_sword_attack.png,"
        "ext/skills_sphere2.png,ext/state_lupa.png,ext/state_match_icon.png,"
        "ext/skills_sphere2_red.png";

    PictureCache(PictureSource& source, int limit) : source_(source), limit_(limit) {}

    // A stored picture is delivered before this returns; others when their
    // load ends. A refused name fails inside the call; a load that fails
    // tells each of its askers.
    void fetchImage(const std::string& name, std::weak_ptr<IVHCardLoaderCaller> caller);
    bool isImageCached(const std::string& name) const { return bitmaps_.count(name) != 0; }
    std::shared_ptr<const BitmapData> getCachedImage(const std::string& name) const;
    void addTimesUsed(const std::string& name) { ++timesUsed_[name]; }
    // -1 when the picture was never re-used.
    int timesUsed(const std::string& name) const;
    bool isLoading(const std::string& name) const { return waiting_.count(name) != 0; }
    size_t size() const { return bitmaps_.size(); }
    // Everything with `all` (or a limit of 0), else down to the limit among
    // the pictures whose name holds the filter. A freed picture's pixels go
    // at once: whatever still shows it shows nothing.
    void flushImages(bool all = false, const std::optional<std::string>& filter = std::nullopt);

  private:
    void loaded(const std::string& name, std::optional<LoadedPicture> picture);
    void release(const std::string& name);

    PictureSource& source_;
    int limit_;
    std::unordered_map<std::string, std::shared_ptr<BitmapData>> bitmaps_;
    std::unordered_map<std::string, int> timesUsed_;
    // The askers of each load under way, the first one first.
    std::unordered_map<std::string, std::vector<std::weak_ptr<IVHCardLoaderCaller>>> waiting_;
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace vh
