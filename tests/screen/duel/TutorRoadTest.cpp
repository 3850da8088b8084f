#include <gmock/gmock.h>

#include "screen/duel/TutorFixture.h"
#include "screens/hub/VHRooms.h"
#include "support/DuelReplay.h"

namespace vh::test {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::Not;

// The first duel's road on its stand-in scenario, as far as the duel's own
// handlers carry it on this branch: the waiting room's two steps and Start.
class TutorRoad : public DuelReplayRig {
  protected:
    void SetUp() override {
        VHRooms::resetClassWide();
        standInTaps = false;
        recordedScreens = {"VHRooms", "VHDuelResult"};
        std::string error;
        ASSERT_TRUE(startReplay(std::string(VH_SCENARIO_DIR) + "/duel-tutor.txt", &error)) << error;
        app->globalPlayerLevel = 1;
        // The table is tapped as a player taps it, with no window over it.
        app->unloadScreen("VHLogin");
        duel = openTable("T1");
        ASSERT_TRUE(duel);
        playFor(1500);
    }
    std::vector<std::string> boxes() const { return tutorialBoxes(*app); }
    std::shared_ptr<VHDuelEx> duel;
};

TEST_F(TutorRoad, TheWaitingRoomWelcomesThenPointsAtStartWhichEndsTheStep) {
    EXPECT_TRUE(duel->isDuelOwner);
    EXPECT_EQ(VHTutorialMsg::isStepDone("DUELWELCOME1"), 1);
    EXPECT_THAT(boxes(), ElementsAre("DUELWELCOME2"));
    EXPECT_EQ(duel->activeTutorialStep, "DUELWELCOME2");
    ASSERT_TRUE(duel->childByName("mark1"));
    // Dismissing the trainer does nothing while the step asks for Start.
    duel->btnKickClicked();
    playFor(200);
    EXPECT_THAT(server->requestRules(), Not(Contains("duel.kick")));
    // The box leaves Start Duel free to tap, and the tap ends its step.
    press(duel->btnStart);
    EXPECT_THAT(boxes(), ElementsAre());
    EXPECT_FALSE(duel->childByName("mark1"));
    // The duel then runs on the player's turn, and the next lesson begins.
    playFor(500);
    EXPECT_THAT(server->requestRules(), Contains("duel.advduel.start"));
    EXPECT_THAT(boxes(), ElementsAre("DUELSTARTED1"));
    EXPECT_TRUE(duel->childByName("mark1"));
}

}  // namespace
}  // namespace vh::test
