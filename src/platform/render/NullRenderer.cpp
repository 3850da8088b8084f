#include "platform/render/NullRenderer.h"

#include "platform/display/Stage.h"
#include "platform/gpu/GpuLayer.h"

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
    if (q.texture && !q.texture->valid()) return;
    drawn_.push_back({inGpu_, q.texture ? q.texture->backendId() : 0, q.alpha, q.color,
                      q.colorMatrix != nullptr});
}

}  // namespace vh
