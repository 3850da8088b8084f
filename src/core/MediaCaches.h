#pragma once

#include <memory>

namespace vh {

class MediaLayer;

// The picture, texture and compressed-texture caches, the device's picture
// folder and the GPU layer's bitmap fonts, as the core drives them across
// screen switches and GPU contexts. The media layer implements it; until it
// exists every call does nothing and nothing is ever pending.
class MediaCaches {
  public:
    virtual ~MediaCaches() = default;
    // Empties the GPU texture cache, cuts the classic picture cache to its
    // limit, empties the compressed-texture cache; a switch calls them in
    // that order.
    virtual void flushTextures() {}
    virtual void flushImages() {}
    virtual void flushPackedTextures() {}
    // Asks the runtime to give released memory back.
    virtual void reclaimMemory() {}
    // Registers the bitmap fonts again after a new GPU context.
    virtual void resetFonts() {}
    // Deletes the device's cached pictures (a new version was installed).
    virtual void clearCacheDisk() {}
    // Whether the read-only application folder can be reached.
    virtual bool packagedFilesReachable() const { return true; }
    // Pictures still loading in the classic and the GPU layer (the loading
    // indicator of the builds that have one).
    virtual int pendingImages() const { return 0; }
    virtual int pendingImagesEx() const { return 0; }

    // The one way screens reach pictures, textures and emblems: the media
    // layer their self-loading widgets are made on, or null when these
    // caches are none (a headless client, a test's recording).
    virtual std::shared_ptr<MediaLayer> screenMedia() { return nullptr; }
};

}  // namespace vh
