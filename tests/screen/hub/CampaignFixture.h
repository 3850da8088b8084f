#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/DuelScreen.h"
#include "downloaders/client/VorhastMediaHost.h"
#include "downloaders/files/PictureCodec.h"
#include "downloaders/layer/MediaLayer.h"
#include "platform/storage/MemoryFileStore.h"
#include "screens/ScreenTable.h"
#include "screens/hub/VHCampaignEx.h"
#include "screens/hub/VHCampaignStepEx.h"
#include "screens/hub/VHRooms.h"
#include "support/PlaceholderMedia.h"
#include "support/ScreenFixture.h"

namespace vh::test {

// The duel screen as the step pop-up hands over to it: it records the id
// and the campaign fields it found when it started.
class CampaignDuel : public DuelScreen {
  public:
    CampaignDuel(Vorhast* app, std::shared_ptr<CallLog> log)
        : DuelScreen(app), log_(std::move(log)) {}
    void startLoad() override {
        setName("VHDuelEx");
        log_->push_back("VHDuelEx.startLoad(" + duelId.value_or("") + "," +
                        campaignHero->value_or("") + "," + campaignHeroQuest->value_or("") + ")");
    }

  private:
    std::shared_ptr<CallLog> log_;
};

// One row of a quest reply: the code and its state.
using QuestRow = std::pair<std::string, std::string>;

// The client with the campaign's screens on a media layer whose content
// host is the headless HTTP table, a recording hub and duel, a world
// connection whose session has come and a player Ann at level 4 in the
// main room.
class Campaign : public ScreenFixture {
  protected:
    static constexpr const char* kBase = "http://content.test/vh/";

    void SetUp() override {
        addAllScreens(factory);
        addRecording("VHRooms");
        factory.addGpu("VHDuelEx",
                       [log = log](Vorhast& v) { return std::make_shared<CampaignDuel>(&v, log); });
        content = placeholderMedia(loop, clock, http);
        media = content.layer;
        // The maps and the step buttons differ by size, so a test can tell
        // which picture a control shows.
        serve("campaign/map_section1.jpg", 50, 37);
        serve("campaign/map_section2.jpg", 50, 38);
        serve("campaign/campaign_step_1.png", 12, 12);
        serve("ext/campaign_step.png", 2, 2);
        serve("ext/campaign_step_disabled.png", 3, 3);
        startClient(1024, 768);
        content.host->attach(app, *content.layer);
        reachFirstContext();
        // The start-up's login screen would lie over the GPU layer.
        app->unloadPreviousVHScreen("VHLogin");
        app->globalPlayer = "Ann";
        app->player().apply([&](PlayerRecord& r) {
            r.globalPlayerLevel = 4;
            r.globalLastRoom = "CRM-ZVK-VH-MAIN";
        });
        connectWorld("W");
        requests();
        log->clear();
    }
    void TearDown() override {
        map.reset();
        ScreenFixture::TearDown();
    }

    void serve(const std::string& name, int w, int h) { servePicture(*http, kBase + name, w, h); }
    // The map as the hub opens it, its quest request taken.
    std::shared_ptr<VHCampaignEx> open() {
        map = std::dynamic_pointer_cast<VHCampaignEx>(
            app->transitionToEx(std::nullopt, VHCampaignEx::kName));
        return map;
    }
    static std::string questsReply(const std::vector<QuestRow>& rows) {
        std::string m = "col,player.getplayerquests,0,0,0,0," + std::to_string(rows.size()) + "@@@";
        for (const auto& [code, state] : rows) {
            m += "0,0,0,0,0,0,\"" + code + "\",\"" + state + "\"@@@";
        }
        return m;
    }
    // The map's reply, then frames enough for its pictures to come.
    void answerQuests(const std::vector<QuestRow>& rows) {
        deliver(questsReply(rows));
        settle();
    }
    void settle() { runFrames(6); }

    // Every quest of the table with the state of those before `active`
    // "1" (done with both bonuses when `bonuses`) and of the rest "0".
    static std::vector<QuestRow> progress(int active, bool bonuses = true) {
        std::vector<QuestRow> rows;
        int i = 0;
        for (std::string_view step : CampaignSteps::questSteps) {
            const std::string code(step.substr(0, step.find(',')));
            ++i;
            const bool done = i < active;
            rows.push_back({code, done ? "1" : "0"});
            rows.push_back({code + "-LIFE1", done && bonuses ? "1" : "0"});
            rows.push_back({code + "-LIFE2", done && bonuses ? "1" : "0"});
        }
        return rows;
    }
    static std::string code(int step) {
        return std::string(CampaignSteps::split(CampaignSteps::questSteps[step - 1])[0]);
    }

    std::vector<std::string> sent() { return sentRequests(); }

    PlaceholderMedia content;
    std::shared_ptr<VHCampaignEx> map;
};

}  // namespace vh::test
