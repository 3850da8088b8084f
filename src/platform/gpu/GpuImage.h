#pragma once

#include <memory>

#include "platform/display/DisplayObject.h"
#include "platform/gpu/Texture.h"

namespace vh {

// A GPU-layer picture: a texture stretched over the image's rectangle. An
// image without a texture, or whose texture was freed, draws nothing.
class GpuImage : public DisplayObject {
  public:
    // The rectangle starts at the texture's size.
    explicit GpuImage(std::shared_ptr<Texture> texture);

    const std::shared_ptr<Texture>& texture() const { return texture_; }
    // The new texture fills the image's current rectangle; an image that has
    // none yet (made without a texture) takes the texture's size.
    void setTexture(std::shared_ptr<Texture> texture);
    // Tint multiplied into the texture (0xRRGGBB).
    uint32_t color() const { return color_; }
    void setColor(uint32_t rgb) { color_ = rgb; }
    // Bilinear filtering when scaled; off draws the nearest texel.
    bool smoothing() const { return smoothing_; }
    void setSmoothing(bool on) { smoothing_ = on; }

    Rect localBounds() const override { return {0, 0, w_, h_}; }
    void dispose() override;

  protected:
    void draw(Painter& painter, const RenderState& state) override;

  private:
    std::shared_ptr<Texture> texture_;
    float w_;
    float h_;
    uint32_t color_ = 0xFFFFFF;
    bool smoothing_ = true;
};

}  // namespace vh
