/*
 * Parses a small XML effect into a configuration, runs emitters on it in fixed time steps and
 * checks how many particles live, where they are and how they are drawn. The helpers feed one
 * another: the parsed text configures an emitter, a seeded generator makes its random choices
 * repeatable, and a stepping loop advances it. Expected counts follow from the shared text, where
 * 100 particles over a 1 s life mean 100 emitted a second and lives between 0.8 and 1.2 s. The
 * last test puts a whole system on a clock and ends with its disposal and release.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/anim/AnimClock.h"
#include "platform/particles/ParticleConfig.h"
#include "platform/particles/ParticleEmitter.h"
#include "platform/particles/ParticleSystem.h"
#include "unit/platform/display/TestShapes.h"

namespace vh {
namespace {

// A burst that lives 1 s (+- 0.2), 100 particles at most, flying up at
// 50 +- 10 units a second, pulled down by gravity.
const char* kConfig = R"(<particleEmitterConfig>
  <texture name="spark.png"/>
  <sourcePositionVariance x="4" y="2"/>
  <speed value="50"/> <speedVariance value="10"/>
  <particleLifeSpan value="1"/> <particleLifespanVariance value="0.2"/>
  <angle value="270"/> <angleVariance value="30"/>
  <gravity x="0" y="20"/>
  <startColor red="1" green="0.5" blue="0" alpha="1"/>
  <finishColor red="1" green="0" blue="0" alpha="0"/>
  <maxParticles value="100"/>
  <startParticleSize value="16"/> <FinishParticleSizeVariance value="2"/>
  <finishParticleSize value="4"/>
  <duration value="-1"/>
  <emitterType value="0"/>
  <blendFuncSource value="770"/> <blendFuncDestination value="1"/>
</particleEmitterConfig>)";

// A failed parse is recorded as a test failure, and the caller then goes on with a default
// configuration instead of reading an empty optional.
ParticleConfig config() {
    auto c = parseParticleConfig(kConfig);
    EXPECT_TRUE(c);
    return c.value_or(ParticleConfig{});
}

// Each call makes a new generator, so two emitters given the same seed draw the same sequence
// independently instead of taking turns on one.
std::shared_ptr<Random> seeded(uint64_t seed = 7) {
    return std::make_shared<SeededRandom>(seed);
}

// The 1e-9 absorbs rounding in the summed steps: 0.5 s at 1/30 is 15 steps, and a sum falling just
// short of 0.5 must not add a sixteenth.
void run(ParticleEmitter& e, double seconds, double step = 1.0 / 30) {
    for (double t = 0; t < seconds - 1e-9; t += step) e.advanceTime(step);
}

TEST(ParticleConfig, ReadsTheEditorFormat) {
    const ParticleConfig c = config();
    EXPECT_EQ(c.texture, "spark.png");
    EXPECT_EQ(c.mode, EmitterMode::Gravity);
    EXPECT_EQ(c.maxParticles, 100);
    EXPECT_FLOAT_EQ(c.speed, 50);
    EXPECT_FLOAT_EQ(c.angle, 270);
    EXPECT_FLOAT_EQ(c.gravityY, 20);
    EXPECT_FLOAT_EQ(c.startColor.g, 0.5f);
    EXPECT_FLOAT_EQ(c.endColor.a, 0);
    EXPECT_FLOAT_EQ(c.endSizeVariance, 2);  // the capitalised spelling editors write
    EXPECT_TRUE(c.additive());
}

// Finite numbers out of range are pulled to the nearest limit (a life of -3 becomes 0, a speed of
// 1e30 becomes 1e5). Values that are no number, are missing or are no usable blend factor leave
// the default standing.
TEST(ParticleConfig, ClampsAndIgnoresWhatCannotBeUsed) {
    const auto c = parseParticleConfig(R"(<particleEmitterConfig>
        <maxParticles value="99999999"/>
        <particleLifeSpan value="-3"/>
        <particleLifespanVariance value="nan"/>
        <startParticleSize value="-10"/>
        <speed value="1e30"/>
        <angle value="abc"/>
        <startColor red="7" green="-1"/>
        <emitterType value="5"/>
        <duration/>
        <blendFuncSource value="12345"/>
        <blendFuncDestination value="1.5"/>
      </particleEmitterConfig>)");
    ASSERT_TRUE(c);
    // Defaults are read from a fresh configuration, so these checks hold when a default changes.
    const ParticleConfig d;
    EXPECT_EQ(c->maxParticles, kMaxParticlesLimit);
    EXPECT_FLOAT_EQ(c->lifeSpan, 0);
    EXPECT_FLOAT_EQ(c->lifeSpanVariance, d.lifeSpanVariance);
    EXPECT_FLOAT_EQ(c->startSize, 0);
    EXPECT_FLOAT_EQ(c->speed, 1e5f);
    EXPECT_FLOAT_EQ(c->angle, d.angle);
    EXPECT_FLOAT_EQ(c->startColor.r, 1);
    EXPECT_FLOAT_EQ(c->startColor.g, 0);
    EXPECT_EQ(c->mode, EmitterMode::Radial);
    EXPECT_FLOAT_EQ(c->duration, d.duration);
    EXPECT_EQ(c->blendSource, d.blendSource);
    EXPECT_EQ(c->blendDestination, d.blendDestination);

    // An empty text, an unclosed root and a foreign root are refused, while a root with nothing in
    // it is a valid effect made of defaults.
    EXPECT_FALSE(parseParticleConfig(""));
    EXPECT_FALSE(parseParticleConfig("<particleEmitterConfig>"));
    EXPECT_FALSE(parseParticleConfig("<other/>"));
    EXPECT_TRUE(parseParticleConfig("<particleEmitterConfig/>"));
}

TEST(ParticleEmitter, SameSeedGivesTheSameParticles) {
    ParticleEmitter a(config(), seeded(42)), b(config(), seeded(42)), other(config(), seeded(43));
    for (auto* e : {&a, &b, &other}) {
        e->setEmitterPosition(100, 200);
        e->start();
        run(*e, 0.8);
    }
    ASSERT_EQ(a.numParticles(), b.numParticles());
    ASSERT_GT(a.numParticles(), 0u);
    bool differs = false;
    // Positions are compared exactly, without tolerance: equal seeds and equal steps must repeat
    // the very same arithmetic.
    for (size_t i = 0; i < a.numParticles(); ++i) {
        EXPECT_EQ(a.particles()[i].x, b.particles()[i].x);
        EXPECT_EQ(a.particles()[i].y, b.particles()[i].y);
        differs = differs || a.particles()[i].x != other.particles()[i].x;
    }
    EXPECT_TRUE(differs);
}

TEST(ParticleEmitter, EmitsAtMaxOverLifeAndMovesAsConfigured) {
    ParticleEmitter e(config(), seeded());
    e.setEmitterPosition(100, 200);
    e.start();
    run(e, 0.5);
    // 100 particles over a 1 s life: 100 a second; none has died yet.
    EXPECT_NEAR(static_cast<double>(e.numParticles()), 50, 2);
    for (const Particle& p : e.particles()) {
        // The 2 is the vertical source variance. Even the slowest particle, at 40 units a second
        // and 30 degrees off vertical, rises at about 35, and gravity takes back only 10 of that
        // in 0.5 s.
        EXPECT_LT(p.y, 200 + 2 + 1e-3);  // flying up (y grows downwards)
        EXPECT_LE(p.size, 16 + 1e-3);
        EXPECT_GE(p.color.a, 0);
        EXPECT_LE(p.color.a, 1);
    }
    // Running long never goes past the maximum.
    run(e, 3);
    EXPECT_LE(e.numParticles(), 100u);
    // After 3.5 s everything from the first two seconds has died, so a count this high shows that
    // expired particles are replaced.
    EXPECT_GT(e.numParticles(), 80u);
}

TEST(ParticleEmitter, StopLetsLiveParticlesFinishAndClearEmptiesAtOnce) {
    ParticleEmitter e(config(), seeded());
    e.start();
    run(e, 1);
    const size_t live = e.numParticles();
    ASSERT_GT(live, 0u);
    e.stop();
    EXPECT_FALSE(e.emitting());
    EXPECT_EQ(e.numParticles(), live);
    // At 1.3 s the particles of the first 0.1 s are past even the longest life, while those
    // emitted just before the stop have at least 0.5 s left.
    run(e, 0.3);
    EXPECT_LT(e.numParticles(), live);
    EXPECT_GT(e.numParticles(), 0u);
    run(e, 1.0);  // longer than the longest life (1.2 s)
    EXPECT_EQ(e.numParticles(), 0u);
    EXPECT_FALSE(e.active());

    // A stopped emitter can be started again; the run after the immediate stop shows that nothing
    // comes back by itself.
    e.start();
    run(e, 0.5);
    ASSERT_GT(e.numParticles(), 0u);
    e.stop(true);
    EXPECT_EQ(e.numParticles(), 0u);
    run(e, 0.5);
    EXPECT_EQ(e.numParticles(), 0u);
}

TEST(ParticleEmitter, DurationEndsTheEmission) {
    ParticleEmitter e(config(), seeded());
    // The duration given here takes the place of the configured -1, and 0.2 s at 100 a second
    // makes 20 particles.
    e.start(0.2f);
    run(e, 0.2);
    EXPECT_FALSE(e.emitting());
    EXPECT_NEAR(static_cast<double>(e.numParticles()), 20, 2);
    // The oldest particle is now 0.5 s old, below the shortest life of 0.8 s, so a steady count
    // means neither births nor deaths.
    run(e, 0.3);
    EXPECT_NEAR(static_cast<double>(e.numParticles()), 20, 2);  // no new ones
}

TEST(ParticleEmitter, DegenerateConfigurationsEmitNothingAndStaySafe) {
    struct Case {
        const char* what;
        float life, lifeVar;
        int max;
    } cases[] = {
        {"zero life span", 0, 0, 100},
        {"zero life with variance", 0, 0.5f, 100},
        {"no particles", 1, 0, 0},
    };
    for (const auto& c : cases) {
        ParticleConfig cfg = config();
        cfg.lifeSpan = c.life;
        cfg.lifeSpanVariance = c.lifeVar;
        cfg.maxParticles = c.max;
        ParticleEmitter e(cfg, seeded());
        e.start();
        run(e, 1);
        // The emission rate is the maximum over the life span, so a zero life could bring
        // infinities or NaN into positions and sizes.
        for (const Particle& p : e.particles()) {
            EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.size)) << c.what;
        }
        EXPECT_LE(e.numParticles(), static_cast<size_t>(c.max)) << c.what;
        // With a variance, a zero life span may still give some particles a positive life, so that
        // case is held to the maximum alone.
        if (c.life == 0 && c.lifeVar == 0) {
            EXPECT_EQ(e.numParticles(), 0u) << c.what;
        }
    }
    // Bad steps do nothing; one long step emits at most the maximum.
    ParticleEmitter e(config(), seeded());
    e.start();
    e.advanceTime(-1);
    e.advanceTime(std::nan(""));
    e.advanceTime(INFINITY);
    EXPECT_EQ(e.numParticles(), 0u);
    // An hour at 100 a second would be 360000 particles; the limit must hold within a single step
    // too.
    e.advanceTime(3600);
    EXPECT_LE(e.numParticles(), 100u);
}

TEST(ParticleEmitter, RadialModeCirclesTheEmitter) {
    ParticleConfig c;
    c.mode = EmitterMode::Radial;
    c.maxParticles = 10;
    c.lifeSpan = 2;
    // Equal radii keep the distance at 40 for the whole life, so rotation alone moves the
    // particles, whatever their angle.
    c.maxRadius = 40;
    c.minRadius = 40;
    c.rotatePerSecond = 90;
    ParticleEmitter e(c, seeded());
    e.setEmitterPosition(10, 10);
    e.start();
    run(e, 0.5);
    ASSERT_GT(e.numParticles(), 0u);
    for (const Particle& p : e.particles()) EXPECT_NEAR(std::hypot(p.x - 10, p.y - 10), 40, 1e-3);
}

TEST(ParticleSystem, RunsOnAClockTweensItsEmitterAndDraws) {
    auto system = std::make_shared<ParticleSystem>(config(), nullptr, seeded());
    system->setScale(0.5f);
    system->setPosition(20, 0);
    AnimClock clock;
    clock.attach(std::weak_ptr<Animatable>(system));
    clock.tween(system->emitter(), 1.0)->animate(TweenProp::X, 100);
    system->start();
    // Fifteen steps make 0.5 s, half of the 1 s tween from 0 to 100, hence the 50 expected below.
    for (int i = 0; i < 15; ++i) clock.advanceTime(1.0 / 30);
    EXPECT_NEAR(system->emitterX(), 50, 1e-3);
    ASSERT_GT(system->numParticles(), 0u);

    test::RecordingPainter painter;
    system->render(painter, RenderState{});
    ASSERT_EQ(painter.quads.size(), system->numParticles());
    const DrawQuad& q = painter.quads.front();
    EXPECT_EQ(q.blend, BlendMode::Add);
    EXPECT_EQ(q.color >> 16, 0xFFu);  // red stays full
    // Drawn under the system's own position and scale.
    const Particle& p = system->emitter()->particles().front();
    // The middle of two opposite corners is the quad's centre, whatever the particle's size or
    // rotation.
    const float cx = (q.corners[0].x + q.corners[2].x) / 2;
    EXPECT_NEAR(cx, 20 + p.x * 0.5f, 1e-3);

    system->dispose();
    EXPECT_EQ(system->numParticles(), 0u);
    // Starting after disposal must have no effect, even though the clock still advances.
    system->start();
    clock.advanceTime(0.5);
    EXPECT_EQ(system->numParticles(), 0u);

    // The clock lets go of a system its owner dropped.
    const Animatable* raw = system.get();
    // The clock was given a weak pointer, so this reset can end the system; the raw address is
    // kept beforehand merely to ask the clock about it.
    system.reset();
    clock.advanceTime(0.1);
    EXPECT_FALSE(clock.contains(raw));
}

}  // namespace
}  // namespace vh
