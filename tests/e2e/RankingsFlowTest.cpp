#include <filesystem>

#include "e2e/support/AccountScreens.h"

namespace vh::e2e {
namespace {

// A 1000 x 750 window, whose stage is the whole design: the hub's Rankings
// building and the player ranking it unfolds; the ranking (420 x 291,
// centred under its title plate) with its awards button at its top left.
constexpr DesignBox kRankings{200, 60, 92, 68};
constexpr DesignBox kPlayerRanking{192, 72, 46.5, 46.5};
constexpr DesignBox kRanking{40, 52, 420, 291};
constexpr DesignBox kAwards{46, 38, 40, 40};

class RankingsFlow : public AccountScreens {};

// From the hub: Rankings unfolds, its players' button opens the ranking,
// which asks the stand-in for the current season's table; its awards ask
// for the season's prizes.
TEST_F(RankingsFlow, TheRankingAsksForItsTableAndItsAwardsForTheSeasonsPrizes) {
    auto& standin = startStandin({.scenario = scenario("demo.txt")});
    ASSERT_TRUE(standin.ok());
    auto& client = enterHubAsWren(standin);
    EXPECT_TRUE(waitForStill(client, kRankings));
    clickDesign(client, centreX(kRankings), centreY(kRankings));
    EXPECT_TRUE(waitForStill(client, kPlayerRanking));
    clickDesign(client, centreX(kPlayerRanking), centreY(kPlayerRanking));
    EXPECT_TRUE(
        standin.waitForJournal("exec,top.rgetvalues,DEMO1,NONE,\"season=7&top_code=GLOBAL\""));
    EXPECT_TRUE(waitForStill(client, kRanking));
    step("ranking");
    std::filesystem::create_directories(VH_E2E_ARTIFACTS);
    shot().savePng(std::filesystem::path(VH_E2E_ARTIFACTS) / "ranking_players.png");
    clickDesign(client, centreX(kAwards), centreY(kAwards));
    EXPECT_TRUE(standin.waitForJournal("exec,top.rgetseasonprizes,DEMO1,NONE,\"season=7\""));
    EXPECT_TRUE(waitForStill(client, kRanking));
    shot().savePng(std::filesystem::path(VH_E2E_ARTIFACTS) / "prizes_over_ranking.png");
}

}  // namespace
}  // namespace vh::e2e
