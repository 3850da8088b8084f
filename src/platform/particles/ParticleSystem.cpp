/*
 * Puts an emitter's simulation on the display list. The clock's advanceTime goes to the emitter,
 * and draw turns its current particles into a single run of quads for the painter, without
 * changing the simulation.
 */
#include "platform/particles/ParticleSystem.h"

#include <cmath>

namespace vh {

ParticleSystem::ParticleSystem(ParticleConfig config, std::shared_ptr<Texture> texture,
                               std::shared_ptr<Random> random)
    : emitter_(std::make_shared<ParticleEmitter>(std::move(config), std::move(random))),
      texture_(std::move(texture)) {}

void ParticleSystem::advanceTime(double seconds) {
    if (!disposed()) emitter_->advanceTime(seconds);
}

// Counts each particle as an upright square, whatever its rotation: size 10 at (20, 30) covers
// 15..25 by 25..35.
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
    // Swapping with an empty vector frees the storage, which clear() would keep. emitter_ itself
    // stays, so the accessors that use it still work after disposal.
    std::vector<RunQuad>().swap(run_);
    DisplayObject::dispose();
}

void ParticleSystem::draw(Painter& painter, const RenderState& state) {
    const Matrix2D& m = state.matrix;
    run_.clear();
    for (const Particle& p : emitter_->particles()) {
        if (p.size <= 0 || p.color.a <= 0) continue;
        const float h = p.size / 2;
        // Unrotated particles (most sparks) skip the trigonometry, whose
        // result there is exactly (h, 0).
        const bool turned = p.rotation != 0;
        const float cs = turned ? std::cos(p.rotation) * h : h;
        const float sn = turned ? std::sin(p.rotation) * h : 0.f;
        // The rotated square around the particle, clockwise from the top
        // left: its centre and two half diagonals carried through the
        // transform, the other two corners their mirror images.
        const Point c = m.apply({p.x, p.y});
        // Only the matrix's linear part is used, as c already holds the translation. Unrotated at
        // size 10 under an identity matrix, d0 is (-5, -5) and d1 is (5, -5).
        const Point d0{m.a * (sn - cs) + m.c * (-sn - cs), m.b * (sn - cs) + m.d * (-sn - cs)};
        const Point d1{m.a * (cs + sn) + m.c * (sn - cs), m.b * (cs + sn) + m.d * (sn - cs)};
        RunQuad& q = run_.emplace_back();
        q.corners = {Point{c.x + d0.x, c.y + d0.y}, Point{c.x + d1.x, c.y + d1.y},
                     Point{c.x - d0.x, c.y - d0.y}, Point{c.x - d1.x, c.y - d1.y}};
        q.color = (uint32_t{unitToByte(p.color.r)} << 16) | (uint32_t{unitToByte(p.color.g)} << 8) |
                  unitToByte(p.color.b);
        q.alpha = state.alpha * p.color.a;
    }
    QuadRun look;
    look.texture = texture_.get();
    // Additive configurations override the inherited blend mode; any other pair of factors takes
    // the one from the render state.
    look.blend = emitter_->config().additive() ? BlendMode::Add : state.blend;
    look.colorMatrix = state.colorMatrix ? &*state.colorMatrix : nullptr;
    painter.drawRun(look, run_);
}

}  // namespace vh
