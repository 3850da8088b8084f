#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <set>

#include "core/Vorhast.h"
#include "screens/ScreenTable.h"
#include "screens/hub/CampaignSteps.h"
#include "screens/hub/VHCampaignEx.h"
#include "screens/hub/VHCampaignStepEx.h"
#include "support/DeviceSizes.h"
#include "support/MediaClientRig.h"

namespace vh {
namespace {

constexpr const char* kBase = "http://content.test/vh/";

// The whole client with every registered screen, its media on the build's
// files, the step picture served by the content host, and a world
// connection whose session has come.
struct CampaignClient : test::MediaClientRig {
    CampaignClient(const test::PictureDevice& d, const char* language)
        : MediaClientRig(d.w, d.h, "campaignpicture") {
        std::ifstream picture(std::string(VH_TEST_ASSET_DIR) + "/campaign/campaign_step_1.png",
                              std::ios::binary);
        http->setBody(std::string(kBase) + "campaign/campaign_step_1.png",
                      std::string(std::istreambuf_iterator<char>(picture), {}));
        VorhastScreenPlatform p;
        p.flags.isFash = !d.phone;
        p.flags.isAndroid = d.phone;
        p.deviceLanguage = language;
        addAllScreens(p.screens);
        startMedia(std::move(p));
        app->baseURL = kBase;
        app->unloadPreviousVHScreen("VHLogin");
        VHCampaignEx::forceMap->reset();
        enterWorld();
        app->globalPlayer = "Mirabel";
        app->player().apply([&](PlayerRecord& r) {
            r.globalPlayerLevel = 20;
            r.globalLastRoom = "CRM-ZVK-VH-MAIN";
        });
    }
    ~CampaignClient() { map.reset(); }
    void settle() {
        for (int i = 0; i < 20; ++i) {
            clock.advance(33);
            loop.step();
        }
    }
    // A new map, answered with every quest of the table: those of the steps
    // before `active` done, less the bonuses listed as missed.
    void openMap(int active, const std::set<std::string>& missed) {
        if (map) app->unloadPreviousVHScreenEx(VHCampaignEx::kName);
        map = std::dynamic_pointer_cast<VHCampaignEx>(
            app->transitionToEx(std::nullopt, VHCampaignEx::kName));
        std::string reply = "col,player.getplayerquests,0,0,0,0,51@@@";
        int i = 0;
        for (std::string_view step : CampaignSteps::questSteps) {
            const std::string code(step.substr(0, step.find(',')));
            const bool done = ++i < active;
            for (const char* suffix : {"", "-LIFE1", "-LIFE2"}) {
                const std::string quest = code + suffix;
                const bool won = done && !missed.count(quest);
                reply += "0,0,0,0,0,0,\"" + quest + "\",\"" + (won ? "1" : "0") + "\"@@@";
            }
        }
        tcp->last()->pushData(reply + "@#@");
        settle();
    }
    void tapStep(int number) {
        map->btnStepClicked(std::string(
            CampaignSteps::split(CampaignSteps::questSteps[number - 1])[CampaignSteps::Quest]));
        settle();
    }
    void closeStep() {
        if (auto s = std::dynamic_pointer_cast<VHCampaignStepEx>(
                app->getPreviousVHScreenEx(VHCampaignStepEx::kName)))
            s->btnCloseClicked();
        settle();
    }
    bool stepShows(const char* part) const {
        auto s = app->getPreviousVHScreenEx(VHCampaignStepEx::kName);
        return s && s->childByName(part);
    }

    std::shared_ptr<VHCampaignEx> map;
};

// Both maps with done marks, full and emptied stars and their arrows, and
// the step pop-up with FIGHT (the step to fight next) and without it (a
// later step), at a phone's and a desktop's size in both languages; saved to
// be looked at. Every picture is found.
TEST(CampaignPicture, BothMapsAndTheStepPopUpWithAndWithoutFight) {
    test::forEachPicture([&](const auto& d, const char* language, const std::string& suffix) {
        CampaignClient c(d, language);
        ASSERT_TRUE(c.gl.ok()) << SDL_GetError();
        c.openMap(5, {"QUEST-VH-CAMPAIGN-STEP2-LIFE2", "QUEST-VH-CAMPAIGN-STEP3-LIFE1",
                      "QUEST-VH-CAMPAIGN-STEP3-LIFE2"});
        ASSERT_TRUE(c.map->backgroundLoaded);
        EXPECT_EQ(c.media->pendingImagesEx(), 0) << "a campaign picture is missing";
        c.draw("campaign_map1" + suffix);
        c.tapStep(5);
        EXPECT_TRUE(c.stepShows("imgquest"));
        EXPECT_TRUE(c.stepShows("btnFight"));
        c.draw("campaign_step_fight" + suffix);
        c.closeStep();
        c.tapStep(7);
        EXPECT_FALSE(c.stepShows("btnFight"));
        c.draw("campaign_step_later" + suffix);
        c.closeStep();
        c.openMap(13, {"QUEST-VH-CAMPAIGN-MAP2-STEP1-LIFE1"});
        EXPECT_TRUE(c.map->childByName("btnArrowL"));
        EXPECT_EQ(c.media->pendingImagesEx(), 0) << "a campaign picture is missing";
        c.draw("campaign_map2" + suffix);
    });
}

}  // namespace
}  // namespace vh
