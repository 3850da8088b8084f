// Every packaged effect as the screens make it, drawn by the GL renderer
// after one second of running; each picture is saved to be looked at.
#include <gtest/gtest.h>

#include <cstdlib>

#include "core/Vorhast.h"
#include "platform/gpu/GpuLayer.h"
#include "platform/gpu/GpuQuad.h"
#include "platform/particles/ParticleSystem.h"
#include "support/GlClientRig.h"
#include "utils/gpuparticles/GpuParticles.h"

namespace vh {
namespace {

constexpr int kW = 320;
constexpr int kH = 200;
constexpr uint32_t kGround = 0x303040;

struct Effect {
    const char* name;
    const char* config;
    const char* picture;
    float fx, fy;
    // How long it emits before it is stopped (the rest of the second it
    // runs out), as the screens that show it do; 0 keeps it emitting.
    float emits;
};

TEST(ParticleEffectsGl, EachEffectShowsAfterOneSecond) {
    using P = GpuParticles;
    const Effect effects[] = {
        {"Fire", P::FireConfig, P::FireParticle, 0.5f, 0.5f, 0},
        {"MagicFire", P::MagicFireConfig, P::MagicFireParticle, 0.5f, 0.5f, 0},
        {"Pulse", P::PulseConfig, P::PulseParticle, 0.5f, 0.5f, 0.2f},
        {"Pulse2", P::Pulse2Config, P::Pulse2Particle, 0.5f, 0.5f, 0.5f},
        {"Stars", P::StarsConfig, P::StarsParticle, 0.5f, 0.5f, 0.5f},
        {"GreenAura", P::GreenAuraConfig, P::GreenAuraParticle, 0.5f, 0.5f, 0},
        {"Smoke", P::SmokeConfig, P::SmokeParticle, 0.4f, 0.35f, 0},
        {"DeathMode", P::DeathModeConfig, P::DeathModeParticle, 0.45f, 0.45f, 0},
        {"Blood", P::BloodConfig, P::BloodParticle, 0.5f, 0.5f, 0},
        {"Life", P::LifeConfig, P::LifeParticle, 0.5f, 0.5f, 0},
        {"con", P::conConfig, P::conParticle, 0.5f, 1, 0},
        {"Destroy", P::DestroyConfig, P::DestroyParticle, 0.5f, 0.5f, 0.5f},
        {"Selector", P::SelectorConfig, P::SelectorParticle, 2, 0.4f, 0},
    };

    test::GlClientRig rig(kW, kH);
    ASSERT_TRUE(rig.gl.ok()) << SDL_GetError();
    rig.start({});
    Vorhast& app = *rig.app;
    ASSERT_TRUE(app.gpuLayer() && app.gpuLayer()->contextReady());
    GpuParticles::configure(VH_PARTICLE_DIR, std::make_shared<SeededRandom>(3));
    Stage& stage = *app.gpuLayer()->stage();
    stage.removeChildren();
    stage.addChild(std::make_shared<GpuQuad>(kW, kH, kGround));

    for (const Effect& e : effects) {
        SCOPED_TRACE(e.name);
        auto system = P::getParticleInstance(e.config, e.picture, app, e.fx, e.fy);
        system->setTouchable(false);
        system->setEmitterX(P::getTraslatedX(kW / 2.f, *system));
        system->setEmitterY(P::getTraslatedY(kH / 2.f, *system));
        system->start();
        stage.addChild(system);
        for (int frame = 0; frame < 30; ++frame) {
            if (e.emits > 0 && frame == static_cast<int>(e.emits * 30)) system->stop();
            system->advanceTime(1.0 / 30);
        }
        std::vector<uint8_t> rgba = rig.draw(std::string("particles_") + e.name + ".png");
        // Something of the effect shows over the ground.
        int lit = 0;
        for (size_t i = 0; i + 3 < rgba.size(); i += 4) {
            const int d = std::abs(rgba[i] - 0x30) + std::abs(rgba[i + 1] - 0x30) +
                          std::abs(rgba[i + 2] - 0x40);
            if (d > 40) ++lit;
        }
        EXPECT_GT(lit, 50);
        system->removeFromParent(true);
    }
    GpuParticles::reset();
}

}  // namespace
}  // namespace vh
