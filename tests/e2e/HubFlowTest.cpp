#include <algorithm>
#include <filesystem>

#include "e2e/support/AccountScreens.h"

namespace vh::e2e {
namespace {

// The hub of a 1000 x 750 window, whose stage is the whole design: the
// Market building, the two buttons it reveals, and Back in the bottom bar.
constexpr DesignBox kMarket{373, 190, 120, 115};
constexpr DesignBox kMarketButtons{370, 205, 110, 64};
constexpr DesignBox kBack{220, 327, 40, 40};

// The rules the world server heard, in order.
std::vector<std::string> worldRules(const Standin& standin) {
    std::vector<std::string> rules;
    for (const auto& line : standin.journal()) {
        const std::string head = "world 1 exec,";
        if (line.rfind(head, 0) != 0) continue;
        const auto end = line.find(',', head.size());
        std::string rule = line.substr(head.size(), end - head.size());
        if (rule == "top.rgetmypos") {
            rule += line.find("top_code=GLOBAL_T") != std::string::npos ? " GLOBAL_T" : " GLOBAL";
        }
        rules.push_back(rule);
    }
    return rules;
}

// The demo character Wren entered into the hub against the stand-in
// playing that scenario, once the entry's last request has been heard.
class HubFlow : public AccountScreens {
  protected:
    ClientRun& enterHub(Standin& standin) {
        auto& client = openLogin(standin);
        openList(standin, client, "demo@vorhast.test", "demo1234");
        enterWorld(standin, client, kFirstSlot, "Wren");
        EXPECT_TRUE(standin.waitForJournal("top_code=GLOBAL_T"));
        return client;
    }
};

// The demo character enters the hub at level 3: the world server hears the
// entry's requests in their order; the Market building reveals its two
// buttons, and Back logs out to the login screen.
TEST_F(HubFlow, TheHubEntersRevealsTheMarketAndBackLogsOut) {
    auto& standin = startStandin({.scenario = scenario("hub-level3.txt")});
    ASSERT_TRUE(standin.ok());
    auto& client = enterHub(standin);
    const std::vector<std::string> entry = {"player.getforbidenskills", "player.getplayerinfo",
                                            "player.getfriends",        "message.rhasnew",
                                            "top.rgetmypos GLOBAL",     "top.rgetmypos GLOBAL_T"};
    const auto rules = worldRules(standin);
    auto from = rules.begin();
    for (const auto& wanted : entry) {
        from = std::find(from, rules.end(), wanted);
        EXPECT_NE(from, rules.end())
            << wanted << " in order, in " << ::testing::PrintToString(rules);
        if (from == rules.end()) return;
    }
    // The kingdom's visit is marked only for members.
    for (const auto& r : rules) EXPECT_NE(r, "clan.rupdatelastaccessdate");
    EXPECT_TRUE(waitForStill(client, kMarket));
    const Screenshot hub = shot();
    clickDesign(client, centreX(kMarket), centreY(kMarket));
    EXPECT_TRUE(waitForChange(client, hub, kMarketButtons, 0.3)) << "no Shop and For sale";
    EXPECT_TRUE(waitForStill(client, kMarketButtons));
    step("market revealed");
    std::filesystem::create_directories(VH_E2E_ARTIFACTS);
    shot().savePng(std::filesystem::path(VH_E2E_ARTIFACTS) / "hub_market_revealed.png");
    const Screenshot revealed = shot();
    clickDesign(client, centreX(kBack), centreY(kBack));
    EXPECT_TRUE(standin.waitForJournal("world 1 closed"));
    EXPECT_TRUE(waitForChange(client, revealed, kForm, 0.3)) << "no login screen";
    EXPECT_TRUE(waitForStill(client, kForm));
    step("login after logout");
}

// From the hub at level 3: Duels opens the list, Create the creation
// dialog, Submit searches (no duel waits) and then creates one; the
// stand-in's new duel D1 is handed to the duel screen, which asks about it.
TEST_F(HubFlow, CreatingADuelLeadsIntoItsScreen) {
    auto& standin = startStandin({.scenario = scenario("duels-create.txt")});
    ASSERT_TRUE(standin.ok());
    auto& client = enterHub(standin);
    EXPECT_TRUE(waitForStill(client, kDuels));
    EXPECT_TRUE(clickAndSettle(client, kDuels, kDuelList, 0.3)) << "no duel list";
    EXPECT_TRUE(standin.waitForJournal("exec,duel.getduels,"));
    step("duel list");
    EXPECT_TRUE(clickAndSettle(client, kCreateDuel, kNewDuel, 0.2)) << "no creation dialog";
    step("creation dialog");
    clickDesign(client, centreX(kNewDuelSubmit), centreY(kNewDuelSubmit));
    EXPECT_TRUE(standin.waitForJournal("exec,duel.createduel,"));
    EXPECT_TRUE(standin.waitForJournal("exec,duel.getduelinfo,DEMO1,NONE,\"id=D1"));
}

}  // namespace
}  // namespace vh::e2e
