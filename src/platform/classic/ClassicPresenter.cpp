#include "platform/classic/ClassicPresenter.h"

#include "platform/classic/ClassicLayer.h"
#include "platform/gpu/GpuDevice.h"
#include "platform/gpu/GpuImage.h"
#include "platform/gpu/Texture.h"
#include "platform/gpu/TexturePool.h"

namespace vh {

namespace {

// The frame is premultiplied: a pixel of alpha 0 adds nothing when blended.
bool anyPixelShown(const BitmapData& frame) {
    for (int y = 0; y < frame.height(); ++y) {
        const uint8_t* row = frame.pixel(0, y);
        for (int x = 0; x < frame.width(); ++x) {
            if (row[x * 4 + 3] != 0) return true;
        }
    }
    return false;
}

}  // namespace

ClassicPresenter::ClassicPresenter(std::shared_ptr<GpuDevice> device)
    : device_(std::move(device)), stage_(std::make_shared<Stage>(0, 0)) {}

ClassicPresenter::~ClassicPresenter() = default;

Stage* ClassicPresenter::present(ClassicLayer& layer) {
    const BitmapData& frame = layer.renderFrame();
    if (!layer.frameReleased()) {
        stage_->setStageSize(static_cast<float>(frame.width()), static_cast<float>(frame.height()));
    }
    const bool changed = layer.frameChanged();
    if (changed) blank_ = !anyPixelShown(frame);
    // Nothing to show: no upload, and no window-sized quad blended for nothing.
    if (image_) image_->setVisible(!blank_);
    if (blank_) {
        // Its texture's memory goes until something shows (a GPU screen may
        // be in front for a whole duel); the next frame shown is made whole.
        if (image_ && image_->texture()) image_->texture()->dispose();
        // And so do the frame's own pixels: a window's worth, kept for nothing.
        if (!layer.frameReleased()) layer.releaseFrame();
        missed_ |= changed;
        return stage_.get();
    }
    if (device_ && device_->contextReady()) {
        // A new context brings a new backend; textures of the old one are gone.
        auto backend = device_->textureBackend();
        if (backend != backend_ || !pool_) {
            if (image_) image_->removeFromParent();
            image_.reset();
            pool_ = backend ? std::make_unique<TexturePool>(backend) : nullptr;
            backend_ = backend;
        }
    }
    if (!device_ || !device_->contextReady() || !pool_) {
        // The texture falls behind the frame in places later damage may not
        // cover: the whole frame goes when it can.
        missed_ |= changed;
        return stage_.get();
    }
    const bool shown = image_ && image_->texture() && image_->texture()->valid();
    const bool sameSize = image_ &&
                          image_->localBounds().width == static_cast<float>(frame.width()) &&
                          image_->localBounds().height == static_cast<float>(frame.height());
    // The texture on the GPU still shows this frame.
    if (shown && !changed && !missed_) return stage_.get();
    // It showed the last frame: only the rectangles composed anew are written.
    if (shown && sameSize && !missed_) {
        bool written = true;
        for (const PixelBox& b : layer.damage()) {
            written &= pool_->update(*image_->texture(), {b.x0, b.y0, b.width(), b.height(),
                                                          frame.pixel(b.x0, b.y0), frame.width()});
        }
        if (written) return stage_.get();
    }
    missed_ = false;
    if (image_ && !sameSize) {
        if (image_->texture()) image_->texture()->dispose();
        image_->removeFromParent();
        image_.reset();
    }
    // The frame's pixels are premultiplied already, as the renderer blends them.
    auto texture = pool_->fromPremultiplied(frame.width(), frame.height(),
                                            frame.empty() ? nullptr : frame.pixel(0, 0));
    // Last frame's texture is freed at once; only one frame is kept on the GPU.
    if (image_ && image_->texture()) image_->texture()->dispose();
    if (!image_) {
        image_ = std::make_shared<GpuImage>(texture);
        image_->setSmoothing(false);
        stage_->addChild(image_);
    } else {
        image_->setTexture(texture);
    }
    return stage_.get();
}

}  // namespace vh
