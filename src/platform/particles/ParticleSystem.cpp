#include "platform/particles/ParticleSystem.h"

#include <cmath>

namespace vh {

namespace {

uint32_t rgb(const ParticleColor& c) {
    auto byte = [](float v) { return static_cast<uint32_t>(std::lround(v * 255.f)) & 0xFF; };
    return (byte(c.r) << 16) | (byte(c.g) << 8) | byte(c.b);
}

}  // namespace

ParticleSystem::ParticleSystem(ParticleConfig config, std::shared_ptr<Texture> texture,
                               std::shared_ptr<Random> random)
    : emitter_(std::make_shared<ParticleEmitter>(std::move(config), std::move(random))),
      texture_(std::move(texture)) {}

void ParticleSystem::advanceTime(double seconds) {
    if (!disposed()) emitter_->advanceTime(seconds);
}

Rect ParticleSystem::localBounds() const {
    Rect r;
    for (const Particle& p : emitter_->particles()) {
        const float h = p.size / 2;
        r = r.united({p.x - h, p.y - h, p.size, p.size});
    }
    return r;
}

void ParticleSystem::dispose() {
    emitter_->stop(true);
    texture_.reset();
    DisplayObject::dispose();
}

void ParticleSystem::draw(Painter& painter, const RenderState& state) {
    const bool additive = emitter_->config().additive();
    for (const Particle& p : emitter_->particles()) {
        if (p.size <= 0 || p.color.a <= 0) continue;
        const float h = p.size / 2;
        // Unrotated particles (most sparks) skip the trigonometry, whose
        // result there is exactly (h, 0).
        const bool turned = p.rotation != 0;
        const float cs = turned ? std::cos(p.rotation) * h : h;
        const float sn = turned ? std::sin(p.rotation) * h : 0.f;
        // Corners of the rotated square around the particle, clockwise from
        // the top left.
        const Point corner[4] = {
            {-cs + sn, -sn - cs}, {cs + sn, sn - cs}, {cs - sn, sn + cs}, {-cs - sn, -sn + cs}};
        DrawQuad q;
        for (int k = 0; k < 4; ++k)
            q.corners[k] = state.matrix.apply({p.x + corner[k].x, p.y + corner[k].y});
        q.color = rgb(p.color);
        q.alpha = state.alpha * p.color.a;
        q.texture = texture_.get();
        q.blend = additive ? BlendMode::Add : state.blend;
        q.colorMatrix = state.colorMatrix ? &*state.colorMatrix : nullptr;
        painter.drawQuad(q);
    }
}

}  // namespace vh
