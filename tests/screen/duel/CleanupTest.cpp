/*
 * Checks how the duel takes finished visuals off the screen, and when it must leave them alone.
 * The tests put a picture or a particle system on the duel, pass it to one of the duel's complete
 * methods and read its parent and disposed state, advancing the clock where the removal takes
 * time.
 */
#include "platform/anim/AnimClock.h"
#include "platform/gpu/GpuImage.h"
#include "platform/particles/ParticleSystem.h"
#include "screen/duel/DuelFixture.h"
#include "utils/gpuparticles/GpuParticles.h"

namespace vh::test {

class Cleanup : public OneDuel {
  protected:
    std::shared_ptr<GpuImage> picture() {
        auto p = std::make_shared<GpuImage>(nullptr);
        duel->addChild(p);
        return p;
    }
    std::shared_ptr<ParticleSystem> particle() {
        auto s = GpuParticles::getParticleInstance(GpuParticles::StarsConfig,
                                                   GpuParticles::StarsParticle, *app, 1, 1);
        s->start();
        duel->addChild(s);
        anim->attach(s);
        return s;
    }
};

TEST_F(Cleanup, AFadedBurstIsGoneAfterItsFade) {
    auto burst = picture();
    burst->setAlpha(2.5f);
    duel->completeEffectRemoveWithFade(burst);
    advance(600);
    EXPECT_EQ(burst->parent(), duel);
    EXPECT_GT(burst->alpha(), 0.0f);
    advance(200);
    EXPECT_EQ(burst->parent(), nullptr);
    EXPECT_TRUE(burst->disposed());
}

TEST_F(Cleanup, AParticleSystemStopsAtOnceAndIsGoneThreePointThreeSecondsLater) {
    auto system = particle();
    duel->completeParticle(system);
    EXPECT_FALSE(system->emitter()->emitting());
    // 3200 ms and then 3400 ms bracket the expected 3300 ms, so a removal that comes too early
    // fails as well as one that comes too late.
    advance(3200);
    EXPECT_EQ(system->parent(), duel);
    advance(200);
    EXPECT_EQ(system->parent(), nullptr);
    EXPECT_TRUE(system->disposed());
}

TEST_F(Cleanup, ARemovedParticleSystemIsClearedFirst) {
    auto system = particle();
    advance(300);
    // Without live particles here, the zero count after the removal would prove nothing.
    ASSERT_GT(system->emitter()->numParticles(), 0u);
    duel->completeEffectRemove(system);
    EXPECT_EQ(system->emitter()->numParticles(), 0u);
    EXPECT_FALSE(anim->contains(system.get()));
    EXPECT_TRUE(system->disposed());
}

TEST_F(Cleanup, CompletionsOfACancelledOrUnloadedDuelLeaveTheirVisual) {
    for (bool unload : {false, true}) {
        SCOPED_TRACE(unload ? "unloaded" : "cancelled");
        auto burst = picture();
        duel->completeEffectRemoveWithFade(burst);
        if (unload) {
            duel->parentVorhast = nullptr;
        } else {
            duel->isCancelled = true;
        }
        advance(1000);
        EXPECT_FALSE(burst->disposed());
        // Both are restored so the second pass tests an unloaded duel that is not also cancelled.
        duel->parentVorhast = app.get();
        duel->isCancelled = false;
    }
}

TEST_F(Cleanup, AVisualNoLongerOnTheScreenIsIgnored) {
    auto label = picture();
    label->removeFromParent();
    duel->completeTextIndicator(label);
    // A null visual has to be accepted too; getting past this call is the check.
    duel->completeImageDestroy(nullptr);
    EXPECT_EQ(label->parent(), nullptr);
}

}  // namespace vh::test
