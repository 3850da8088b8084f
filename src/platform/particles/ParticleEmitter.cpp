/*
 * Simulates the particles on the CPU. Each advanceTime call first ages the live particles,
 * dropping those whose life is over and moving the rest through step. It then turns the emission
 * time gathered in pending_ into births: spawn draws the random values and appends a particle, and
 * step carries it through the time it has already lived. Starting only sets the emission state, so
 * nothing is born until time advances.
 */
#include "platform/particles/ParticleEmitter.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace vh {

namespace {

// Below this mean life an emitter cannot emit: the rate would be unbounded.
constexpr float kMinLifeSpan = 1e-3f;

float radians(float degrees) {
    return degrees * std::numbers::pi_v<float> / 180.f;
}
float clamp01(float v) {
    return std::clamp(v, 0.f, 1.f);
}

// The colour channels in the order their random spreads are drawn, which the
// same seed must keep giving the same particles.
constexpr float ParticleColor::*kChannels[] = {&ParticleColor::r, &ParticleColor::g,
                                               &ParticleColor::b, &ParticleColor::a};

}  // namespace

ParticleEmitter::ParticleEmitter(ParticleConfig config, std::shared_ptr<Random> random)
    : config_(std::move(config)), random_(std::move(random)) {
    // The config may have been filled in by hand, so its limits are applied here too. The reserve
    // below needs a count that is not negative, and as advanceTime never spawns at the limit, the
    // list never outgrows it.
    config_.maxParticles = std::clamp(config_.maxParticles, 0, kMaxParticlesLimit);
    config_.lifeSpan = std::clamp(config_.lifeSpan, 0.f, kMaxLifeSpan);
    if (!random_) random_ = std::make_shared<SystemRandom>();
    particles_.reserve(static_cast<size_t>(config_.maxParticles));
}

void ParticleEmitter::start(float seconds) {
    // NaN stands for "not given", since negative numbers already mean "until stopped".
    if (std::isnan(seconds)) seconds = config_.duration;
    emitting_ = true;
    // Infinity needs no special case later: the minimum with a step is the step, and subtracting a
    // step leaves infinity.
    emitTimeLeft_ = seconds < 0 ? std::numeric_limits<double>::infinity() : seconds;
}

void ParticleEmitter::stop(bool clear) {
    emitting_ = false;
    emitTimeLeft_ = 0;
    pending_ = 0;
    if (clear) particles_.clear();
}

// Maps a draw from 0..1 to -1..1, so a variance reaches equally to both sides: 30 with a variance
// of 5 gives 25 to 35.
float ParticleEmitter::spread() {
    return static_cast<float>(random_->next() * 2.0 - 1.0);
}

// Draws are made for the settings of both modes, whichever is in use. Adding, removing or
// reordering one changes the particles that follow for the same seed. False means nothing was
// appended.
bool ParticleEmitter::spawn() {
    const ParticleConfig& c = config_;
    // Checked before anything else because the rates below divide by it.
    const float life = c.lifeSpan + c.lifeSpanVariance * spread();
    if (!(life > 0)) return false;  // a particle without a life is never shown
    Particle p;
    p.lifeSpan = life;
    // The centre for radial and tangential pull is the emitter's place at birth, without the
    // random offset given to x and y.
    p.startX = emitterX_;
    p.startY = emitterY_;
    p.x = emitterX_ + c.sourceVarianceX * spread();
    p.y = emitterY_ + c.sourceVarianceY * spread();

    const float angle = radians(c.angle + c.angleVariance * spread());
    const float speed = c.speed + c.speedVariance * spread();
    p.velocityX = std::cos(angle) * speed;
    p.velocityY = std::sin(angle) * speed;
    p.radialAccel = c.radialAccel + c.radialAccelVariance * spread();
    p.tangentialAccel = c.tangentialAccel + c.tangentialAccelVariance * spread();

    const float startRadius = c.maxRadius + c.maxRadiusVariance * spread();
    const float endRadius = c.minRadius + c.minRadiusVariance * spread();
    p.radius = startRadius;
    p.radiusDelta = (endRadius - startRadius) / life;
    p.emitRotation = angle;
    p.emitRotationDelta = radians(c.rotatePerSecond + c.rotatePerSecondVariance * spread());

    const float startSize = std::max(0.f, c.startSize + c.startSizeVariance * spread());
    const float endSize = std::max(0.f, c.endSize + c.endSizeVariance * spread());
    p.size = startSize;
    p.sizeDelta = (endSize - startSize) / life;

    const float rotStart = radians(c.rotationStart + c.rotationStartVariance * spread());
    const float rotEnd = radians(c.rotationEnd + c.rotationEndVariance * spread());
    p.rotation = rotStart;
    p.rotationDelta = (rotEnd - rotStart) / life;

    for (const auto ch : kChannels) {
        // Clamped before the rate is taken, so the change spans the visible range: 0.9 with a
        // variance of 0.2 and a spread of 1 starts at 1, not 1.1.
        const float start = clamp01(c.startColor.*ch + c.startColorVariance.*ch * spread());
        const float end = clamp01(c.endColor.*ch + c.endColorVariance.*ch * spread());
        p.color.*ch = start;
        p.colorDelta.*ch = (end - start) / life;
    }
    particles_.push_back(p);
    return true;
}

void ParticleEmitter::step(Particle& p, float dt) const {
    if (config_.mode == EmitterMode::Radial) {
        p.emitRotation += p.emitRotationDelta * dt;
        p.radius += p.radiusDelta * dt;
        // Uses the emitter's present position, so live particles follow when it moves; in gravity
        // mode they stay behind. At rotation 0 and radius 50 the particle sits 50 to the left.
        p.x = emitterX_ - std::cos(p.emitRotation) * p.radius;
        p.y = emitterY_ - std::sin(p.emitRotation) * p.radius;
    } else if (p.radialAccel == 0 && p.tangentialAccel == 0) {
        // Without radial or tangential pull the direction from the start is
        // not needed: gravity alone moves the particle.
        p.velocityX += config_.gravityX * dt;
        p.velocityY += config_.gravityY * dt;
        // The velocity just updated is the one applied: from rest, a gravity of 100 over 0.1 s
        // gives a speed of 10 and a move of 1.
        p.x += p.velocityX * dt;
        p.y += p.velocityY * dt;
    } else {
        const float dx = p.x - p.startX, dy = p.y - p.startY;
        // The floor avoids dividing by zero for a particle still on its centre; its direction is
        // then (0, 0) and gravity alone acts.
        const float dist = std::max(std::sqrt(dx * dx + dy * dy), 0.01f);
        const float ux = dx / dist, uy = dy / dist;
        // Positive radial acceleration pushes away from the centre; the tangential part acts along
        // (-uy, ux), at a right angle to it.
        const float ax = config_.gravityX + ux * p.radialAccel - uy * p.tangentialAccel;
        const float ay = config_.gravityY + uy * p.radialAccel + ux * p.tangentialAccel;
        p.velocityX += ax * dt;
        p.velocityY += ay * dt;
        p.x += p.velocityX * dt;
        p.y += p.velocityY * dt;
    }
    p.size = std::max(0.f, p.size + p.sizeDelta * dt);
    p.rotation += p.rotationDelta * dt;
    for (const auto ch : kChannels) p.color.*ch = clamp01(p.color.*ch + p.colorDelta.*ch * dt);
}

void ParticleEmitter::advanceTime(double seconds) {
    if (!(seconds > 0) || !std::isfinite(seconds)) return;
    const auto dt = static_cast<float>(seconds);

    // Age the live particles; the dead ones leave (order does not matter for
    // drawing additive sparks, but keep it stable for reproducible tests).
    size_t keep = 0;
    for (size_t i = 0; i < particles_.size(); ++i) {
        Particle& p = particles_[i];
        p.age += dt;
        if (p.age >= p.lifeSpan) continue;
        step(p, dt);
        if (keep != i) particles_[keep] = p;
        ++keep;
    }
    particles_.resize(keep);

    if (!emitting_) return;
    const double emitFor = std::min(seconds, emitTimeLeft_);
    if (config_.lifeSpan >= kMinLifeSpan && config_.maxParticles > 0) {
        // With a life of 2 s and 100 particles this is 0.02 s: a 0.05 s step bears two particles,
        // which have lived 0.03 and 0.01 s, and carries 0.01 s over.
        const double interval = config_.lifeSpan / config_.maxParticles;
        pending_ += emitFor;
        int budget = config_.maxParticles;
        while (pending_ >= interval && budget-- > 0) {
            pending_ -= interval;
            // A birth that finds the list full is dropped with its time already paid, so none
            // queue up to burst out later.
            if (particles_.size() >= static_cast<size_t>(config_.maxParticles)) continue;
            // A particle born during the step has lived the rest of it.
            if (spawn()) {
                Particle& p = particles_.back();
                const auto lived = static_cast<float>(std::min(pending_, seconds));
                if (lived > 0) {
                    p.age += lived;
                    if (p.age >= p.lifeSpan)
                        particles_.pop_back();
                    else
                        step(p, lived);
                }
            }
        }
        // Time still owed after maxParticles tries is forgotten rather than spread over the next
        // steps.
        if (budget <= 0) pending_ = 0;
    }
    emitTimeLeft_ -= emitFor;
    // Sub-microsecond leftovers are rounding between float and double steps.
    if (emitTimeLeft_ <= 1e-6) {
        emitting_ = false;
        pending_ = 0;
    }
}

float ParticleEmitter::tweenGet(TweenProp prop) const {
    switch (prop) {
        case TweenProp::X:
            return emitterX_;
        case TweenProp::Y:
            return emitterY_;
        default:
            return 0;
    }
}

void ParticleEmitter::tweenSet(TweenProp prop, float value) {
    // A NaN position would pass into every particle born afterwards.
    if (!std::isfinite(value)) return;
    if (prop == TweenProp::X) emitterX_ = value;
    if (prop == TweenProp::Y) emitterY_ = value;
}

}  // namespace vh
