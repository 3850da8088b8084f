#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vh {

// A colour with straight alpha, each channel 0..1.
struct ParticleColor {
    float r = 1, g = 1, b = 1, a = 1;
};

enum class EmitterMode : uint8_t {
    // Particles fly off with a speed and angle and are pulled by gravity and
    // by radial and tangential acceleration.
    Gravity = 0,
    // Particles circle the emitter, moving from a start radius to an end
    // radius while turning.
    Radial = 1,
};

// An emitter configuration in the XML form that particle editors export
// (<particleEmitterConfig> with one element per setting and its value in
// attributes). Angles are in degrees, times in seconds, lengths in the
// system's own units. Every field holds a usable value after parsing.
struct ParticleConfig {
    std::string texture;
    EmitterMode mode = EmitterMode::Gravity;
    int maxParticles = 100;
    // Seconds the emitter runs once started; negative runs until stopped.
    float duration = -1;

    float sourceVarianceX = 0, sourceVarianceY = 0;
    float lifeSpan = 1, lifeSpanVariance = 0;
    float angle = 0, angleVariance = 0;

    float speed = 0, speedVariance = 0;
    float gravityX = 0, gravityY = 0;
    float radialAccel = 0, radialAccelVariance = 0;
    float tangentialAccel = 0, tangentialAccelVariance = 0;

    float maxRadius = 0, maxRadiusVariance = 0;
    float minRadius = 0, minRadiusVariance = 0;
    float rotatePerSecond = 0, rotatePerSecondVariance = 0;

    float startSize = 10, startSizeVariance = 0;
    float endSize = 10, endSizeVariance = 0;
    float rotationStart = 0, rotationStartVariance = 0;
    float rotationEnd = 0, rotationEndVariance = 0;

    ParticleColor startColor, startColorVariance{0, 0, 0, 0};
    ParticleColor endColor, endColorVariance{0, 0, 0, 0};

    // GL blend factors (GL_ONE, GL_SRC_ALPHA...); unknown values fall back
    // to ordinary alpha blending.
    uint32_t blendSource = 0x0302;       // GL_SRC_ALPHA
    uint32_t blendDestination = 0x0303;  // GL_ONE_MINUS_SRC_ALPHA

    // True when the configuration asks for additive blending (destination
    // factor GL_ONE), the look of fire and sparks.
    bool additive() const { return blendDestination == 1; }
};

// Hard limits on what a configuration may ask for.
inline constexpr int kMaxParticlesLimit = 4096;
inline constexpr float kMaxLifeSpan = 600;

// Reads an emitter configuration. Missing settings keep their defaults;
// values that are not numbers are ignored; counts, life spans, sizes and
// colours are clamped to sensible ranges. Empty only when the text is not XML
// or has no <particleEmitterConfig> element.
std::optional<ParticleConfig> parseParticleConfig(std::string_view xml);

}  // namespace vh
