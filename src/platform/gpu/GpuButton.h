#pragma once

#include <memory>

#include "platform/gpu/GpuImage.h"

namespace vh {

// A two-state GPU button: it shows its down texture while a touch that began
// on it is over it, and sends Triggered (bubbling) when that touch ends over
// it (a cancelled touch never triggers). Without a down texture the up
// texture is shown in both states.
class GpuButton : public GpuImage {
  public:
    GpuButton(std::shared_ptr<Texture> up, std::shared_ptr<Texture> down = nullptr);

    void setUpTexture(std::shared_ptr<Texture> t);
    void setDownTexture(std::shared_ptr<Texture> t);
    bool pressed() const { return pressed_; }
    void dispose() override;

  private:
    void onTouch(Event& e);
    void show();
    std::shared_ptr<Texture> up_;
    std::shared_ptr<Texture> down_;
    bool pressed_ = false;
};

}  // namespace vh
