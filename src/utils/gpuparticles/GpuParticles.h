#pragma once

#include <memory>
#include <string>

#include "platform/runtime/Random.h"

namespace vh {

class ParticleSystem;
class Vorhast;

// The particle effects of the GPU layer. Each effect is a packaged pair, an
// emitter configuration and the picture of one particle, named after it;
// callers pass the pair of the effect they want. Every system made is new
// and owns its own texture: nothing is shared or kept here.
class GpuParticles {
  public:
    // File names below the packaged particle folder.
    static constexpr const char* FireConfig = "Fire.xml";
    static constexpr const char* FireParticle = "flame.png";
    static constexpr const char* MagicFireConfig = "MagicFire.xml";
    static constexpr const char* MagicFireParticle = "flame.png";
    static constexpr const char* PulseConfig = "Pulse.xml";
    static constexpr const char* PulseParticle = "ring.png";
    static constexpr const char* Pulse2Config = "Pulse2.xml";
    static constexpr const char* Pulse2Particle = "glow.png";
    static constexpr const char* StarsConfig = "Stars.xml";
    static constexpr const char* StarsParticle = "star.png";
    static constexpr const char* GreenAuraConfig = "GreenAura.xml";
    static constexpr const char* GreenAuraParticle = "glow.png";
    static constexpr const char* SmokeConfig = "Smoke.xml";
    static constexpr const char* SmokeParticle = "smoke.png";
    static constexpr const char* DeathModeConfig = "DeathMode.xml";
    static constexpr const char* DeathModeParticle = "glow.png";
    static constexpr const char* BloodConfig = "Blood.xml";
    static constexpr const char* BloodParticle = "drop.png";
    static constexpr const char* LifeConfig = "Life.xml";
    static constexpr const char* LifeParticle = "cross.png";
    static constexpr const char* conConfig = "con.xml";
    static constexpr const char* conParticle = "spark.png";
    static constexpr const char* DestroyConfig = "Destroy.xml";
    static constexpr const char* DestroyParticle = "spark.png";
    static constexpr const char* SelectorConfig = "Selector.xml";
    static constexpr const char* SelectorParticle = "glow.png";

    // Where the pairs are, and the randomness every new system draws from.
    static void configure(std::string particleFolder, std::shared_ptr<Random> random);
    // Nothing configured: the build's packaged folder and system randomness.
    static void reset();

    // A new system of that pair: stopped, in no container, on no clock, its
    // texture made in the application's current GPU context, scaled by the
    // factors times the scale ratio. A pair that cannot be read gives a
    // system that emits nothing; without a context its texture is empty.
    static std::shared_ptr<ParticleSystem> getParticleInstance(const std::string& config,
                                                               const std::string& picture,
                                                               const Vorhast& app, float scaleX,
                                                               float scaleY);

    // A position in the coordinates of the container holding the system (as
    // if the system stood at its origin) in the system's own, for its
    // emitter: both cuts are toward zero. A system of scale 0 (or a position
    // that is not a number) maps to 0 rather than to infinity.
    static float getTraslatedX(float x, const ParticleSystem& system);
    static float getTraslatedY(float y, const ParticleSystem& system);
};

}  // namespace vh
