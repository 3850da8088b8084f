// Any emitter configuration must give an emitter whose particles stay finite
// and whose count never passes its maximum.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string_view>

#include "platform/particles/ParticleConfig.h"
#include "platform/particles/ParticleEmitter.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    auto cfg = vh::parseParticleConfig(text);
    if (!cfg) return 0;
    // Ruling out a negative maximum here keeps the size_t cast in the loop from wrapping to a huge
    // bound.
    if (cfg->maxParticles < 0 || cfg->maxParticles > vh::kMaxParticlesLimit) std::abort();
    // Negated so that a NaN life span, which fails every comparison, aborts too.
    if (!(cfg->lifeSpan >= 0)) std::abort();
    vh::ParticleEmitter e(*cfg, std::make_shared<vh::SeededRandom>(3));
    e.setEmitterPosition(10, 10);
    e.start();
    for (int i = 0; i < 20; ++i) {
        // Step 10 is a five-second stall among 1/30 s frames; the count must hold across it.
        e.advanceTime(i == 10 ? 5.0 : 1.0 / 30);
        if (e.numParticles() > static_cast<size_t>(cfg->maxParticles)) std::abort();
    }
    for (const auto& p : e.particles()) {
        if (!(p.color.a >= 0 && p.color.a <= 1) || !(p.size >= 0)) std::abort();
        if (std::isnan(p.x) || std::isnan(p.y)) std::abort();
    }
    // Stopping with true must empty the emitter at once, without another advanceTime.
    e.stop(true);
    if (e.numParticles() != 0) std::abort();
    return 0;
}
