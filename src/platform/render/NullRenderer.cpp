/*
 * Records the quads that the two layers hand over in a frame instead of drawing them. renderFrame
 * passes itself to each layer as the painter, and the draw callbacks append to one list in call
 * order, tagged with the layer being walked.
 */
#include "platform/render/NullRenderer.h"

#include "platform/display/Stage.h"
#include "platform/gpu/GpuLayer.h"
#include "platform/gpu/Texture.h"

namespace vh {

void NullRenderer::renderFrame(GpuLayer* gpu, Stage* classic) {
    ++frames_;
    drawn_.clear();
    inGpu_ = true;
    if (gpu) gpu->render(*this);
    inGpu_ = false;
    if (classic) classic->render(*this, RenderState{});
}

void NullRenderer::drawQuad(const DrawQuad& q) {
    // Freed textures are skipped here just as the GL renderer skips them.
    const uint32_t id = q.texture ? q.texture->backendId() : 0;
    // A quad without a texture also has id 0 but is kept.
    if (q.texture && id == 0) return;
    drawn_.push_back({inGpu_, id, q.alpha, q.color, q.colorMatrix != nullptr});
}

void NullRenderer::drawRun(const QuadRun& run, std::span<const RunQuad> quads) {
    const uint32_t id = run.texture ? run.texture->backendId() : 0;
    if (run.texture && id == 0) return;
    for (const RunQuad& q : quads)
        drawn_.push_back({inGpu_, id, q.alpha, q.color, run.colorMatrix != nullptr});
}

}  // namespace vh
