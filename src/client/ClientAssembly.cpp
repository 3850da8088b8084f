#include "client/ClientAssembly.h"

#include "platform/display/Stage.h"
#include "platform/runtime/FrameLoop.h"
#include "utils/gpufonts/GpuFonts.h"
#include "utils/gpufonts/GpuHelper.h"
#include "utils/gpuparticles/GpuParticles.h"

namespace vh {

std::shared_ptr<Vorhast> assembleClient(ClientParts parts, Stage& stage) {
    // No client sees another one's fonts, scale or particle settings.
    GpuFonts::reset();
    GpuParticles::reset();
    auto v = std::make_shared<Vorhast>(
        Vorhast::Services{parts.clock, parts.loop.timers(), *parts.tcp, *parts.http},
        std::move(parts.platform));
    if (auto tcp = std::dynamic_pointer_cast<Pollable>(parts.tcp)) parts.loop.addPollable(tcp);
    parts.loop.addPollable(parts.http);
    parts.loop.addPollable(v);
    GpuFonts::configure(parts.assetDir + "/fonts", GpuHelper::texturesOf(v));
    stage.addChild(v);
    // The GPU layer's scaling follows the stage the start-up just measured.
    GpuHelper::rescaleRatio = v->rescaleRatio;
    return v;
}

}  // namespace vh
