// A particle system drawn by the GL renderer: tinted, additive particles of
// its own texture appear around the emitter, scaled with the system.
#include <gtest/gtest.h>

#include "platform/gpu/GpuLayer.h"
#include "platform/gpu/GpuQuad.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/render/GlDevice.h"
#include "platform/render/GlRenderer.h"
#include "unit/platform/render/GlTestContext.h"

namespace vh {
namespace {

TEST(ParticleGl, AdditiveTintedParticlesAroundTheEmitter) {
    test::GlTestContext gl{64, 64};
    ASSERT_TRUE(gl.ok()) << SDL_GetError();
    auto device = std::make_shared<GlDevice>();
    GpuLayer gpu(device, Rect{0, 0, 64, 64}, [] { return std::make_shared<Container>(); });
    gpu.start();
    gpu.poll();
    ASSERT_TRUE(gpu.contextReady());
    GlRenderer renderer(64, 64);
    ASSERT_TRUE(renderer.ok());
    auto& root = static_cast<Container&>(*gpu.root());
    root.addChild(std::make_shared<GpuQuad>(64, 64, 0x202020));

    // Still, long-lived particles of a plain white texture, tinted pure red.
    ParticleConfig c;
    c.maxParticles = 10;
    c.lifeSpan = 2;
    c.startSize = c.endSize = 8;
    c.startColor = c.endColor = {1, 0, 0, 1};
    c.blendDestination = 1;  // additive
    PixelImage white{4, 4, std::vector<uint8_t>(64, 255)};
    auto system = std::make_shared<ParticleSystem>(c, gpu.textures().fromPixels(white),
                                                   std::make_shared<SeededRandom>(1));
    system->setScale(2);
    system->setPosition(0, 0);
    system->setEmitterX(16);  // at (32, 32) once scaled
    system->setEmitterY(16);
    system->setTouchable(false);
    root.addChild(system);
    system->start();
    system->advanceTime(0.5);
    ASSERT_GT(system->numParticles(), 0u);

    renderer.renderFrame(&gpu, nullptr);
    const auto centre = gl.pixel(32, 32);
    EXPECT_GT(centre[0], 0xF0);  // red added onto the dark ground
    EXPECT_NEAR(centre[1], 0x20, 3);
    const auto far = gl.pixel(4, 4);
    EXPECT_NEAR(far[0], 0x20, 3);

    system->stop(true);
    renderer.renderFrame(&gpu, nullptr);
    EXPECT_NEAR(gl.pixel(32, 32)[0], 0x20, 3);
}

}  // namespace
}  // namespace vh
