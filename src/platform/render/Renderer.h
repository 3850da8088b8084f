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
    // Whether the last renderFrame drew a picture that needs presenting. A
    // renderer that can tell an unchanged frame leaves the last one standing.
    virtual bool drewLastFrame() const { return true; }
    // The next frame is drawn whatever it holds: the window lost what it
    // showed (exposed, resized).
    virtual void invalidate() {}
};

}  // namespace vh
