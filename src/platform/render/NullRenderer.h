#pragma once

#include <cstdint>
#include <vector>

#include "platform/display/Painter.h"
#include "platform/render/Renderer.h"

namespace vh {

// A renderer that draws nothing and remembers what it was asked to draw, for
// logic tests: each quad of the last frame with the layer it belongs to.
class NullRenderer : public Renderer, private Painter {
  public:
    struct Drawn {
        bool gpuLayer;
        // The texture's backend id (0 for a plain quad).
        uint32_t textureId;
        float alpha;
        uint32_t color;
        bool colorMatrix;
    };

    void renderFrame(GpuLayer* gpu, Stage* classic) override;
    const std::vector<Drawn>& lastFrame() const { return drawn_; }
    int frames() const { return frames_; }

  private:
    void drawQuad(const DrawQuad& quad) override;
    void drawRun(const QuadRun& run, std::span<const RunQuad> quads) override;
    void pushClip(const Rect&) override {}
    void popClip() override {}
    std::vector<Drawn> drawn_;
    bool inGpu_ = false;
    int frames_ = 0;
};

}  // namespace vh
