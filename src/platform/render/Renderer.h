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
    // Whether the next renderFrame draws, asked without waiting: a renderer
    // whose device still works on the frames it was given skips drawing
    // (drewLastFrame is false) until one of them is done, so the loop goes
    // on stepping while nothing piles up. The last answer holds for the
    // next renderFrame, so a scene may leave out its preparation for a frame
    // that is not drawn.
    virtual bool readyForFrame() { return true; }
};

}  // namespace vh
