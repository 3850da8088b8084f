#pragma once

#include <memory>
#include <string>

#include "downloaders/files/LoaderCallers.h"
#include "platform/gpu/GpuButton.h"

namespace vh {

class MediaLayer;

// A GPU button whose up and down looks are one picture by name, the shared
// placeholder until it arrives; it works as a button all along.
class VHButtonEx : public GpuButton, public IVHCardLoaderCaller {
  public:
    static std::shared_ptr<VHButtonEx> create(const std::shared_ptr<MediaLayer>& media,
                                              std::string name);
    ~VHButtonEx() override;

    // Both looks take the picture: at once when stored, else on arrival.
    void updateTexture(const std::string& name);
    void textureLoaded(const std::shared_ptr<Texture>& texture) override;
    bool waiting() const { return waiting_; }

  private:
    VHButtonEx(std::shared_ptr<Texture> texture, std::weak_ptr<MediaLayer> media);
    void show(const std::shared_ptr<Texture>& texture);
    std::shared_ptr<VHButtonEx> self() {
        return std::static_pointer_cast<VHButtonEx>(shared_from_this());
    }

    std::weak_ptr<MediaLayer> media_;
    // Each load is asked through a receiver of its own; a newer ask drops
    // the older receiver, so a picture asked before it never shows.
    struct Receiver : IVHCardLoaderCaller {
        std::weak_ptr<VHButtonEx> button;
        void textureLoaded(const std::shared_ptr<Texture>& texture) override {
            if (auto b = button.lock()) b->textureLoaded(texture);
        }
    };
    std::shared_ptr<Receiver> receiver_;
    bool waiting_ = false;
};

}  // namespace vh
