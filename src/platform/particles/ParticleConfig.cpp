/*
 * Reads a particle effect from XML into a ParticleConfig. parseParticleConfig() starts from the
 * struct's defaults and hands the numeric fields to small helpers, which overwrite one only when
 * its element is present and holds a usable number, clamped to a range. A damaged or missing
 * number therefore costs just that field; XML that does not parse or lacks the root element yields
 * no config at all.
 */
#include "platform/particles/ParticleConfig.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <string>

namespace vh {

namespace {

// Lengths, speeds and accelerations beyond this are not an effect but an error.
constexpr float kMaxMagnitude = 1e5f;

// Element names are matched without regard to case: editors differ in how
// they spell a few of them ("FinishParticleSizeVariance").
pugi::xml_node child(const pugi::xml_node& root, std::string_view name) {
    for (const pugi::xml_node n : root.children()) {
        const std::string_view nn = n.name();
        if (nn.size() != name.size()) continue;
        bool same = true;
        for (size_t i = 0; i < nn.size() && same; ++i)
            same = std::tolower(static_cast<unsigned char>(nn[i])) ==
                   std::tolower(static_cast<unsigned char>(name[i]));
        if (same) return n;
    }
    // An empty node may be passed on: pugixml finds no attributes in it, so read() leaves the
    // default in place.
    return {};
}

// Sets `out` from an attribute when it holds a finite number.
void read(const pugi::xml_node& n, const char* attr, float& out, float lo = -kMaxMagnitude,
          float hi = kMaxMagnitude) {
    const pugi::xml_attribute a = n.attribute(attr);
    if (!a) return;
    const char* text = a.value();
    char* end = nullptr;
    const double v = std::strtod(text, &end);
    // Without digits end stays at text; "inf", "nan" and an overflow such as "1e999" are not
    // finite. Trailing text is ignored, so "12px" reads as 12.
    if (end == text || !std::isfinite(v)) return;
    // Clamped as double before narrowing, since a value such as 1e300 does not fit a float.
    out = static_cast<float>(std::clamp(v, static_cast<double>(lo), static_cast<double>(hi)));
}

void value(const pugi::xml_node& root, std::string_view name, float& out, float lo = -kMaxMagnitude,
           float hi = kMaxMagnitude) {
    read(child(root, name), "value", out, lo, hi);
}

void point(const pugi::xml_node& root, std::string_view name, float& x, float& y) {
    const pugi::xml_node n = child(root, name);
    read(n, "x", x);
    read(n, "y", y);
}

void color(const pugi::xml_node& root, std::string_view name, ParticleColor& c) {
    const pugi::xml_node n = child(root, name);
    read(n, "red", c.r, 0, 1);
    read(n, "green", c.g, 0, 1);
    read(n, "blue", c.b, 0, 1);
    read(n, "alpha", c.a, 0, 1);
}

bool knownBlendFactor(uint32_t f) {
    switch (f) {
        case 0:       // GL_ZERO
        case 1:       // GL_ONE
        case 0x0300:  // GL_SRC_COLOR
        case 0x0301:  // GL_ONE_MINUS_SRC_COLOR
        case 0x0302:  // GL_SRC_ALPHA
        case 0x0303:  // GL_ONE_MINUS_SRC_ALPHA
        case 0x0304:  // GL_DST_ALPHA
        case 0x0305:  // GL_ONE_MINUS_DST_ALPHA
        case 0x0306:  // GL_DST_COLOR
        case 0x0307:  // GL_ONE_MINUS_DST_COLOR
            return true;
        default:
            return false;
    }
}

void blend(const pugi::xml_node& root, std::string_view name, uint32_t& out) {
    // Here -1 stands for absent: it survives when the element is missing, and negative input below
    // it clamps to it, so both leave at the sign test.
    float v = -1;
    // The upper bound is itself no known factor, so an oversized number clamps to 65536 and is
    // refused below rather than turned into a valid one.
    value(root, name, v, -1, 0x10000);
    if (v < 0 || v != std::floor(v)) return;
    const auto f = static_cast<uint32_t>(v);
    // For "770" f is 0x0302 and is accepted; "5" gets this far but leaves out unchanged, and
    // "770.5" was already stopped by the floor test.
    if (knownBlendFactor(f)) out = f;
}

}  // namespace

std::optional<ParticleConfig> parseParticleConfig(std::string_view xml) {
    pugi::xml_document doc;
    if (!doc.load_buffer(xml.data(), xml.size(), pugi::parse_default, pugi::encoding_utf8))
        return std::nullopt;
    // Unlike the elements below it, the root name must match in case.
    const pugi::xml_node root = doc.child("particleEmitterConfig");
    if (!root) return std::nullopt;

    ParticleConfig c;
    c.texture = child(root, "texture").attribute("name").as_string();

    float mode = 0;
    value(root, "emitterType", mode, 0, 1);
    // The clamp to 0..1 comes first, so 2 reads as 1 and gives Radial, while 0.4 or a missing
    // element gives Gravity.
    c.mode = mode >= 0.5f ? EmitterMode::Radial : EmitterMode::Gravity;
    // Goes through a float because value() writes only floats. Starting from the default keeps it
    // when the element is missing, and the cast back drops a fraction, 2.9 becoming 2.
    float maxParticles = static_cast<float>(c.maxParticles);
    value(root, "maxParticles", maxParticles, 0, kMaxParticlesLimit);
    c.maxParticles = static_cast<int>(maxParticles);
    value(root, "duration", c.duration, -1, 1e6f);

    point(root, "sourcePositionVariance", c.sourceVarianceX, c.sourceVarianceY);
    value(root, "particleLifeSpan", c.lifeSpan, 0, kMaxLifeSpan);
    value(root, "particleLifespanVariance", c.lifeSpanVariance, 0, kMaxLifeSpan);
    value(root, "angle", c.angle);
    value(root, "angleVariance", c.angleVariance);

    value(root, "speed", c.speed);
    value(root, "speedVariance", c.speedVariance);
    point(root, "gravity", c.gravityX, c.gravityY);
    value(root, "radialAcceleration", c.radialAccel);
    value(root, "radialAccelVariance", c.radialAccelVariance);
    value(root, "tangentialAcceleration", c.tangentialAccel);
    value(root, "tangentialAccelVariance", c.tangentialAccelVariance);

    value(root, "maxRadius", c.maxRadius);
    value(root, "maxRadiusVariance", c.maxRadiusVariance);
    value(root, "minRadius", c.minRadius);
    value(root, "minRadiusVariance", c.minRadiusVariance);
    value(root, "rotatePerSecond", c.rotatePerSecond);
    value(root, "rotatePerSecondVariance", c.rotatePerSecondVariance);

    // Sizes and their variances stop at 0, whereas the calls without bounds allow -100000 to
    // 100000.
    value(root, "startParticleSize", c.startSize, 0, kMaxMagnitude);
    value(root, "startParticleSizeVariance", c.startSizeVariance, 0, kMaxMagnitude);
    value(root, "finishParticleSize", c.endSize, 0, kMaxMagnitude);
    value(root, "finishParticleSizeVariance", c.endSizeVariance, 0, kMaxMagnitude);
    value(root, "rotationStart", c.rotationStart);
    value(root, "rotationStartVariance", c.rotationStartVariance);
    value(root, "rotationEnd", c.rotationEnd);
    value(root, "rotationEndVariance", c.rotationEndVariance);

    color(root, "startColor", c.startColor);
    color(root, "startColorVariance", c.startColorVariance);
    color(root, "finishColor", c.endColor);
    color(root, "finishColorVariance", c.endColorVariance);

    blend(root, "blendFuncSource", c.blendSource);
    blend(root, "blendFuncDestination", c.blendDestination);
    return c;
}

}  // namespace vh
