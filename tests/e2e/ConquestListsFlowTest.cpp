#include "e2e/support/AccountScreens.h"

namespace vh::e2e {
namespace {

// A 1000 x 750 window, whose stage is the whole design: the hub's
// Production button on the top bar, the production list (460 x 290,
// centred under its title) and the go-to area of its first row.
constexpr DesignBox kProduction{55, 2, 35, 35};
constexpr DesignBox kList{20, 53, 460, 290};
constexpr DesignBox kFirstRow{71, 111, 384, 25};
constexpr DesignBox kMap{60, 60, 380, 260};

class ConquestListsFlow : public AccountScreens {};

// Wren, of Oakhold, opens Production from the hub: the list asks for her
// rows; its first, of Ostermarch 8 on the third map, leads to the conquest
// map on that map, which asks for its constructions' status.
TEST_F(ConquestListsFlow, FromTheHubsProductionTheMapOpensOnTheChosenConstruction) {
    auto& standin = startStandin({.scenario = scenario("demo.txt")});
    ASSERT_TRUE(standin.ok());
    auto& client = enterHubAsWren(standin);
    EXPECT_TRUE(waitForStill(client, kProduction));
    clickDesign(client, centreX(kProduction), centreY(kProduction));
    EXPECT_TRUE(standin.waitForJournal("exec,player.getplayerproduction,"));
    EXPECT_TRUE(waitForStill(client, kList));
    step("production list");
    clickDesign(client, centreX(kFirstRow), centreY(kFirstRow));
    EXPECT_TRUE(standin.waitForJournal("exec,city.getconstructionsstatus,"));
    EXPECT_TRUE(standin.waitForJournal("filter=CON-VH-3-")) << "not the construction's map";
    EXPECT_TRUE(waitForStill(client, kMap));
    step("conquest map on the construction");
}

}  // namespace
}  // namespace vh::e2e
