#include "e2e/support/AccountScreens.h"

namespace vh::e2e {
namespace {

// A 1000 x 750 window, whose stage is the whole design: the hub's kingdom
// hotspot and the Conquest button it reveals, the first map's besieged
// CON-VH-1-V1 with its defender's bar, and the Observe button along the
// bottom once it is chosen.
constexpr DesignBox kKingdomSpot{-5, 95, 120, 130};
constexpr DesignBox kConquest{82, 135, 45, 45};
constexpr DesignBox kMap{60, 60, 380, 260};
constexpr DesignBox kVillage{80, 190, 45, 45};
constexpr DesignBox kDefenderBar{70, 213, 9, 34};
constexpr DesignBox kObserve{394, 345, 92, 26};

class ConquestFlow : public AccountScreens {};

// Wren, of Oakhold, opens Conquest from the hub: the first map asks for its
// status, the siege of CON-VH-1-V1 shows and its defender's bar moves with
// the next poll; Observe then leads into the duel table of that siege.
TEST_F(ConquestFlow, TheSiegesBarMovesOverPollsAndObserveLeadsIntoTheDuel) {
    auto& standin = startStandin({.scenario = scenario("demo.txt")});
    ASSERT_TRUE(standin.ok());
    auto& client = enterHubAsWren(standin);
    EXPECT_TRUE(waitForStill(client, kKingdomSpot));
    clickDesign(client, centreX(kKingdomSpot) + 5, centreY(kKingdomSpot));
    EXPECT_TRUE(waitForStill(client, kConquest));
    clickDesign(client, centreX(kConquest), centreY(kConquest));
    EXPECT_TRUE(standin.waitForJournal("exec,city.getconstructionsstatus,"));
    EXPECT_TRUE(waitForStill(client, kMap));
    step("conquest map");
    const auto before = shot();
    EXPECT_TRUE(waitForChange(client, before, kDefenderBar, 0.05, std::chrono::seconds(25)))
        << "the bar did not move";
    step("the next poll");
    clickDesign(client, centreX(kVillage), centreY(kVillage));
    EXPECT_TRUE(waitForStill(client, kObserve));
    step("village chosen");
    clickDesign(client, centreX(kObserve), centreY(kObserve));
    EXPECT_TRUE(standin.waitForJournal("exec,duel.joinasobserver,"));
    EXPECT_TRUE(standin.waitForJournal("\"id=D6&\""));
    EXPECT_TRUE(standin.waitForJournal("exec,duel.getduelinfo,"));
}

}  // namespace
}  // namespace vh::e2e
