#include <gmock/gmock.h>

#include <fstream>
#include <iterator>

#include "core/DuelScreen.h"
#include "downloaders/client/VorhastMediaHost.h"
#include "downloaders/files/PictureCodec.h"
#include "downloaders/layer/MediaLayer.h"
#include "platform/storage/MemoryFileStore.h"
#include "screens/hub/CampaignSteps.h"
#include "screens/hub/VHCampaignEx.h"
#include "screens/hub/VHCampaignStepEx.h"
#include "screens/hub/VHRooms.h"
#include "support/DuelReplay.h"
#include "support/PlaceholderMedia.h"

namespace vh::test {

using ::testing::Contains;

// The whole client as the demo character Wren against the campaign's
// won-duel scenario: the map, step 1, FIGHT, the real duel table and its
// result, and the map again; every tap the player's own.
class TurnsCampaignRoundTrip : public DuelReplayRig {
  protected:
    static constexpr const char* kBase = "http://content.test/vh/";

    void SetUp() override {
        standInTaps = false;
        recordedScreens = {"VHRooms"};
        // The maps and step pictures come from the content host.
        content = placeholderMedia(loop, clock, http);
        media = content.layer;
        for (const char* name : {"campaign/map_section1.jpg", "campaign/campaign_step_1.png",
                                 "ext/campaign_step.png", "ext/campaign_step_disabled.png"}) {
            servePicture(*http, std::string(kBase) + name, 4, 4);
        }
        std::string error;
        ASSERT_TRUE(startReplay(VH_SCENARIO_DIR "/campaign-duel-won.txt", &error)) << error;
        app->unloadPreviousVHScreen("VHLogin");
        app->globalPlayer = "Wren";
        app->player().apply([&](PlayerRecord& r) {
            r.globalPlayerLevel = 4;
            r.globalLastRoom = "CRM-ZVK-VH-MAIN";
        });
    }
    void clientStarted() override { content.host->attach(app, *content.layer); }
    static std::string step(int n) {
        return std::string(CampaignSteps::split(CampaignSteps::questSteps[n - 1])[0]);
    }
    std::shared_ptr<VHCampaignEx> campaignMap() const {
        return std::dynamic_pointer_cast<VHCampaignEx>(
            app->getPreviousVHScreenEx(VHCampaignEx::kName));
    }
    std::shared_ptr<VHDuelEx> table() const {
        return std::dynamic_pointer_cast<VHDuelEx>(app->getPreviousVHScreenEx("VHDuelEx"));
    }
    // Plays until the condition holds, at most that long.
    bool playUntil(const std::function<bool()>& holds, int64_t ms) {
        const int64_t end = clock.nowMs() + ms;
        while (!holds() && clock.nowMs() < end) playFor(100);
        return holds();
    }
    long count(const std::string& rule) const {
        const auto& r = server->requestRules();
        return std::count(r.begin(), r.end(), rule);
    }

    PlaceholderMedia content;
};

TEST_F(TurnsCampaignRoundTrip, StepOneWonAtFullLifeComesBackDoneWithStepTwoToFight) {
    app->transitionToEx(std::nullopt, VHCampaignEx::kName);
    ASSERT_TRUE(
        playUntil([&] { return campaignMap() && campaignMap()->childByName(step(1)); }, 3000));
    EXPECT_EQ(campaignMap()->activeQuestStep, step(1));
    press(step(1));
    ASSERT_TRUE(playUntil([&] { return find("btnFight") != nullptr; }, 3000)) << dumpTree();
    press("btnFight");

    // The table: the trainer sits, the owner starts, the turn is Wren's.
    ASSERT_TRUE(playUntil(
        [&] { return table() && table()->btnStart && table()->btnStart->visible(); }, 5000))
        << dumpTree();
    auto duel = table();
    EXPECT_EQ(duel->duelId, "C1");
    EXPECT_EQ(DuelScreen::campaignHeroQuest.get(), step(1));
    press("btnStart");
    ASSERT_TRUE(playUntil(
        [&] { return duel->btnEndTurn && duel->btnEndTurn->visible() && duel->acceptClicks2; },
        5000));
    EXPECT_EQ(duel->activePlayer, "Wren");
    EXPECT_EQ(DuelScreen::myMaxLife, 20);
    EXPECT_EQ(DuelScreen::finalLife, 20);
    press("btnEndTurn");

    // The trainer falls; the result opens and reports the step won at full
    // life.
    ASSERT_TRUE(playUntil([&] { return count("player.addquestdone") == 3; }, 10000));
    EXPECT_EQ(DuelScreen::myMaxLife, 20);
    EXPECT_EQ(DuelScreen::finalLife, 20);
    EXPECT_EQ(duel->playerLife[0], 20);
    EXPECT_EQ(duel->playerLife[1], 0);
    EXPECT_THAT(server->requestRules(), Contains("duel.getduelresultsext"));
    ASSERT_TRUE(find("btnSubmit"));
    const auto result = app->getPreviousVHScreen("VHDuelResult");
    ASSERT_TRUE(result);
    press("btnSubmit");
    // Unloaded with the duel, so it acts on no answer the next screen gets.
    EXPECT_TRUE(result->isUnloaded);

    // Back on the map, read again.
    ASSERT_TRUE(playUntil(
        [&] {
            return count("player.getplayerquests") == 2 && campaignMap() &&
                   campaignMap()->childByName(step(1) + ".done");
        },
        5000))
        << dumpTree();
    EXPECT_EQ(campaignMap()->activeQuestStep, step(2));
}

}  // namespace vh::test
