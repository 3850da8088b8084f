/*
 * Runs the character sheet against scripted replies, so that whole conversations are tested and
 * not single messages. A test loads a script, opens the sheet from the hub, and calls serve after
 * each click that asks the server something. The sheet is then checked by its labels, buttons and
 * dialogs. The script keeps its place between calls, so the order of the clicks decides which
 * reply comes.
 */
#include "../hub/ScenarioReplies.h"
#include "SheetFixture.h"

namespace vh::test {
namespace {

// The sheet against the stand-in's scenarios: every request it writes is
// answered by their blocks, as Wren.
class SheetScenario : public Sheet {
  protected:
    void SetUp() override {
        Sheet::SetUp();
        // Replaces the fixture's Ann after the client has started; her kingdom K7 and level 3 stay
        // until a reply changes them.
        app->globalPlayer = "Wren";
    }
    void load(const std::string& file) {
        replies.load(file);
        replies.character = "Wren";
    }
    // Answers until the client asks nothing more, at most six rounds, so a client that kept asking
    // could not hang the test. The frames between rounds let a reply lead to the next request, as
    // a profile leads to the statistics.
    void serve() {
        for (int round = 0; round < 6; ++round) {
            const auto lines = sentRequests();
            if (lines.empty()) return;
            for (const auto& line : lines) {
                replies.answer(line, [&](const std::string& bytes) { serverSends(bytes); });
            }
            runFrames(3);
        }
    }
    ScenarioReplies replies;
};

TEST_F(SheetScenario, EveryKindOfCharacterGetsItsOffers) {
    struct Case {
        const char* nick;
        const char* title;
        bool addFriend;
        bool invite;
        bool tops;
        // The dialog Invite brings.
        const char* invited;
    };
    const Case cases[] = {
        {"Mira", "Emperor Mira", false, true, true, "INVITATION_SENT_SUCCESAFULY"},
        {"Bran", "Bran", true, true, true, "INVITATION_ALREADY_SENT"},
        {"Aldric", "Counselor Aldric", true, false, true, nullptr},
        {"Elsa", "Noble Elsa", true, true, true, "INVITATIONS_NOT_ALLOWED"},
        {"Tordek", "Tordek", true, true, true, "ERROR_KINGDOM_FULL"},
        {"TRAINERVH2", "Trainer", false, false, false, nullptr},
        {"xTRAINy", "xTRAINy", false, false, true, nullptr},
        {"Wren", "Noble Wren", false, false, true, nullptr},
    };
    load("sheet.txt");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nick);
        openFromHub(c.nick);
        serve();
        EXPECT_EQ(text("titleLabel"), c.title);
        EXPECT_EQ(shown("pj_btnAddFriend"), c.addFriend);
        EXPECT_EQ(shown("pj_btnInviteClan"), c.invite);
        EXPECT_EQ(shown("btnTops"), c.tops);
        EXPECT_TRUE(shown("pj_xpText"));
        // A null text marks the characters without an invite button, so nothing is pressed for
        // them.
        if (c.invited) {
            press("pj_btnInviteClan");
            serve();
            EXPECT_EQ(infoText(), inDialog(app->getNlsString(c.invited)));
            press("VHDialogInfo");
        }
        press("btnClose");
        // The hub is unloaded too, because the next case opens a new one under the same name.
        app->unloadPreviousVHScreen("VHRooms");
    }
    // A nick the server does not know closes the sheet by itself and leaves only the dialog, so
    // there is no close button to press.
    openFromHub("Nobody");
    serve();
    EXPECT_TRUE(sheet->isUnloaded);
    EXPECT_EQ(infoText(), inDialog(app->getNlsString("PLAYER_NOT_EXISTS")));
}

TEST_F(SheetScenario, WrensPlacesAndEachListOfMissions) {
    load("sheet.txt");
    openFromHub("Wren");
    serve();
    press("btnTops");
    serve();
    EXPECT_EQ(text("rank_pos_GLOBAL"), "Position 1 of 1");
    EXPECT_EQ(text("rank_pos_CONTROL_POINTS"), app->getNlsString("NOT_RANKED"));
    EXPECT_EQ(text("rank_pos_SP_DIVERSITY_T"), app->getNlsString("NOT_RANKED"));
    EXPECT_NEAR(fill("rank_MATCHFill"), 0, 0.01);
    EXPECT_NEAR(fill("rank_GOLDFill"), 0, 0.01);
    press("btnBack");
    // Each visit asks for the list again and gets the script's next one, so these sizes follow the
    // script's order. The last list is empty.
    for (size_t rows : {5u, 6u, 10u, 8u, 0u}) {
        SCOPED_TRACE(rows);
        press("btnMissions");
        serve();
        EXPECT_EQ(sheet->serverQuest.size(), rows);
        press("btnBack");
    }
}

TEST_F(SheetScenario, TheDemoOpensWrensSheetWithMissions) {
    load("demo.txt");
    openFromHub("Wren");
    serve();
    EXPECT_EQ(text("pj_kingdom"), "Kingdom: Oakhold");
    // Three wins at 60 percent mean five duels in all, since 3 / 5 = 0.6.
    EXPECT_EQ(text("pj_winsText"), "Wins: 3 (60%)");
    press("btnTops");
    serve();
    EXPECT_EQ(text("rank_pos_XP"), "Position 10 of 40");
    press("btnBack");
    press("btnMissions");
    serve();
    EXPECT_EQ(sheet->serverQuest.size(), 7u);
    // The first row is finished and offers its reward, the second offers to go to its page
    // instead.
    EXPECT_TRUE(shown("quest.btnGet0"));
    EXPECT_TRUE(shown("quest.btnGo1"));
    press("quest.btnGet0");
    serve();
    EXPECT_EQ(infoText(), inDialog(app->getNlsString("MSG_MISSION_COMPLETED_NB") + "\n" +
                                   "You have reached level 5!"));
}

}  // namespace
}  // namespace vh::test
