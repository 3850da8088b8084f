/*
 * Runs the kingdom screens against scripted sessions instead of replies written in the test. A
 * test loads a script, logs a player in, opens a screen, and calls serve() to have the waiting
 * requests answered. Each press whose outcome is checked therefore needs its own serve() first.
 */
#include "KingdomFixture.h"
#include "KingdomScenario.h"

namespace vh::test {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;

// The kingdoms scenario and the demo session as the stand-in plays them.
using KingdomScenario = KingdomScenarioOf<Kingdoms>;

TEST_F(KingdomScenario, TheEmperorsKingdomAndItsRefusals) {
    replies.load("kingdoms.txt");
    loginAs("Rex");
    app->globalPlayer = "Rex";
    ASSERT_TRUE(openKingdom(32));
    serve();
    // The emperor is in the list but in neither count: 1 + 2 + 60 = 63. At five a page that makes
    // 12 full pages and one of three, hence 13.
    EXPECT_EQ(kingdom->serverMatches.size(), 63u);
    EXPECT_EQ(kingdom->princessCnt, 2);
    EXPECT_EQ(kingdom->soldierCnt, 60);
    EXPECT_EQ(text(*kingdom, "txtKing"), "Emperor: Rex");
    EXPECT_EQ(text(*kingdom, "pagesText"), " - Members - Page 1/13 -");
    // Chooses by nick, so the member need not be on the page shown.
    kingdom->slotSelected("Sol");
    press(kingdom->childByName("btnPromote"));
    serve();
    EXPECT_EQ(infoText(), inDialog(app->getNlsString("CLAN_ERROR_MAX_PRINCESS_REACHED")));
    press("VHDialogInfo");
    kingdom->slotSelected("Ash");
    press(kingdom->childByName("btnDemote"));
    serve();
    EXPECT_EQ(infoText(),
              inDialog(app->getNlsString("CLAN_ERROR_KING_CAPTAINS_CANNOT_BE_DEMOTED")));
    press("VHDialogInfo");
    // The refused demotion kept the choice, so this banishes Ash without choosing again.
    press(kingdom->childByName("btnBanish"));
    serve();
    EXPECT_FALSE(kingdom->lastIdSelected);
    EXPECT_EQ(kingdom->serverMatches.size(), 63u);
}

TEST_F(KingdomScenario, EachSearchBringsTheNextListAndEntriesAreAnswered) {
    replies.load("kingdoms.txt");
    loginAs("Nomad");
    for (const char* label : {"- Page 1/7-", "- Page 1/1667-", "- Page 1/1-"}) {
        ASSERT_TRUE(openList());
        serve();
        EXPECT_EQ(text(*list, "pagesText"), label);
        // The third list stays open because its rows are used below.
        if (std::string(label) != "- Page 1/1-") list->btnCloseClicked();
    }
    EXPECT_EQ(shownIds(list->duels), "K1 K3 K4");
    EXPECT_EQ(text(*list->duels[1], "txtKing"), "No Emperor");
    // Each row meets a different outcome: sent, wrong state, already asked.
    for (auto [row, says] : {std::pair{0, "KINGDOM_REQUEST_SENT"},
                             {1, "VHKingdoms.ERROR_WRONG_STATE"},
                             {2, "VHKingdoms.ERROR_OBJECT_ALREADY_SET"}}) {
        press(list->duels[static_cast<size_t>(row)]->childByName("btnEnrol"));
        serve();
        EXPECT_EQ(infoText(), inDialog(app->getNlsString(says)));
        press("VHDialogInfo");
    }
}

TEST_F(KingdomScenario, TheDemoSessionGivesWrenHerKingdomAndPipTheList) {
    replies.load("demo.txt");
    loginAs("Wren");
    app->globalPlayer = "Wren";
    joinKingdom(8);
    // Replaces the id joinKingdom() gave with the script's kingdom.
    app->player().apply([&](vh::PlayerRecord& r) { r.globalKingdomId = "K7"; });
    kingdom = std::dynamic_pointer_cast<VHKingdom>(app->transitionTo(std::nullopt, "VHKingdom"));
    ASSERT_TRUE(kingdom);
    serve();
    EXPECT_EQ(text(*kingdom, "txtKingdomName"), " - Oakhold - ");
    EXPECT_EQ(kingdom->serverMatches.size(), 11u);
    EXPECT_FALSE(kingdom->childByName("btnUpdate"));
    kingdom->btnCloseClicked();
    loginAs("Pip");
    // The client is still the one Wren used, so her kingdom has to be taken out of the record
    // before Pip opens the list.
    app->player().apply([](vh::PlayerRecord& r) { r.globalKingdomId.reset(); });
    ASSERT_TRUE(openList());
    serve();
    EXPECT_EQ(list->serverMatches.size(), 9u);
    press(list->duels[2]->childByName("btnEnrol"));
    serve();
    EXPECT_EQ(infoText(), inDialog(app->getNlsString("VHKingdoms.ERROR_WRONG_STATE")));
}

}  // namespace
}  // namespace vh::test
