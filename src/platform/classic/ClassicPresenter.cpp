#include "platform/classic/ClassicPresenter.h"

#include "platform/classic/ClassicLayer.h"
#include "platform/gpu/GpuDevice.h"
#include "platform/gpu/GpuImage.h"
#include "platform/gpu/TexturePool.h"

namespace vh {

ClassicPresenter::ClassicPresenter(std::shared_ptr<GpuDevice> device)
    : device_(std::move(device)), stage_(std::make_shared<Stage>(0, 0)) {}

ClassicPresenter::~ClassicPresenter() = default;

Stage* ClassicPresenter::present(ClassicLayer& layer) {
    const BitmapData& frame = layer.renderFrame();
    stage_->setStageSize(static_cast<float>(frame.width()), static_cast<float>(frame.height()));
    if (!device_ || !device_->contextReady()) return stage_.get();
    // A new context brings a new backend; textures of the old one are gone.
    auto backend = device_->textureBackend();
    if (backend != backend_ || !pool_) {
        if (image_) image_->removeFromParent();
        image_.reset();
        pool_ = backend ? std::make_unique<TexturePool>(backend) : nullptr;
        backend_ = backend;
    }
    if (!pool_) return stage_.get();
    // The texture on the GPU still shows this frame.
    if (image_ && !layer.frameChanged() && image_->texture() && image_->texture()->valid())
        return stage_.get();
    if (image_ && (image_->localBounds().width != static_cast<float>(frame.width()) ||
                   image_->localBounds().height != static_cast<float>(frame.height()))) {
        if (image_->texture()) image_->texture()->dispose();
        image_->removeFromParent();
        image_.reset();
    }
    auto texture =
        pool_->fromPixels(PixelImage{frame.width(), frame.height(), frame.toStraightRgba()});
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
