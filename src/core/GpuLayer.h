#pragma once

#include <functional>
#include <memory>

#include "platform/display/Container.h"
#include "platform/display/Rect.h"
#include "platform/display/Stage.h"

namespace vh {

// The GPU layer as start-up and the screen switcher drive it: a display tree
// drawn inside a viewport, whose context comes into being on a later turn.
class GpuLayer {
  public:
    virtual ~GpuLayer() = default;
    // The layer's own stage (one unit per pixel); its first child is the root
    // once the context exists.
    virtual std::shared_ptr<Stage> stage() const = 0;
    // Rendering runs only while started.
    virtual void start() = 0;
    virtual void stop() = 0;
    virtual bool running() const = 0;
    // Disposes the tree and every texture of the context. The layer reports
    // nothing afterwards.
    virtual void dispose() = 0;
};

// Makes GPU layers. The layer builds its root itself (from `makeRoot`) as
// soon as its context is ready, then calls `onContextCreated`, always on a
// later turn than create(); a context lost and restored calls it again.
class GpuLayerFactory {
  public:
    struct Options {
        Rect viewport;
        bool autoRestoreContext = true;
    };
    virtual ~GpuLayerFactory() = default;
    virtual std::unique_ptr<GpuLayer> create(const Options& options,
                                             std::function<std::shared_ptr<Container>()> makeRoot,
                                             std::function<void()> onContextCreated) = 0;
};

}  // namespace vh
