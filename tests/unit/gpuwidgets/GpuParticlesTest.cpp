// Particle systems made from the packaged effects: their scale, where their
// emitter goes, and that no two share anything.
#include <gtest/gtest.h>

#include <limits>

#include "platform/anim/AnimClock.h"
#include "platform/particles/ParticleSystem.h"
#include "support/ScreenFixture.h"
#include "utils/gpuparticles/GpuParticles.h"

namespace vh::test {
namespace {

// Checks the particle systems GpuParticles builds from a configuration and a picture, on a client
// whose rescale ratio is 2. The fixture gives the factory its folder and a seeded random source,
// and resets that static setup before the client goes. Each system comes back stopped, so the
// tests start it and advance its time by hand.
class GpuParticlesTest : public ScreenFixture {
  protected:
    void SetUp() override {
        startClient(1000, 625);
        reachFirstContext();
        GpuParticles::configure(VH_PARTICLE_DIR, std::make_shared<SeededRandom>(7));
    }
    void TearDown() override {
        GpuParticles::reset();
        ScreenFixture::TearDown();
    }
    std::shared_ptr<ParticleSystem> fire(float sx = 0.5f, float sy = 0.5f) {
        return GpuParticles::getParticleInstance(GpuParticles::FireConfig,
                                                 GpuParticles::FireParticle, *app, sx, sy);
    }
};

TEST_F(GpuParticlesTest, ASystemIsScaledByItsFactorsTimesTheRatio) {
    // The table rests on this ratio: factors 2 and 0.4 become scales 4 and 0.8.
    ASSERT_FLOAT_EQ(app->rescaleRatio, 2);
    struct Case {
        float fx, fy, sx, sy;
    } cases[] = {{0.5f, 0.5f, 1, 1}, {2, 0.4f, 4, 0.8f}, {0.25f, 1, 0.5f, 2}};
    for (const Case& c : cases) {
        auto s = fire(c.fx, c.fy);
        EXPECT_FLOAT_EQ(s->scaleX(), c.sx);
        EXPECT_FLOAT_EQ(s->scaleY(), c.sy);
    }
}

TEST_F(GpuParticlesTest, ANewSystemIsStoppedPlacedNowhereAndHasItsOwnTexture) {
    auto s = fire();
    EXPECT_FALSE(s->parent());
    EXPECT_EQ(s->numParticles(), 0u);
    s->advanceTime(0.5);
    EXPECT_EQ(s->numParticles(), 0u) << "not started";
    ASSERT_TRUE(s->texture());
    EXPECT_TRUE(s->texture()->valid());
    EXPECT_EQ(s->texture()->width(), 64);
}

TEST_F(GpuParticlesTest, TwoSystemsOfOnePairShareNothing) {
    auto a = fire(), b = fire();
    EXPECT_NE(a->texture(), b->texture());
    a->start();
    b->start();
    a->advanceTime(0.3);
    b->advanceTime(0.3);
    ASSERT_GT(b->numParticles(), 0u);
    // One system is cleared and disposed while the other runs on; a shared texture or particle
    // store would show as a loss in the second.
    a->stop(true);
    a->dispose();
    EXPECT_FALSE(a->texture());
    b->advanceTime(0.1);
    EXPECT_GT(b->numParticles(), 0u);
    EXPECT_TRUE(b->texture()->valid());
}

TEST_F(GpuParticlesTest, AnUnreadablePairGivesASystemThatShowsNothing) {
    auto s = GpuParticles::getParticleInstance("missing.xml", "missing.png", *app, 1, 1);
    // The caller still gets a system it can start and advance without a null check.
    ASSERT_TRUE(s);
    s->start();
    s->advanceTime(1);
    EXPECT_EQ(s->numParticles(), 0u);
}

TEST_F(GpuParticlesTest, PositionsAreCutToWholeUnitsOnBothSidesOfTheDivision) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        float position, scale, expected;
    } cases[] = {{101, 0.5f, 202},
                 {100.9f, 0.5f, 200},
                 {100, 0.3f, 333},
                 {-7, 2, -3},
                 {-7.9f, 1, -7},
                 // No conversion exists for a system of no size: its origin.
                 {50, 0, 0},
                 {nan, 1, 0}};
    auto s = fire();
    for (const Case& c : cases) {
        s->setScaleX(c.scale);
        s->setScaleY(c.scale);
        EXPECT_FLOAT_EQ(GpuParticles::getTraslatedX(c.position, *s), c.expected)
            << c.position << " at " << c.scale;
        EXPECT_FLOAT_EQ(GpuParticles::getTraslatedY(c.position, *s), c.expected);
    }
}

}  // namespace
}  // namespace vh::test
