// Every packaged effect must read back, name a picture the build made, emit
// when started and die out once stopped.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/particles/ParticleConfig.h"
#include "platform/particles/ParticleEmitter.h"

namespace vh {
namespace {

TEST(AuthoredEffects, EachEffectEmitsAndDiesOutAfterStop) {
    const char* effects[] = {"Fire",      "MagicFire", "Pulse",     "Pulse2", "Stars",
                             "GreenAura", "Smoke",     "DeathMode", "Blood",  "Life",
                             "con",       "Destroy",   "Selector"};
    for (const char* name : effects) {
        std::ifstream in(std::string(VH_PARTICLE_DIR) + "/" + name + ".xml");
        ASSERT_TRUE(in) << name;
        std::stringstream ss;
        ss << in.rdbuf();
        const auto cfg = parseParticleConfig(ss.str());
        ASSERT_TRUE(cfg) << name;
        EXPECT_TRUE(std::filesystem::exists(std::string(VH_PARTICLE_DIR) + "/" + cfg->texture))
            << name << " " << cfg->texture;
        EXPECT_GT(cfg->lifeSpan, cfg->lifeSpanVariance) << name;

        ParticleEmitter e(*cfg, std::make_shared<SeededRandom>(1));
        e.start();
        for (int i = 0; i < 6; ++i) e.advanceTime(1.0 / 30);
        EXPECT_GT(e.numParticles(), 0u) << name;
        e.stop();
        for (int i = 0; i < 30 * 4; ++i) e.advanceTime(1.0 / 30);
        EXPECT_EQ(e.numParticles(), 0u) << name;  // screens wait 3.3 s before clearing
    }
}

}  // namespace
}  // namespace vh
