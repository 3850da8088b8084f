#pragma once

#include <functional>
#include <memory>

#include "platform/display/EventDispatcher.h"
#include "platform/display/Painter.h"
#include "platform/display/Rect.h"
#include "platform/display/Stage.h"
#include "platform/gpu/GpuDevice.h"
#include "platform/gpu/TexturePool.h"
#include "platform/runtime/Pollable.h"

namespace vh {

// The GPU-accelerated layer: its own stage the size of its viewport, its
// textures and its context's life. The frame loop polls it; everything it
// announces (ContextCreated, sent to its own listeners) happens inside
// poll(), so never during the call that created it.
//
// Life: created -> (a later poll) context ready: the root is built, added to
// the stage, then ContextCreated -> running. A lost context empties every
// texture; when the device has a context again (and auto-restore is on) the
// same root stays and ContextCreated comes again. Dispose ends it all: every
// texture made here becomes empty, the tree is disposed.
class GpuLayer : public EventDispatcher, public Pollable {
  public:
    using RootFactory = std::function<std::shared_ptr<DisplayObject>()>;

    GpuLayer(std::shared_ptr<GpuDevice> device, Rect viewport, RootFactory rootKind);
    ~GpuLayer() override;

    void poll() override;

    // Rendering runs only between start and stop (stopped while the
    // application is inactive).
    void start() { rendering_ = true; }
    void stop() { rendering_ = false; }
    bool isRendering() const { return rendering_ && ready_ && !disposed_; }
    bool contextReady() const { return ready_ && !disposed_; }
    void setAutoRestore(bool on) { autoRestore_ = on; }

    const Rect& viewport() const { return viewport_; }
    const std::shared_ptr<Stage>& stage() const { return stage_; }
    // The root, once the first context exists.
    const std::shared_ptr<DisplayObject>& root() const { return root_; }
    // Textures of the current context; empty once disposed or lost.
    TexturePool& textures() { return *pool_; }

    // Draws the stage when rendering (the renderer sets the viewport first).
    void render(Painter& painter);
    void dispose();
    bool disposed() const { return disposed_; }

  private:
    std::shared_ptr<GpuDevice> device_;
    Rect viewport_;
    RootFactory rootKind_;
    std::shared_ptr<Stage> stage_;
    std::shared_ptr<DisplayObject> root_;
    std::unique_ptr<TexturePool> pool_;
    uint64_t generation_ = 0;
    bool requested_ = false;
    bool ready_ = false;
    bool rendering_ = false;
    bool autoRestore_ = true;
    bool disposed_ = false;
};

}  // namespace vh
