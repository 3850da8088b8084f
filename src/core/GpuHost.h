#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "core/GpuStarter.h"
#include "platform/display/Rect.h"

namespace vh {

class GpuDevice;
class GpuLayer;

// The client's GPU layer: made on the device, replaced by every switch that
// needs a new context, and its root once a context exists. A layer replaced
// while it is the one reporting is disposed at once and freed on the next
// poll, so nothing runs on freed memory.
class GpuHost {
  public:
    // Null device: no layer is ever made and the client stays on its splash.
    explicit GpuHost(std::shared_ptr<GpuDevice> device);
    ~GpuHost();
    GpuHost(const GpuHost&) = delete;
    GpuHost& operator=(const GpuHost&) = delete;

    // Disposes the current layer (everything under its root goes with it)
    // and makes a new one over that part of the window; `contextCreated`
    // runs each time the new layer has a context. False without a device.
    bool rebuild(Rect viewport, bool autoRestore, std::function<void()> contextCreated);
    // The frame loop's turn: retired layers are freed, the current one polls.
    void poll();
    // Finds the root of the layer's context and gives it the client.
    GpuStarter* takeRoot(Vorhast* app);
    void dispose();

    GpuLayer* layer() const { return layer_.get(); }
    GpuStarter* root() const { return root_.get(); }
    // How many layers were made so far (one per rebuild).
    int layersMade() const { return layersMade_; }

  private:
    std::shared_ptr<GpuDevice> device_;
    std::unique_ptr<GpuLayer> layer_;
    std::shared_ptr<GpuStarter> root_;
    std::vector<std::unique_ptr<GpuLayer>> retired_;
    int layersMade_ = 0;
};

}  // namespace vh
