#include <gmock/gmock.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "core/cardtypes/VHCardInstanceEx.h"
#include "support/DuelReplay.h"
#include "unit/cardtypes/FakeCardServices.h"

namespace vh::test {

// The full duel of fights and magic played into the real screen.
class CombatReplay : public DuelReplayRig {
  protected:
    void SetUp() override {
        // The duel's creatures as the catalogue holds them; their fight
        // skills come with each card's own request.
        auto services = std::make_shared<FakeCardServices>();
        services->player = "Hero";
        for (const char* code :
             {"CRE-GREYWOLF", "CRE-BRIARARCHER", "CRE-ASHENWARDEN", "CRE-MOSSTROLL",
              "CRE-FIELDSHEPHERD", "CRE-DUNESCARAB", "CRE-EMBERDRAKE", "CRE-MARSHSIREN",
              "CRE-THORNQUEEN", "CRE-BASALTCOLOSSUS"}) {
            services->add(code, {{"TYPE", "3"}, {"NAME.en", std::string(code).substr(4)}});
        }
        cardViews = services;
        std::string error;
        ASSERT_TRUE(startReplay(VH_SCENARIO_DIR "/duel-combat.txt", &error)) << error;
    }
};

TEST_F(CombatReplay, EveryFightAndMagicEventPlaysToTheDuelsEndWithoutAStall) {
    auto duel = openDuel();
    ASSERT_TRUE(duel);
    const auto played = playToTheEnd(*duel);
    EXPECT_EQ(duel->resultsOpened, 2);
    EXPECT_TRUE(duel->pendingRules.empty());
    // The six fights with a result and the last one on the player; the
    // attack the turn closed never ended one.
    EXPECT_EQ(duel->atttacksDone, 7);
    EXPECT_EQ(duel->lastCardAttaking, nullptr);
    EXPECT_FALSE(duel->isDefending);
    EXPECT_FALSE(duel->backAttackIns->visible());
    EXPECT_LT(played.longestStallMs, 100);
    // The stolen card changed sides; the one sent home left the board and
    // the one sent into the deck left every list.
    const auto onBoard = [&](size_t seat, const char* id) {
        const auto& cards = duel->playerCards[seat];
        return std::any_of(cards.begin(), cards.end(),
                           [id](const auto& c) { return c->objectId == id; });
    };
    EXPECT_TRUE(onBoard(0, "R6"));
    EXPECT_FALSE(onBoard(1, "R6"));
    EXPECT_FALSE(onBoard(0, "H4"));
    EXPECT_FALSE(onBoard(1, "R4"));
    EXPECT_THAT(server->requestRules(), ::testing::Contains("duel.advduel.getselectors"));
    EXPECT_EQ(duel->x(), duel->myOriginalX);
    EXPECT_EQ(duel->y(), duel->myOriginalY);
}

// Nothing the renderer is handed or the GPU holds keeps growing with the
// frames drawn. Through the duel, pictures come and go (its later half
// uploads new ones) and fights hold more for a while, but what is left
// between them does not creep up: after its first tenth, the fewest
// textures alive, quads and textures drawn in a frame and display objects
// of each tenth of its frames are no more than in its second tenth. Its
// ended screen, left running for ten virtual minutes, holds no more in the
// later half of them than in the earlier, and uploads nothing more.
TEST_F(CombatReplay, WhatAFrameHoldsDoesNotGrowWithTheFramesDrawn) {
    auto duel = openDuel();
    ASSERT_TRUE(duel);
    std::vector<HeldCounts> duelFrames;
    playToTheEnd(*duel, 5000, [&] { duelFrames.push_back(heldCounts()); });
    ASSERT_GT(duelFrames.size(), 1000u);
    std::vector<Extremes> tenths(10, Extremes{true, std::nullopt});
    for (size_t f = 0; f < duelFrames.size(); ++f)
        tenths[f * 10 / duelFrames.size()].see(duelFrames[f]);
    EXPECT_GT(duelFrames.back().uploads, duelFrames[duelFrames.size() / 2].uploads)
        << "the duel shows new pictures late";
    for (size_t t = 2; t < tenths.size(); ++t)
        expectNoMore(tenths[t], tenths[1], "tenth " + std::to_string(t + 1) + " of the duel");

    const int idleFrames = 30 * 600;
    Extremes earlier{false, std::nullopt}, later{false, std::nullopt};
    for (int f = 0; f < idleFrames; ++f) {
        playFor(33);
        (f < idleFrames / 2 ? earlier : later).see(heldCounts());
    }
    expectNoMore(later, earlier, "the ended duel");
    EXPECT_EQ(later.seen->uploads, earlier.seen->uploads);
}

}  // namespace vh::test
