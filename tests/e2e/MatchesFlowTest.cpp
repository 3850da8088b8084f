#include <filesystem>

#include "e2e/support/AccountScreens.h"

namespace vh::e2e {
namespace {

// A 1000 x 750 window, whose stage is the whole design: the Tournaments
// building, the list's box and its first row's Subscribe, the tutorial
// note's Continue, the list's Close, and the banner at the top centre.
constexpr DesignBox kTournaments{380, 105, 120, 117};
constexpr DesignBox kList{20, 60, 460, 275};
constexpr DesignBox kSubscribe{355, 118, 90, 22};
constexpr DesignBox kContinue{220, 266, 60, 30};
constexpr DesignBox kClose{454, 51, 35, 35};
constexpr DesignBox kBanner{140, 0, 220, 33};

class MatchesFlow : public AccountScreens {};

// From the hub at level 3: Tournaments opens the list, Subscribe joins the
// open tournament and the banner hangs from the hub; a tap on the banner
// leaves for the bracket, which asks the stand-in about that tournament.
TEST_F(MatchesFlow, SubscribingHangsTheBannerThatOpensTheBracket) {
    auto& standin = startStandin({.scenario = scenario("matches-subscribe.txt")});
    ASSERT_TRUE(standin.ok());
    auto& client = openLogin(standin);
    openList(standin, client, "demo@vorhast.test", "demo1234");
    enterWorld(standin, client, kFirstSlot, "Wren");
    EXPECT_TRUE(standin.waitForJournal("top_code=GLOBAL_T"));
    EXPECT_TRUE(waitForStill(client, kTournaments));
    EXPECT_TRUE(clickAndSettle(client, kTournaments, kList, 0.3)) << "no tournament list";
    EXPECT_TRUE(standin.waitForJournal("state=5&hidesieges=1"));
    EXPECT_TRUE(waitForStill(client, kList));
    step("tournament list");
    clickDesign(client, centreX(kSubscribe), centreY(kSubscribe));
    EXPECT_TRUE(standin.waitForJournal("exec,match.join,DEMO1,NONE,\"matchid=M-8&"));
    EXPECT_TRUE(waitForStill(client, kList));
    step("subscribed");
    // The tutorial note, the success message and the list go in turn.
    clickDesign(client, centreX(kContinue), centreY(kContinue));
    EXPECT_TRUE(waitForStill(client, kList));
    clickDesign(client, centreX(kList), centreY(kList));
    EXPECT_TRUE(waitForStill(client, kList));
    clickDesign(client, centreX(kClose), centreY(kClose));
    EXPECT_TRUE(waitForStill(client, kBanner));
    step("banner");
    std::filesystem::create_directories(VH_E2E_ARTIFACTS);
    shot().savePng(std::filesystem::path(VH_E2E_ARTIFACTS) / "matches_banner.png");
    clickDesign(client, centreX(kBanner), centreY(kBanner));
    EXPECT_TRUE(
        standin.waitForJournal("exec,match.ismatchplayer,DEMO1,NONE,\"matchid=M-8&nick=Wren"));
    EXPECT_TRUE(
        standin.waitForJournal("exec,match.getmatchinfo,DEMO1,NONE,\"playercnt=1&matchid=M-8"));
    EXPECT_TRUE(waitForStill(client, kList));
    step("bracket");
    shot().savePng(std::filesystem::path(VH_E2E_ARTIFACTS) / "matches_bracket.png");
}

}  // namespace
}  // namespace vh::e2e
