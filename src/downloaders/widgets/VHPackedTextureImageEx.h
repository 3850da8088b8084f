#pragma once

#include <memory>
#include <string>

#include "downloaders/files/LoaderCallers.h"
#include "platform/gpu/GpuImage.h"

namespace vh {

class MediaLayer;

// A GPU picture of a compressed texture by picture name, with the
// placeholder until the texture arrives.
class VHPackedTextureImageEx : public GpuImage, public IVHPackedTextureLoaderCaller {
  public:
    static std::shared_ptr<VHPackedTextureImageEx> create(const std::shared_ptr<MediaLayer>& media,
                                                          const std::string& name);
    void textureLoaded(const std::shared_ptr<Texture>& texture) override { setTexture(texture); }

  private:
    explicit VHPackedTextureImageEx(std::shared_ptr<Texture> texture)
        : GpuImage(std::move(texture)) {}
};

}  // namespace vh
