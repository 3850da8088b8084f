/*
 * Draws a texture over a rectangle whose size is kept apart from the texture, so swapping or
 * clearing the texture leaves the layout alone.
 */
#include "platform/gpu/GpuImage.h"

namespace vh {

GpuImage::GpuImage(std::shared_ptr<Texture> texture)
    : texture_(std::move(texture)),
      w_(texture_ ? static_cast<float>(texture_->width()) : 0),
      h_(texture_ ? static_cast<float>(texture_->height()) : 0) {}

void GpuImage::setTexture(std::shared_ptr<Texture> texture) {
    texture_ = std::move(texture);
    // Only a rectangle of 0 by 0 adopts the texture's size.
    if (texture_ && w_ == 0 && h_ == 0) {
        w_ = static_cast<float>(texture_->width());
        h_ = static_cast<float>(texture_->height());
    }
}

void GpuImage::draw(Painter& painter, const RenderState& state) {
    if (!texture_ || !texture_->valid()) return;
    DrawQuad q = Painter::quadFor(localBounds(), state);
    q.texture = texture_.get();
    q.color = color_;
    q.smoothing = smoothing_;
    // Points into state, so the quad must not be kept beyond this draw call.
    q.colorMatrix = state.colorMatrix ? &*state.colorMatrix : nullptr;
    painter.drawQuad(q);
}

void GpuImage::dispose() {
    // The texture is shared; the image only lets go of it.
    texture_.reset();
    DisplayObject::dispose();
}

}  // namespace vh
