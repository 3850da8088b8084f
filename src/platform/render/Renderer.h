#pragma once

namespace vh {

class GpuLayer;
class Stage;

// Draws one frame: black everywhere, the GPU layer inside its viewport (when
// it renders), then the classic layer above it over the whole window.
class Renderer {
  public:
    virtual ~Renderer() = default;
    // Either layer may be null.
    virtual void renderFrame(GpuLayer* gpu, Stage* classic) = 0;
};

}  // namespace vh
