#include "e2e/support/AccountScreens.h"

namespace vh::e2e {
namespace {

// In a 1000 x 750 window the stage is the whole design: the Campaign button
// the hub's Duels building reveals, step 1 on the first map, and FIGHT under
// the step's picture in the middle of the pop-up.
constexpr DesignBox kCampaign{298, 168, 42, 50};
constexpr DesignBox kStep1{85, 280, 33, 40};
constexpr DesignBox kFight{80, 234, 40, 40};

using CampaignFlow = AccountScreens;

// A level-4 player opens Duels, Campaign, taps step 1 and FIGHT: the world
// server hears the creation and the six challenges, and the duel screen
// asks for the new duel.
TEST_F(CampaignFlow, StepOneFightCreatesTheDuelChallengesTheTrainersAndOpensIt) {
    auto& standin = startStandin({.scenario = scenario("campaign-duel-won.txt")});
    ASSERT_TRUE(standin.ok());
    auto& client = openLogin(standin);
    openList(standin, client, "demo@vorhast.test", "demo1234");
    enterWorld(standin, client, kFirstSlot, "Wren");
    EXPECT_TRUE(standin.waitForJournal("top_code=GLOBAL_T"));
    EXPECT_TRUE(waitForStill(client, kDuels));
    // The first tap of a run announces the campaign over the revealed
    // buttons; any tap closes the notice.
    EXPECT_TRUE(clickAndSettle(client, kDuels, kDialogMiddle, 0.2)) << "no campaign notice";
    const Screenshot notice = shot();
    clickDesign(client, centreX(kDialogMiddle), centreY(kDialogMiddle));
    EXPECT_TRUE(waitForChange(client, notice, kDialogMiddle, 0.2)) << "the notice stayed";
    EXPECT_TRUE(waitForStill(client, kCampaign));
    step("duels revealed");

    EXPECT_TRUE(clickAndSettle(client, kCampaign, kStep1, 0.3)) << "no campaign map";
    EXPECT_TRUE(standin.waitForJournal("player.getplayerquests"));
    step("campaign map");

    EXPECT_TRUE(clickAndSettle(client, kStep1, kFight, 0.3)) << "no step pop-up with FIGHT";
    step("step pop-up");

    clickDesign(client, centreX(kFight), centreY(kFight));
    EXPECT_TRUE(standin.waitForJournal("exec,duel.createduel"));
    EXPECT_TRUE(standin.waitForJournal("to=TRAINVHBOSS5"));
    EXPECT_EQ(standin.linesWith("exec,cityroom.sendchallenge"), 6);
    EXPECT_EQ(standin.linesWith("duelid=C1&to=TRAINVHBOSS"), 6);
    EXPECT_EQ(standin.linesWith("exec,cityroom.switchprincipalroom"), 0);
    EXPECT_TRUE(standin.waitForJournal("exec,duel.getduelinfo"));
    step("duel");
}

}  // namespace
}  // namespace vh::e2e
