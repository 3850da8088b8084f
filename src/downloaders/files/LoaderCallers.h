#pragma once

#include <memory>
#include <string>

namespace vh {

class BitmapData;
class Texture;

// The receiver of one requested picture, as classic data or as a texture;
// the operation a receiver does not use does nothing. Loaders hold receivers
// weakly: one that is gone when its picture arrives is not called.
class IVHCardLoaderCaller {
  public:
    virtual ~IVHCardLoaderCaller() = default;
    virtual void imageLoaded(const std::shared_ptr<const BitmapData>&) {}
    virtual void textureLoaded(const std::shared_ptr<Texture>&) {}
    // A picture that could not be had (a failed or refused load); the
    // receiver may show itself without it.
    virtual void imageFailed() {}
    // A texture that could not be had (a failed or refused load); the
    // receiver may show itself without it.
    virtual void textureFailed() {}
};

// The receiver of kingdom emblems: the tag it asked with comes back, so one
// receiver can ask for many at once.
class IVHClanLogoLoaderCaller {
  public:
    virtual ~IVHClanLogoLoaderCaller() = default;
    virtual void imageLoaded(const std::shared_ptr<const BitmapData>&, const std::string& /*tag*/) {
    }
    virtual void textureLoaded(const std::shared_ptr<Texture>&, const std::string& /*tag*/) {}
};

// The receiver of one compressed texture.
class IVHPackedTextureLoaderCaller {
  public:
    virtual ~IVHPackedTextureLoaderCaller() = default;
    virtual void textureLoaded(const std::shared_ptr<Texture>&) = 0;
};

}  // namespace vh
