/*
 * Follows a campaign step's pop-up from the tap on the map to the duel it starts. tap() opens the
 * map at a given progress, opens the pop-up and clears the records, so that a test sees only what
 * FIGHT sets off. FIGHT writes the creation, after a room switch if one is needed;
 * answerCreation() then supplies the duel's id, on which the challenges go out and the duel screen
 * takes over. The hero and quest handed to DuelScreen outlive the pop-up and have to be cleared
 * between runs.
 */
#include <gmock/gmock.h>

#include "CampaignFixture.h"
#include "locale/VHLocale.h"
#include "platform/gputext/BitmapTextField.h"

namespace vh::test {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

// The percent sign marks the place of the trainer's name and must stay the only one, since
// creation() replaces the first it finds.
constexpr const char* kCreate =
    "duel.createduel allow_pattern=%&max_players=2&terrain=TER-GRASS-BASIC&max_teams=2"
    "&maxlevel=200&initmode=0&isprivate=0&name=Vorhast&type=vh_d_adv_duel&minlevel=0&";

std::string creation(const std::string& trainer) {
    std::string line = kCreate;
    return line.replace(line.find('%'), 1, trainer);
}

// The map at a player's progress with the pop-up of one step open and its
// picture in place.
class CampaignStep : public Campaign {
  protected:
    // Active is the step to fight next, with those before it won; stepNumber is the one tapped.
    // The result is null if no pop-up opened.
    std::shared_ptr<VHCampaignStepEx> tap(int active, int stepNumber) {
        open();
        answerQuests(progress(active));
        map->btnStepClicked(code(stepNumber));
        step = std::dynamic_pointer_cast<VHCampaignStepEx>(
            app->getPreviousVHScreenEx(VHCampaignStepEx::kName));
        // Brings the step's picture in, or its failure, before the test looks; FIGHT depends on
        // it.
        settle();
        // Drops the quest request, and the next line the log of opening the screens, so later
        // checks match only what the test itself causes.
        sent();
        log->clear();
        return step;
    }
    bool fightOffered() const { return step && step->childByName("btnFight"); }
    // Params is the inside of the quoted part, such as "rc=true&duelid=D7&". The reply does not
    // say which request it belongs to.
    void answerCreation(const std::string& params) {
        deliver("rc,duel.createduel,0,0,\"" + params + "\"");
    }

    std::shared_ptr<VHCampaignStepEx> step;
};

TEST_F(CampaignStep, ShowsTheHeroThePictureAndTheQuest) {
    tap(2, 1);
    ASSERT_TRUE(step);
    EXPECT_EQ(step->title->text(), VHLocale::getNlsString("DEFEAT_TO") + " Vuvivid");
    EXPECT_FALSE(step->childByName("loading"));
    ASSERT_TRUE(step->childByName("imgquest"));
    EXPECT_EQ(step->txtQuest->text(), "\n" + VHLocale::getNlsString(code(1)) + " \n\n" +
                                          VHLocale::getNlsString("CAMPAIGN_NEXT_STEP"));
    // The picture comes by a plain download: no cache keeps it.
    EXPECT_FALSE(content.layer->textures().isTextureCached("campaign/campaign_step_1.png"));
    EXPECT_THAT(http->requests(),
                testing::Contains(std::string(kBase) + "campaign/campaign_step_1.png"));
}

// FIGHT for the step to fight next and for a step won, not for a later one.
TEST_F(CampaignStep, OffersFightForTheActiveStepAndStepsWonOnly) {
    struct Case {
        int active;
        int tapped;
        bool fight;
    };
    // At progress 3, steps 1 to 3 can be fought and 4 and 9 cannot. Progress 18 lies past the last
    // step, so every step is won and can be fought again.
    for (const Case c : {Case{3, 3, true}, Case{3, 1, true}, Case{3, 2, true}, Case{3, 4, false},
                         Case{3, 9, false}, Case{18, 12, true}, Case{18, 17, true},
                         Case{10, 10, true}, Case{10, 11, false}}) {
        SCOPED_TRACE("active " + std::to_string(c.active) + ", tapped " + std::to_string(c.tapped));
        tap(c.active, c.tapped);
        ASSERT_TRUE(step);
        // FIGHT is also absent while the picture is, so the picture has to be there for a missing
        // FIGHT to say anything about the step.
        ASSERT_TRUE(step->childByName("imgquest"));
        EXPECT_EQ(fightOffered(), c.fight);
        step->btnCloseClicked();
        app->unloadPreviousVHScreenEx(VHCampaignEx::kName);
    }
}

TEST_F(CampaignStep, APictureThatFailsKeepsLoadingAndOffersNoFight) {
    http->setFailure(std::string(kBase) + "campaign/campaign_step_1.png", HttpFailure::Network);
    // Step 1 is the one to fight next and would offer FIGHT, so its absence comes from the picture
    // alone.
    tap(1, 1);
    EXPECT_TRUE(step->childByName("loading"));
    EXPECT_FALSE(step->childByName("imgquest"));
    EXPECT_FALSE(fightOffered());
    press("btnClose");
    EXPECT_TRUE(step->isUnloaded);
    EXPECT_EQ(app->getActualListenerEx(), map);
}

TEST_F(CampaignStep, WithoutAStepEntryItOffersNothingAndCloses) {
    // Opened without a map beneath it, so there is no tapped step to look up and showDetails()
    // leaves the pop-up loading.
    step = std::dynamic_pointer_cast<VHCampaignStepEx>(
        app->transitionToEx(std::nullopt, VHCampaignStepEx::kName));
    ASSERT_TRUE(step);
    step->showDetails();
    settle();
    EXPECT_FALSE(fightOffered());
    EXPECT_TRUE(step->childByName("loading"));
    press("btnClose");
    EXPECT_TRUE(step->isUnloaded);
}

// FIGHT, the creation and the hand-over, read back in the order they go
// out: the room switch only when the step's room is not the player's.
TEST_F(CampaignStep, FightCreatesTheDuelChallengesTheTrainersAndHandsOver) {
    struct Case {
        int active;
        int tapped;
        const char* room;
        const char* trainer;
        const char* hero;
    };
    // A null room means that no switch is expected. The second case is a step already won, fought
    // again in a room the player is not in.
    for (const Case c : {Case{1, 1, nullptr, "TRAINVHBOSS", "Vuvivid"},
                         Case{5, 4, "CRM-ZVK-VH-MAIN-1", "TRAINERVH15", "Amarath"}}) {
        SCOPED_TRACE(c.hero);
        // Set against the expected end value, so that the check further down proves the hand-over
        // turned it off.
        VHRooms::PARAM_showChat = true;
        tap(c.active, c.tapped);
        ASSERT_TRUE(fightOffered());
        press("btnFight");
        EXPECT_TRUE(step->creating());
        EXPECT_TRUE(app->getPreviousVHScreen("VHDialogWait"));
        std::vector<std::string> expected;
        if (c.room)
            expected.push_back(std::string("cityroom.switchprincipalroom room_code=") + c.room +
                               "&");
        expected.push_back(creation(c.trainer));
        // Both requests are out before any reply is given: the creation does not wait for the
        // answer to the room switch.
        EXPECT_THAT(sent(), ElementsAreArray(expected));

        answerCreation("rc=true&duelid=D7&x=1");
        runFrames(2);
        std::vector<std::string> challenges;
        // The trainer's name is a stem for six players: TRAINVHBOSS is challenged as TRAINVHBOSS0
        // to TRAINVHBOSS5.
        for (int i = 0; i < 6; ++i)
            challenges.push_back(std::string("cityroom.sendchallenge duelid=D7&to=") + c.trainer +
                                 std::to_string(i));
        EXPECT_THAT(sent(), ElementsAreArray(challenges));
        EXPECT_THAT(*log, testing::Contains(std::string("VHDuelEx.startLoad(D7,") + c.hero + "," +
                                            code(c.tapped) + ")"));
        EXPECT_EQ(DuelScreen::campaignHero->value_or(""), c.hero);
        EXPECT_EQ(DuelScreen::campaignHeroQuest->value_or(""), code(c.tapped));
        EXPECT_TRUE(VHRooms::PARAM_showDuels);
        EXPECT_FALSE(VHRooms::PARAM_showChat);
        // The hand-over takes down the map, the pop-up and the wait dialog together, leaving the
        // duel in their place.
        EXPECT_FALSE(app->getPreviousVHScreenEx(VHCampaignEx::kName));
        EXPECT_FALSE(app->getPreviousVHScreenEx(VHCampaignStepEx::kName));
        EXPECT_TRUE(map->isUnloaded);
        EXPECT_TRUE(step->isUnloaded);
        EXPECT_FALSE(app->getPreviousVHScreen("VHDialogWait"));
        app->unloadPreviousVHScreenEx("VHDuelEx");
        // These outlive the screens. Left set, they would reach the next case and the tests that
        // expect no hero.
        DuelScreen::campaignHero = std::nullopt;
        DuelScreen::campaignHeroQuest = std::nullopt;
    }
}

TEST_F(CampaignStep, TheNewDuelIdGoesIntoTheChallengesWithoutSeparators) {
    tap(1, 1);
    press("btnFight");
    sent();
    // The carriage return within the id is dropped and the rest joined, so D7 and x1 go out as
    // D7x1.
    answerCreation("rc=true&duelid=D7\rx1&");
    runFrames(2);
    const auto lines = sent();
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_EQ(lines[0], "cityroom.sendchallenge duelid=D7x1&to=TRAINVHBOSS0");
}

// A refused creation, or one that names no duel: the reason over the
// pop-up, no challenge, and FIGHT can be pressed again.
TEST_F(CampaignStep, AFailedCreationShowsWhyAndSendsNoChallenge) {
    struct Case {
        const char* reply;
        std::optional<std::string> shown;
    };
    // A refusal's error is looked up under the "VHDuels." prefix. A success with a missing or
    // empty id counts as failed too and gets the general message.
    const Case cases[] = {
        {"rc=false&error=DUEL_ERROR_PLAYER_ALREADY_IN_DUEL&",
         VHLocale::getNlsString("VHDuels.DUEL_ERROR_PLAYER_ALREADY_IN_DUEL")},
        {"rc=true&", VHLocale::getNlsString("UNKNOW_MSG")},
        {"rc=true&duelid=&", VHLocale::getNlsString("UNKNOW_MSG")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reply);
        tap(1, 1);
        press("btnFight");
        sent();
        answerCreation(c.reply);
        runFrames(2);
        EXPECT_THAT(sent(), IsEmpty());
        EXPECT_FALSE(step->isUnloaded);
        EXPECT_FALSE(step->creating());
        EXPECT_FALSE(app->getPreviousVHScreen("VHDialogWait"));
        ASSERT_TRUE(infoText());
        EXPECT_EQ(*infoText(), inDialog(*c.shown));
        EXPECT_FALSE(DuelScreen::campaignHero);
        app->unloadScreen("VHDialogInfo");
        // The dialog is removed by hand here, so the pop-up has to be told that it is gone before
        // FIGHT is pressed again.
        step->undimFor(dialogs::Kind::Info);
        step->btnFightClicked();
        // The player is already in the step's room, so the second try is the creation alone, the
        // same line as the first.
        EXPECT_THAT(sent(), ElementsAre(creation("TRAINVHBOSS")));
        // Answered, so the next case's answer is the next pop-up's.
        answerCreation(c.reply);
        runFrames(2);
        step->btnCloseClicked();
        app->unloadPreviousVHScreenEx(VHCampaignEx::kName);
    }
}

// Creation answers the pop-up did not ask for (a chat challenge's, or one
// before FIGHT) do nothing; its own answer, after theirs, is acted on.
TEST_F(CampaignStep, OnlyTheCreationFightAskedForIsActedOn) {
    tap(1, 1);
    // FIGHT has not been pressed yet, so this successful creation belongs to nobody here.
    answerCreation("rc=true&duelid=OTHER&");
    runFrames(2);
    EXPECT_THAT(sent(), IsEmpty());
    EXPECT_FALSE(step->isUnloaded);

    // A creation written ahead of FIGHT's. Replies are matched to requests by order, so the first
    // one to come, CHAT, is this request's and the pop-up goes on waiting for D9.
    app->sendRequest("duel.createduel", "allow_pattern=Bob&");
    press("btnFight");
    sent();
    answerCreation("rc=true&duelid=CHAT&");
    runFrames(2);
    EXPECT_THAT(sent(), IsEmpty());
    EXPECT_TRUE(step->creating());
    answerCreation("rc=true&duelid=D9&");
    runFrames(2);
    EXPECT_EQ(sent().size(), 6u);
    EXPECT_THAT(*log, testing::Contains("VHDuelEx.startLoad(D9,Vuvivid," + code(1) + ")"));
}

TEST_F(CampaignStep, TheWaitEndsAfterThirtySecondsAndALateAnswerIsIgnored) {
    tap(1, 1);
    press("btnFight");
    sent();
    // 29 seconds are still within the wait; the further 1.5 bring it to 30.5 and past its end.
    advance(29000);
    EXPECT_TRUE(step->creating());
    EXPECT_FALSE(infoText());
    advance(1500);
    EXPECT_FALSE(step->creating());
    EXPECT_FALSE(app->getPreviousVHScreen("VHDialogWait"));
    ASSERT_TRUE(infoText());
    EXPECT_EQ(*infoText(), inDialog(VHLocale::getNlsString("MSG_CONNECTION_ERROR_LONG")));
    // The id is valid, but the wait is over, so it must neither send challenges nor close the
    // pop-up.
    answerCreation("rc=true&duelid=LATE&");
    runFrames(2);
    EXPECT_THAT(sent(), IsEmpty());
    EXPECT_FALSE(step->isUnloaded);
}

}  // namespace
}  // namespace vh::test
