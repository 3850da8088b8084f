/*
 * Runs recorded duels, one scenario file per test, through the table and checks what the player
 * reads, which requests go out and which screen the duel leaves for. play() loads the file, opens
 * the table and lets the recording run for a moment; the test then taps, lets more time pass with
 * playFor() and closes the dialog. Leaving is read back from the log, where the recorded screens
 * write their start. The role comes out of the file itself, so a test asserts it first.
 */
#include <gmock/gmock.h>

#include "core/NeighbourOpeners.h"
#include "platform/gputext/BitmapTextField.h"
#include "screens/hub/VHRooms.h"
#include "support/DuelReplay.h"

namespace vh::test {

using ::testing::Contains;
using ::testing::Not;

// The duel's stand-in scenarios played into the table as it is, every tap
// the player's own; the screens a duel leaves for record their start.
class DuelScenarios : public DuelReplayRig {
  protected:
    void play(const std::string& file, const std::string& id) {
        // The flag is static and outlives a test. Cleared here, a true value at the end of the
        // siege test can come only from that duel.
        ConquestMapSeam::focusOnLastConstruction = false;
        standInTaps = false;
        recordedScreens = {"VHRooms", "VHDuelResult"};
        recordedScreensEx = {"VHConquestMapEx", "VHCampaignEx", "VHMachViewEx"};
        std::string error;
        ASSERT_TRUE(startReplay(std::string(VH_SCENARIO_DIR) + "/" + file, &error)) << error;
        app->player().apply([&](PlayerRecord& r) { r.globalPlayerLevel = 12; });
        // The campaign step names the trainer just before the duel opens.
        DuelScreen::campaignHero = trainer;
        duel = openTable(id);
        ASSERT_TRUE(duel);
        playFor(1500);
    }
    bool shown(const std::shared_ptr<DisplayObject>& c) const { return c && c->visible(); }
    // A null control and one that is no text field both read as an empty string.
    static std::string textOf(const std::shared_ptr<DisplayObject>& c) {
        auto f = std::dynamic_pointer_cast<BitmapTextField>(c);
        return f ? f->text() : "";
    }
    std::string nls(const std::string& key) const { return app->getNlsString(key); }
    // The information dialog closed as the player closes it.
    void closeDialog() {
        ASSERT_TRUE(infoText());
        press("VHDialogInfo");
        playFor(300);
    }
    // Both spellings of the log line count, and the whole line must match, so a longer screen name
    // is not mistaken for this one.
    bool started(const std::string& screen) const {
        for (const auto& line : *log) {
            if (line == screen + ".startLoad" || line == screen + ".startLoad()") return true;
        }
        return false;
    }

    // Set it before play(), which copies it into the static DuelScreen::campaignHero; left empty,
    // it clears a name from an earlier test.
    std::optional<std::string> trainer;
    std::shared_ptr<VHDuelEx> duel;
};

// Two starts with two outcomes: the first is refused and leaves the table open, the second ends in
// the cancel.
TEST_F(DuelScenarios, TheOwnerSeesTheOpponentArriveIsRefusedAStartAndLeavesOnTheCancel) {
    play("duel-owner.txt", "D2");
    EXPECT_TRUE(duel->isDuelOwner);
    EXPECT_EQ(duel->nick, (std::vector<std::string>{"Hero", "Rival"}));
    EXPECT_TRUE(shown(duel->btnStart));
    EXPECT_TRUE(shown(duel->btnRanked));
    EXPECT_TRUE(duel->childByName("decks_name@42"));
    EXPECT_EQ(duel->lastActiveDeck, "41");
    EXPECT_EQ(duel->lastBoardDown, "moss");
    EXPECT_EQ(duel->lastCardBackDown, "ember");
    EXPECT_EQ(duel->lastBoardUp, "ember");
    duel->btnStartClicked();
    playFor(300);
    ASSERT_TRUE(infoText());
    EXPECT_EQ(inDialog(*infoText()), inDialog(nls("VHDuel.ADV_DUEL_ERROR_PLAYERS_NOT_READY")));
    EXPECT_TRUE(shown(duel->btnStart));
    EXPECT_FALSE(duel->isCancelled);
    press("VHDialogInfo");
    EXPECT_FALSE(duel->isUnloaded);
    duel->btnStartClicked();
    playFor(1000);
    EXPECT_TRUE(duel->isCancelled);
    EXPECT_EQ(inDialog(infoText().value_or("")), inDialog(nls("MSG_CANCELLED")));
    closeDialog();
    EXPECT_TRUE(started("VHRooms"));
    EXPECT_FALSE(VHRooms::PARAM_showDuels);
    const auto& rules = server->requestRules();
    // The first start tap sends the ready request as well, the second does not: one ready against
    // two starts.
    EXPECT_EQ(std::count(rules.begin(), rules.end(), "duel.setplayerready"), 1);
    EXPECT_EQ(std::count(rules.begin(), rules.end(), "duel.advduel.start"), 2);
}

TEST_F(DuelScenarios, AJoinerGetsReadyAndIsDismissed) {
    play("duel-joiner.txt", "D3");
    EXPECT_FALSE(duel->isDuelOwner);
    EXPECT_EQ(duel->nick, (std::vector<std::string>{"Hero", "Rival"}));
    EXPECT_TRUE(shown(duel->btnReady));
    EXPECT_FALSE(duel->childByName("checkDeck"));
    duel->btnReadyClicked();
    playFor(800);
    EXPECT_EQ(inDialog(infoText().value_or("")), inDialog(nls("MSG_DISMISSED_DUEL")));
    closeDialog();
    EXPECT_TRUE(started("VHRooms"));
    EXPECT_FALSE(VHRooms::PARAM_showDuels);
    // A dismissed player leaves without an unjoin request; that one belongs to the exit button.
    EXPECT_THAT(server->requestRules(), Not(Contains("duel.unjoin")));
}

TEST_F(DuelScenarios, AnObserverSeesTheBoardAtOnceAndTheEndMessage) {
    play("duel-observer.txt", "D4");
    EXPECT_TRUE(duel->isObserver);
    EXPECT_EQ(duel->nick, (std::vector<std::string>{"Rival", "Other"}));
    EXPECT_TRUE(duel->requestedObserverPlayer);
    EXPECT_FALSE(shown(duel->txtPowerCnt));
    EXPECT_TRUE(duel->childByName("btnToinfoPlayerDown"));
    EXPECT_EQ(inDialog(infoText().value_or("")), inDialog(nls("MSG_DUEL_ENDED")));
    EXPECT_THAT(server->requestRules(), Contains("cityroom.setplayerstate"));
    // An observer brings no deck, so the deck list is not asked for.
    EXPECT_THAT(server->requestRules(), Not(Contains("rune.getdeckconfigs")));
    closeDialog();
    EXPECT_TRUE(started("VHRooms"));
}

TEST_F(DuelScenarios, ATournamentWaitingRoomCannotBeLeft) {
    play("duel-tournament.txt", "D5");
    EXPECT_EQ(duel->matchId, "M2026001");
    EXPECT_EQ(textOf(duel->waitingPlayersLabel), nls("DUEL_M_STARTING"));
    EXPECT_FALSE(shown(duel->playerState[0]));
    EXPECT_FALSE(shown(duel->btnStart));
    // shown() reads visible() and would miss a transparent button, so alpha and touch are checked
    // instead.
    EXPECT_EQ(duel->btnExit->alpha(), 0);
    EXPECT_FALSE(duel->btnExit->touchable());
}

TEST_F(DuelScenarios, AnUndefendedSiegeEndsOnTheConquestMap) {
    play("duel-siege.txt", "D6");
    EXPECT_TRUE(duel->isSiege);
    EXPECT_TRUE(textOf(duel->waitingAvrTimeLabel).ends_with("4 mins."));
    EXPECT_EQ(inDialog(infoText().value_or("")), inDialog(nls("MSG_SIEGEUNDEFENDED")));
    closeDialog();
    EXPECT_TRUE(started("VHConquestMapEx"));
    EXPECT_TRUE(ConquestMapSeam::focusOnLastConstruction);
}

TEST_F(DuelScenarios, ACampaignTrainerWhoNeverComesIsReportedAndThePlayerLeaves) {
    trainer = "Old Ruiz";
    play("duel-campaign.txt", "D7");
    EXPECT_FALSE(infoText());
    // play() has already run 1500, so this reaches 15500, past the fifteen seconds after which a
    // missing trainer is reported.
    playFor(14000);
    ASSERT_TRUE(infoText());
    EXPECT_NE(infoText()->find("Old Ruiz"), std::string::npos);
    closeDialog();
    // Closing this report leaves the table open, unlike the cancel or the dismissal; the player
    // has to use the exit.
    EXPECT_FALSE(duel->isUnloaded);
    duel->btnExitClicked();
    playFor(300);
    EXPECT_THAT(server->requestRules(), Contains("duel.cancelduel"));
    // A campaign duel returns to the campaign map.
    EXPECT_TRUE(started("VHCampaignEx"));
}

}  // namespace vh::test
