// Every packaged effect as the screens make it, drawn by the GL renderer
// after one second of running; each picture is saved to be looked at.
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "client/ClientAssembly.h"
#include "core/Vorhast.h"
#include "core/kit/ClassicScreenKit.h"
#include "platform/classic/ClassicLayer.h"
#include "platform/gpu/GpuLayer.h"
#include "platform/gpu/GpuQuad.h"
#include "platform/net/HeadlessHttpClient.h"
#include "platform/net/HeadlessTcp.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/render/GlDevice.h"
#include "platform/render/GlRenderer.h"
#include "platform/runtime/FrameLoop.h"
#include "platform/runtime/Sleeper.h"
#include "unit/platform/render/GlTestContext.h"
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

    test::GlTestContext gl(kW, kH);
    ASSERT_TRUE(gl.ok()) << SDL_GetError();
    auto device = std::make_shared<GlDevice>();
    VirtualClock clock;
    VirtualSleeper sleeper(clock);
    FrameLoop loop(clock, sleeper);
    auto tcp = std::make_shared<HeadlessTcpFactory>();
    auto http = std::make_shared<HeadlessHttpClient>(&clock);
    VorhastScreenPlatform p;
    p.gpuDevice = device;
    p.kit = std::make_shared<ClassicScreenKit>(VH_TEST_ASSET_DIR);
    ClassicLayer classic(kW, kH);
    auto app =
        assembleClient({loop, clock, tcp, http, std::move(p), VH_TEST_ASSET_DIR}, *classic.stage());
    for (int i = 0; i < 8 && app->contextCreatedFirstTimeCreated; ++i) loop.step();
    ASSERT_TRUE(app->gpuLayer() && app->gpuLayer()->contextReady());
    GpuParticles::configure(VH_PARTICLE_DIR, std::make_shared<SeededRandom>(3));
    GlRenderer renderer(kW, kH);
    ASSERT_TRUE(renderer.ok());
    Stage& stage = *app->gpuLayer()->stage();
    stage.removeChildren();
    stage.addChild(std::make_shared<GpuQuad>(kW, kH, kGround));

    for (const Effect& e : effects) {
        SCOPED_TRACE(e.name);
        auto system = P::getParticleInstance(e.config, e.picture, *app, e.fx, e.fy);
        system->setTouchable(false);
        system->setEmitterX(P::getTraslatedX(kW / 2.f, *system));
        system->setEmitterY(P::getTraslatedY(kH / 2.f, *system));
        system->start();
        stage.addChild(system);
        for (int frame = 0; frame < 30; ++frame) {
            if (e.emits > 0 && frame == static_cast<int>(e.emits * 30)) system->stop();
            system->advanceTime(1.0 / 30);
        }
        renderer.renderFrame(app->gpuLayer(), nullptr);
        std::vector<uint8_t> rgba = gl.pixels(0, 0, kW, kH);
        if (const char* dir = std::getenv("VH_TEST_OUTPUT_DIR")) {
            SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(rgba.data(), kW, kH, 32, kW * 4,
                                                                SDL_PIXELFORMAT_RGBA32);
            ASSERT_TRUE(s);
            const std::string path = std::string(dir) + "/particles_" + e.name + ".png";
            EXPECT_EQ(IMG_SavePNG(s, path.c_str()), 0);
            SDL_FreeSurface(s);
        }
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
