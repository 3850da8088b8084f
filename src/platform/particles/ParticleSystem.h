#pragma once

#include <memory>
#include <vector>

#include "platform/anim/Animatable.h"
#include "platform/display/DisplayObject.h"
#include "platform/particles/ParticleEmitter.h"

namespace vh {

class Texture;

// A particle system on the GPU layer: a display object (position, scale,
// alpha, name, touchability of its own) that draws its emitter's particles
// as tinted, rotated quads of its own particle texture. Attach it to an
// animation clock (it is Animatable) to make it run; disposing it stops it,
// clears it and lets its texture go.
class ParticleSystem : public DisplayObject, public Animatable {
  public:
    ParticleSystem(ParticleConfig config, std::shared_ptr<Texture> texture,
                   std::shared_ptr<Random> random);

    // The simulation; tween it (X, Y) to move the emitter.
    const std::shared_ptr<ParticleEmitter>& emitter() const { return emitter_; }
    const std::shared_ptr<Texture>& texture() const { return texture_; }

    void start(float seconds = std::numeric_limits<float>::quiet_NaN()) {
        if (!disposed()) emitter_->start(seconds);
    }
    void stop(bool clear = false) { emitter_->stop(clear); }
    float emitterX() const { return emitter_->emitterX(); }
    float emitterY() const { return emitter_->emitterY(); }
    void setEmitterX(float x) { emitter_->setEmitterPosition(x, emitter_->emitterY()); }
    void setEmitterY(float y) { emitter_->setEmitterPosition(emitter_->emitterX(), y); }
    size_t numParticles() const { return emitter_->numParticles(); }

    void advanceTime(double seconds) override;
    Rect localBounds() const override;
    void dispose() override;

  protected:
    void draw(Painter& painter, const RenderState& state) override;

  private:
    std::shared_ptr<ParticleEmitter> emitter_;
    std::shared_ptr<Texture> texture_;
    // The quads of the last frame drawn, kept for the next one's.
    std::vector<RunQuad> run_;
};

}  // namespace vh
