#include "e2e/support/AccountScreens.h"

namespace vh::e2e {
namespace {

// A 1000 x 750 window, whose stage is the whole design: the hub's kingdom
// hotspot, the list of kingdoms (480 x 285, centred under its title), the
// Enrol button of its first row and its Create button; the founding form
// (400 x 280, centred under its title) with its name and emblem fields and
// Submit.
constexpr DesignBox kKingdomSpot{-5, 95, 120, 130};
constexpr DesignBox kKingdomList{10, 55, 480, 285};
constexpr DesignBox kFirstEnrol{383, 123, 70, 20};
constexpr DesignBox kCreate{60, 289, 34, 34};
constexpr DesignBox kForm{50, 57, 400, 280};
constexpr DesignBox kName{150, 91, 170, 24};
constexpr DesignBox kEmblem{150, 125, 170, 24};
constexpr DesignBox kSubmit{227, 287, 45, 45};

class KingdomsFlow : public AccountScreens {
  protected:
    // Nomad, of no kingdom in that scenario, enters the hub from that slot
    // and taps its kingdom: the list of kingdoms opens with its search
    // answered.
    std::pair<Standin*, ClientRun*> openKingdomsAsNomad(const char* file, DesignBox slot) {
        auto& standin = startStandin({.scenario = scenario(file)});
        EXPECT_TRUE(standin.ok());
        auto& client = openLogin(standin);
        openList(standin, client, "demo@vorhast.test", "demo1234");
        enterWorld(standin, client, slot, "Nomad");
        EXPECT_TRUE(standin.waitForJournal("top_code=GLOBAL_T"));
        EXPECT_TRUE(waitForStill(client, kKingdomList));
        clickDesign(client, centreX(kKingdomSpot) + 5, centreY(kKingdomSpot));
        EXPECT_TRUE(standin.waitForJournal("exec,clan.rsearchclan,"));
        EXPECT_TRUE(waitForStill(client, kKingdomList));
        return {&standin, &client};
    }
};

// The first kingdom's Enrol reaches the stand-in as an entry request.
TEST_F(KingdomsFlow, AnEntryRequestFromTheListReachesTheServer) {
    auto [standin, client] = openKingdomsAsNomad("kingdoms.txt", kSecondSlot);
    step("kingdom list");
    clickDesign(*client, centreX(kFirstEnrol), centreY(kFirstEnrol));
    EXPECT_TRUE(standin->waitForJournal("exec,clan.rrequestclanentry,"));
    EXPECT_TRUE(standin->waitForJournal(",NONE,\"clanid=K1\""));
}

// Create opens the founding form over its requirement; a name and an
// emblem submitted reach the stand-in as a founding of that name.
TEST_F(KingdomsFlow, AFoundingFromTheListReachesTheServerWithItsName) {
    auto [standin, client] = openKingdomsAsNomad("kingdoms-edit.txt", kFirstSlot);
    clickDesign(*client, centreX(kCreate), centreY(kCreate));
    EXPECT_TRUE(waitForStill(*client, kForm));
    step("founding requirement");
    // Any tap closes the requirement's dialog.
    clickDesign(*client, 250, 187);
    EXPECT_TRUE(waitForStill(*client, kForm));
    typeInto(*client, kName, "Newhold");
    typeInto(*client, kEmblem, "http://web.test/e.png");
    step("founding form");
    clickDesign(*client, centreX(kSubmit), centreY(kSubmit));
    EXPECT_TRUE(standin->waitForJournal("exec,clan.rcreateclan,"));
    EXPECT_TRUE(standin->waitForJournal("clanname=Newhold&urllogo="));
}

}  // namespace
}  // namespace vh::e2e
