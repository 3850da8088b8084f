/*
 * Plays whole server scenarios against the campaign screens, from the quest reply to the start of
 * the duel and back to the map. play() loads the replies, and each answer() carries one round: it
 * takes the requests written so far, sends the scenario's replies and lets the client react.
 * Requests that this reaction writes wait for the next answer(), so the number of calls in a test
 * follows the number of rounds in the exchange.
 */
#include <gmock/gmock.h>

#include "CampaignFixture.h"
#include "ScenarioReplies.h"

namespace vh::test {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;

// The campaign's stand-in scenarios played against the real screens: each
// request the client writes is answered by the scenario's blocks, as the
// stand-in server answers it.
class CampaignScenarios : public Campaign {
  protected:
    void play(const std::string& file) { replies.load(file); }
    // Answers what the client wrote since the last look, then lets the
    // answers and the pictures come; gives what was written.
    std::vector<std::string> answer() {
        // Taken before anything is sent, so the list holds the requests being answered and not
        // those the answers set off.
        auto lines = sentRequests();
        for (const auto& line : lines) {
            replies.answer(line, [&](const std::string& bytes) { serverSends(bytes); });
        }
        settle();
        return lines;
    }
    // Taps the step and presses FIGHT through the handlers. The settle() between them lets the
    // step's picture arrive, because FIGHT is not offered before it. The result is null when no
    // pop-up opened.
    std::shared_ptr<VHCampaignStepEx> fight(int step) {
        map->btnStepClicked(code(step));
        settle();
        auto popUp = std::dynamic_pointer_cast<VHCampaignStepEx>(
            app->getPreviousVHScreenEx(VHCampaignStepEx::kName));
        if (popUp) popUp->btnFightClicked();
        return popUp;
    }

    ScenarioReplies replies;
};

TEST_F(CampaignScenarios, TheProgressScenariosOpenTheirMapAtTheirStep) {
    struct Case {
        const char* file;
        const char* map;
        std::string active;
    };
    // The last three end alike: all won, no rows and a failed reply each leave no step to fight,
    // which opens the second map.
    const Case cases[] = {
        {"campaign-new.txt", "map_section1.jpg", code(1)},
        {"campaign-step1-won.txt", "map_section1.jpg", code(2)},
        {"campaign-time-rows.txt", "map_section1.jpg", code(2)},
        {"campaign-map1-done.txt", "map_section2.jpg", code(10)},
        {"campaign-all-done.txt", "map_section2.jpg", ""},
        {"campaign-no-rows.txt", "map_section2.jpg", ""},
        {"campaign-failed.txt", "map_section2.jpg", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        play(c.file);
        open();
        answer();
        EXPECT_EQ(map->activeMap.value_or(""), c.map);
        EXPECT_EQ(map->activeQuestStep, c.active);
        EXPECT_TRUE(map->backgroundLoaded);
        app->unloadPreviousVHScreenEx(VHCampaignEx::kName);
    }
}

TEST_F(CampaignScenarios, FightInAndOutOfTheStepsRoom) {
    play("campaign-fight.txt");
    // Step 1 is fought in the room the player is in, step 4 in another, so only step 4 begins with
    // a room switch.
    for (const int step : {1, 4}) {
        SCOPED_TRACE(step);
        open();
        answer();
        fight(step);
        const auto written = answer();
        // rfind with position 0 finds the text only at the very start of the line.
        EXPECT_EQ(written.front().rfind(
                      step == 4 ? "cityroom.switchprincipalroom" : "duel.createduel", 0),
                  0u);
        EXPECT_EQ(app->globalLastRoom, step == 4 ? "CRM-ZVK-VH-MAIN-1" : "CRM-ZVK-VH-MAIN");
        // The creation was answered in the round before; this round holds the six challenges that
        // followed from it.
        EXPECT_EQ(answer().size(), 6u);
        EXPECT_THAT(
            *log, Contains("VHDuelEx.startLoad(C1," + DuelScreen::campaignHero->value_or("") + "," +
                           code(step) + ")"));
        app->unloadPreviousVHScreenEx("VHDuelEx");
        // Step 4 has moved the player, so the room is put back to where each pass expects to
        // start.
        app->player().apply([&](PlayerRecord& r) { r.globalLastRoom = "CRM-ZVK-VH-MAIN"; });
    }
}

TEST_F(CampaignScenarios, ARefusedFightStaysOnThePopUp) {
    play("campaign-fight-refused.txt");
    open();
    answer();
    auto popUp = fight(1);
    answer();
    // The round before delivered the refusal. An empty one now means that no challenge followed
    // it.
    EXPECT_THAT(answer(), ElementsAre());
    EXPECT_FALSE(popUp->isUnloaded);
    EXPECT_TRUE(infoText());
}

// Up to the duel's start and back: the map read again after the duel shows
// step 1 done and step 2 to fight.
TEST_F(CampaignScenarios, TheWonDuelScenarioLeadsBackToStepOneDone) {
    play("campaign-duel-won.txt");
    open();
    answer();
    EXPECT_EQ(map->activeQuestStep, code(1));
    fight(1);
    answer();
    // The first round answers the creation, this one the challenges it led to.
    answer();
    EXPECT_THAT(*log, Contains("VHDuelEx.startLoad(C1,Vuvivid," + code(1) + ")"));
    app->transitionToEx(std::nullopt, VHCampaignEx::kName);
    // Coming back makes a new map screen, which asks for the quests again and gets the scenario's
    // later reply.
    map = std::dynamic_pointer_cast<VHCampaignEx>(app->getPreviousVHScreenEx(VHCampaignEx::kName));
    answer();
    EXPECT_EQ(map->activeQuestStep, code(2));
    EXPECT_TRUE(map->childByName(code(1) + ".done"));
}

}  // namespace
}  // namespace vh::test
