#pragma once

#include <limits>
#include <memory>
#include <vector>

#include "platform/anim/Animatable.h"
#include "platform/anim/Tweenable.h"
#include "platform/particles/ParticleConfig.h"
#include "platform/runtime/Random.h"

namespace vh {

// One live particle, in the emitter's coordinates.
struct Particle {
    float x = 0, y = 0;
    float startX = 0, startY = 0;
    float velocityX = 0, velocityY = 0;
    float radialAccel = 0, tangentialAccel = 0;
    float radius = 0, radiusDelta = 0;
    float emitRotation = 0, emitRotationDelta = 0;
    float rotation = 0, rotationDelta = 0;
    float size = 0, sizeDelta = 0;
    ParticleColor color, colorDelta{0, 0, 0, 0};
    float age = 0, lifeSpan = 0;
};

// The simulation of one particle system, without drawing: emission at
// maxParticles / lifeSpan particles a second while running, movement by the
// configuration's mode, and the particles' colours, sizes and rotations
// moving from their start to their end values over their lives. Advanced by
// an animation clock (Animatable); its emitter position can be tweened
// (Tweenable X and Y). The same seed and the same steps give the same
// particles.
class ParticleEmitter : public Animatable, public Tweenable {
  public:
    ParticleEmitter(ParticleConfig config, std::shared_ptr<Random> random);

    const ParticleConfig& config() const { return config_; }

    // Emits for the given seconds, or for the configuration's duration when
    // none is given; a negative duration emits until stopped.
    void start(float seconds = std::numeric_limits<float>::quiet_NaN());
    // Stops emitting; live particles run out their lives. With clear, every
    // particle is gone at once.
    void stop(bool clear = false);
    bool emitting() const { return emitting_; }
    // True while it emits or particles are alive.
    bool active() const { return emitting_ || !particles_.empty(); }

    float emitterX() const { return emitterX_; }
    float emitterY() const { return emitterY_; }
    void setEmitterPosition(float x, float y) { emitterX_ = x, emitterY_ = y; }

    size_t numParticles() const { return particles_.size(); }
    const std::vector<Particle>& particles() const { return particles_; }

    // Negative, NaN and infinite steps do nothing; a long step (after a
    // pause) emits at most maxParticles.
    void advanceTime(double seconds) override;

    float tweenGet(TweenProp prop) const override;
    void tweenSet(TweenProp prop, float value) override;

  private:
    float spread();
    bool spawn();
    void step(Particle& p, float dt) const;

    ParticleConfig config_;
    std::shared_ptr<Random> random_;
    std::vector<Particle> particles_;
    float emitterX_ = 0, emitterY_ = 0;
    bool emitting_ = false;
    // Seconds of emission left (infinite when running until stopped).
    double emitTimeLeft_ = 0;
    // Emission carried over between steps, in seconds of emission.
    double pending_ = 0;
};

}  // namespace vh
