/*
 * Runs the layer's life out of poll(): it notices the device's context coming or going, empties or
 * replaces the texture pool to match, builds the root once and then tells listeners. Drawing needs
 * a ready context, a start() and no dispose() yet. Until the first context arrives the pool has no
 * backend, so it makes only empty textures.
 */
#include "platform/gpu/GpuLayer.h"

#include "platform/runtime/Guarded.h"

namespace vh {

GpuLayer::GpuLayer(std::shared_ptr<GpuDevice> device, Rect viewport, RootFactory rootKind)
    : device_(std::move(device)),
      viewport_(viewport),
      rootKind_(std::move(rootKind)),
      stage_(std::make_shared<Stage>(viewport.width, viewport.height)),
      pool_(std::make_unique<TexturePool>(nullptr)) {
    if (device_) requested_ = device_->requestContext();
}

GpuLayer::~GpuLayer() {
    dispose();
}

void GpuLayer::poll() {
    if (disposed_ || !device_ || !requested_) return;
    if (ready_) {
        // The generation catches a context lost and regained between two polls, when
        // contextReady() is true both times.
        if (!device_->contextReady() || device_->contextGeneration() != generation_) {
            // Lost: every texture of that context is gone.
            ready_ = false;
            pool_->invalidateAll();
            requested_ = autoRestore_ && device_->requestContext();
        }
        return;
    }
    if (!device_->contextReady()) return;
    ready_ = true;
    generation_ = device_->contextGeneration();
    // A new pool for each context, since invalidateAll() closes a pool for good.
    pool_ = std::make_unique<TexturePool>(device_->textureBackend());
    if (!root_ && rootKind_) {
        // A root that fails to build leaves the layer empty, not the loop broken.
        runGuarded([&] { root_ = rootKind_(); });
        if (root_) stage_->addChild(root_);
    }
    Event e(EventType::ContextCreated);
    invokeListeners(e);
}

void GpuLayer::render(Painter& painter) {
    if (!isRendering()) return;
    stage_->render(painter, RenderState{});
}

void GpuLayer::dispose() {
    if (disposed_) return;
    disposed_ = true;
    ready_ = false;
    removeAllListeners();
    pool_->invalidateAll();
    stage_->dispose();
    root_.reset();
}

}  // namespace vh
