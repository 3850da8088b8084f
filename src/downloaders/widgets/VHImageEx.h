#pragma once

#include <memory>
#include <string>

#include "downloaders/files/LoaderCallers.h"
#include "platform/gpu/GpuImage.h"

namespace vh {

class MediaLayer;
class VHImageEx;

// Told when a VHImageEx shows its picture (the large map pictures).
class IVHImageExListener {
  public:
    virtual ~IVHImageExListener() = default;
    virtual void imageExLoaded(VHImageEx& image) = 0;
};

// A GPU picture by picture name that shows the shared placeholder until its
// texture arrives, then shows it in the rectangle the screen gave it. With
// `cache` off it neither uses nor fills the stored textures.
class VHImageEx : public GpuImage, public IVHCardLoaderCaller {
  public:
    static std::shared_ptr<VHImageEx> create(const std::shared_ptr<MediaLayer>& media,
                                             std::string name,
                                             std::weak_ptr<IVHImageExListener> listener = {},
                                             bool cache = true);
    ~VHImageEx() override;

    void textureLoaded(const std::shared_ptr<Texture>& texture) override;
    const std::string& pictureName() const { return name_; }
    bool waiting() const { return waiting_; }

  private:
    VHImageEx(std::shared_ptr<Texture> texture, std::weak_ptr<MediaLayer> media, std::string name,
              std::weak_ptr<IVHImageExListener> listener);

    std::weak_ptr<MediaLayer> media_;
    std::string name_;
    std::weak_ptr<IVHImageExListener> listener_;
    bool waiting_ = false;
};

}  // namespace vh
