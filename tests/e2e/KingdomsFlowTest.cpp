#include "e2e/support/AccountScreens.h"

namespace vh::e2e {
namespace {

// A 1000 x 750 window, whose stage is the whole design: the hub's kingdom
// hotspot, the list of kingdoms (480 x 285, centred under its title) and
// the Enrol button of its first row.
constexpr DesignBox kKingdomSpot{-5, 95, 120, 130};
constexpr DesignBox kKingdomList{10, 55, 480, 285};
constexpr DesignBox kFirstEnrol{383, 123, 70, 20};

class KingdomsFlow : public AccountScreens {};

// Nomad, of no kingdom, taps the hub's kingdom: the list of kingdoms opens
// and the first kingdom's Enrol reaches the stand-in as an entry request.
TEST_F(KingdomsFlow, AnEntryRequestFromTheListReachesTheServer) {
    auto& standin = startStandin({.scenario = scenario("kingdoms.txt")});
    ASSERT_TRUE(standin.ok());
    auto& client = openLogin(standin);
    openList(standin, client, "demo@vorhast.test", "demo1234");
    enterWorld(standin, client, kSecondSlot, "Nomad");
    EXPECT_TRUE(standin.waitForJournal("top_code=GLOBAL_T"));
    EXPECT_TRUE(waitForStill(client, kKingdomList));
    clickDesign(client, centreX(kKingdomSpot) + 5, centreY(kKingdomSpot));
    EXPECT_TRUE(standin.waitForJournal("exec,clan.rsearchclan,"));
    EXPECT_TRUE(waitForStill(client, kKingdomList));
    step("kingdom list");
    clickDesign(client, centreX(kFirstEnrol), centreY(kFirstEnrol));
    EXPECT_TRUE(standin.waitForJournal("exec,clan.rrequestclanentry,"));
    EXPECT_TRUE(standin.waitForJournal(",NONE,\"clanid=K1\""));
}

}  // namespace
}  // namespace vh::e2e
