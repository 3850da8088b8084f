#include "core/GpuHost.h"

#include "platform/display/Stage.h"
#include "platform/gpu/GpuDevice.h"
#include "platform/gpu/GpuLayer.h"

namespace vh {

GpuHost::GpuHost(std::shared_ptr<GpuDevice> device) : device_(std::move(device)) {}

GpuHost::~GpuHost() {
    dispose();
    retired_.clear();
}

bool GpuHost::rebuild(Rect viewport, bool autoRestore, std::function<void()> contextCreated) {
    if (layer_) {
        // The old layer may be the one reporting right now; it is disposed at
        // once and freed on the next poll.
        layer_->dispose();
        retired_.push_back(std::move(layer_));
    }
    // Everything under the old root went with the layer.
    root_.reset();
    if (!device_) return false;
    layer_ = std::make_unique<GpuLayer>(device_, viewport,
                                        [] { return std::make_shared<GpuStarter>(); });
    ++layersMade_;
    layer_->setAutoRestore(autoRestore);
    layer_->addListener(EventType::ContextCreated,
                        [contextCreated = std::move(contextCreated)](Event&) {
                            if (contextCreated) contextCreated();
                        });
    layer_->start();
    return true;
}

void GpuHost::poll() {
    retired_.clear();
    if (layer_) layer_->poll();
}

GpuStarter* GpuHost::takeRoot(Vorhast* app) {
    root_.reset();
    if (layer_ && layer_->stage()) {
        root_ = std::dynamic_pointer_cast<GpuStarter>(layer_->stage()->childByName("GpuStart"));
    }
    if (root_) root_->parentVorhast = app;
    return root_.get();
}

void GpuHost::dispose() {
    if (layer_) layer_->dispose();
}

}  // namespace vh
