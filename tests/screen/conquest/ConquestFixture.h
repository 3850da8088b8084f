#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/DuelScreen.h"
#include "downloaders/layer/MediaLayer.h"
#include "platform/gpu/GpuButton.h"
#include "platform/gputext/BitmapTextField.h"
#include "screens/ScreenTable.h"
#include "screens/conquest/VHConquestMapEx.h"
#include "support/PlaceholderMedia.h"
#include "support/ScreenFixture.h"

namespace vh::test {

// The duel screen as the map hands over to it: it records the id it found
// when it started.
class SiegeDuel : public DuelScreen {
  public:
    SiegeDuel(Vorhast* app, std::shared_ptr<CallLog> log) : DuelScreen(app), log_(std::move(log)) {}
    void startLoad() override {
        setName("VHDuelEx");
        log_->push_back("VHDuelEx.startLoad(" + duelId.value_or("") + ")");
    }

  private:
    std::shared_ptr<CallLog> log_;
};

// One entry of a status reply, as "key=value" pairs without the index.
using Entry = std::vector<std::pair<std::string, std::string>>;

// The client with the real map on a media layer whose content host is the
// headless HTTP table, a recording hub, duel and bracket, a world
// connection whose session has come and a player Wren at level 12 in
// kingdom K1 (unless a test says otherwise), in the level band's room.
class Conquest : public ScreenFixture {
  protected:
    static constexpr const char* kBase = "http://content.test/vh/";

    void SetUp() override {
        addAllScreens(factory);
        addRecording("VHRooms");
        addRecordingEx("VHMachViewEx");
        factory.addGpu("VHDuelEx",
                       [log = log](Vorhast& v) { return std::make_shared<SiegeDuel>(&v, log); });
        content = placeholderMedia(loop, clock, http);
        media = content.layer;
        for (const char* map : {"map1.jpg", "map2.jpg", "map3.jpg"}) {
            serve(std::string("conquest/") + map, 50, 37);
        }
        startClient(1000, 750);
        content.host->attach(app, *content.layer);
        app->baseURLKingdomLogos = "http://logos.test/clanlogos/";
        for (const char* kingdom : {"K1", "K2", "K3"}) {
            servePicture(*http, app->baseURLKingdomLogos + kingdom, 4, 4);
        }
        reachFirstContext();
        app->unloadPreviousVHScreen("VHLogin");
        app->globalPlayer = "Wren";
        app->player().apply([&](PlayerRecord& r) {
            r.globalPlayerLevel = 12;
            r.globalLastRoom = "CRM-ZVK-VH-MAIN-1";
        });
        joinKingdom("K1");
        connectWorld("W");
        requests();
        log->clear();
    }
    void TearDown() override {
        map.reset();
        ScreenFixture::TearDown();
    }
    void joinKingdom(std::optional<std::string> kingdom) {
        app->player().apply([&](PlayerRecord& r) { r.globalKingdomId = kingdom; });
    }
    void serve(const std::string& name, int w, int h) { servePicture(*http, kBase + name, w, h); }

    // The map as the hub opens it; its picture comes in a few frames, and
    // with it the first requests.
    std::shared_ptr<VHConquestMapEx> open() {
        map = app->transitionToEx<VHConquestMapEx>(std::nullopt, VHConquestMapEx::kName);
        settle();
        askPending = true;
        return map;
    }
    void settle() { runFrames(6); }

    static std::string status(const std::vector<Entry>& entries) {
        std::string m = "rc,city.getconstructionsstatus,0,0,\"rc=true&";
        for (size_t n = 0; n < entries.size(); ++n) {
            for (const auto& [key, value] : entries[n]) {
                m += key + "." + std::to_string(n) + "=" + value + "&";
            }
        }
        return m + "\"";
    }
    // The reply to the map's status request: the one it has sent, or one a
    // poll would send now.
    void answerStatus(const std::vector<Entry>& entries) {
        if (!askPending && map && !map->isUnloaded) map->fetchConstructionsStatus();
        askPending = false;
        deliver(status(entries));
        runFrames(3);
    }
    static Entry peace(const std::string& code, const std::string& owner = "") {
        Entry e{{"code", code}, {"state", "1"}};
        if (!owner.empty()) e.push_back({"clan_id", owner});
        return e;
    }
    static Entry waiting(const std::string& code, const std::string& mins,
                         const std::string& owner = "K2") {
        return {{"code", code},         {"state", "3"},
                {"clan_id", owner},     {"enemy_clan_id", "K3"},
                {"challenge_id", "D7"}, {"siege_mins", mins},
                {"clan_players", "2"},  {"enemy_clan_players", "4"}};
    }
    // A siege under way whose bars count living players.
    static Entry fighting(const std::string& code, int alive1, int alive2, int points = 5,
                          const std::string& owner = "K2") {
        return {{"code", code},
                {"state", "3"},
                {"clan_id", owner},
                {"enemy_clan_id", "K3"},
                {"challenge_id", "D7"},
                {"clan_points", std::to_string(points)},
                {"enemy_clan_points", std::to_string(points)},
                {"total_clan1_players_alive", std::to_string(alive1)},
                {"total_clan1_players", "10"},
                {"total_clan2_players_alive", std::to_string(alive2)},
                {"total_clan2_players", "10"}};
    }

    std::vector<std::string> sent() { return sentRequests(); }
    // The named object of the map, shown.
    bool shown(const std::string& name) const {
        auto o = map->childByName(name);
        return o && o->visible();
    }
    std::string label(const std::string& name) const {
        auto l = std::dynamic_pointer_cast<BitmapTextField>(map->childByName(name));
        return l ? l->text() : "<none>";
    }
    int balls() const {
        int n = 0;
        for (int i = 0; i < map->numChildren(); ++i) n += map->childAt(i)->name() == "effectBall";
        return n;
    }

    PlaceholderMedia content;
    std::shared_ptr<VHConquestMapEx> map;
    // The map has asked for a status that has not come yet.
    bool askPending = false;
};

}  // namespace vh::test
