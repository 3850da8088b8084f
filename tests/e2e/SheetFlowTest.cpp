#include "e2e/support/AccountScreens.h"

namespace vh::e2e {
namespace {

// A 1000 x 750 window, whose stage is the whole design: the hub's character
// frame at the bottom left; the sheet (460 x 290, centred under its title)
// with its Missions button left of Close.
constexpr DesignBox kCharacterFrame{75, 295, 143, 80};
constexpr DesignBox kSheet{20, 52.5, 460, 290};
constexpr DesignBox kMissions{384, 40.5, 36, 36};

class SheetFlow : public AccountScreens {};

// From the hub: a tap on the character frame opens Wren's own sheet, which
// asks for her statistics; Missions then asks for her missions.
TEST_F(SheetFlow, TheFrameOpensWrensSheetAndMissionsAsksForHerMissions) {
    auto& standin = startStandin({.scenario = scenario("demo.txt")});
    ASSERT_TRUE(standin.ok());
    auto& client = enterHubAsWren(standin);
    EXPECT_TRUE(waitForStill(client, kSheet));
    clickDesign(client, centreX(kCharacterFrame), centreY(kCharacterFrame));
    EXPECT_TRUE(
        standin.waitForJournal("exec,player.getplayerstats,DEMO1,NONE,\"fetchxp=1&nick=Wren\""));
    EXPECT_TRUE(waitForStill(client, kSheet));
    step("sheet");
    clickDesign(client, centreX(kMissions), centreY(kMissions));
    EXPECT_TRUE(standin.waitForJournal("exec,player.getplayerquests,DEMO1,NONE,\"vh=1\""));
    EXPECT_TRUE(waitForStill(client, kSheet));
    step("missions");
}

}  // namespace
}  // namespace vh::e2e
