#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "core/DuelScreen.h"
#include "core/NeighbourOpeners.h"
#include "core/tutorial/VHTutorialMsg.h"
#include "locale/VHLocale.h"
#include "screens/ScreenTable.h"
#include "screens/common/SubWindowHost.h"
#include "screens/hub/HubPopUps.h"
#include "screens/hub/VHDuels.h"
#include "screens/hub/VHRooms.h"
#include "support/RecordingChats.h"
#include "support/ScreenFixture.h"

namespace vh::test {

// Request lines (exec,<rule>,<session>,NONE,"<params>") as "rule params".
// A collection message of rows, each a text of columns joined by commas.
inline std::string collection(const std::string& rule, const std::vector<std::string>& rs) {
    std::string text = "col," + rule + ",a,b,c,0," + std::to_string(rs.size()) + "@@@";
    for (const auto& r : rs) {
        text += "1,2,3,4,5,6";
        size_t at = 0;
        while (true) {
            const size_t comma = r.find(',', at);
            text += ",\"" + r.substr(at, comma - at) + "\"";
            if (comma == std::string::npos) break;
            at = comma + 1;
        }
        text += "@@@";
    }
    return text;
}

inline std::vector<std::string> ruleAndParams(const std::vector<std::string>& lines) {
    std::vector<std::string> out;
    for (const auto& line : lines) {
        const auto r0 = line.find(',') + 1;
        const auto r1 = line.find(',', r0);
        const auto q0 = line.find('"') + 1;
        const auto q1 = line.rfind('"');
        out.push_back(line.substr(r0, r1 - r0) + " " + line.substr(q0, q1 - q0));
    }
    return out;
}

// The pop-ups and full screens the hub opens, as recording screens.
inline constexpr const char* kHubPopUps[] = {
    "VHDuels",    "VHMatches",    "VHNews",     "VHTops",    "VHTopsKingdom", "VHPJView",
    "VHKingdoms", "VHKingdom",    "VHMessages", "VHFriends", "VHProduction",  "VHEvents",
    "VHManual",   "VHChatBallon", "VHMatchPop", "VHSkills"};
inline constexpr const char* kHubFullScreens[] = {
    "VHMarketBuyEx", "VHShopEx", "VHDeckEx", "VHAlbumEx", "VHCampaignEx", "VHConquestMapEx"};

// A pop-up of the hub that records the link or the calls it is given and
// closes as it would (by its calls, or through its link), and the character
// sheet that also records whose information it was asked for.
class RecordingPopUp : public RecordingScreen, public HubPopUp, public CallsItsOpener {
  public:
    using RecordingScreen::RecordingScreen;
    void linkHub(const std::weak_ptr<ScreenBase>& hub) override {
        link = hub;
        note("linkHub");
    }
    void callOpener(OpenerCalls given) override {
        calls = std::move(given);
        called = true;
        note("callOpener");
    }
    void close() {
        if (called) {
            if (calls.closed) calls.closed();
        } else if (auto* host = dynamic_cast<SubWindowHost*>(link.lock().get())) {
            host->subWindowClosed();
        }
    }
    std::weak_ptr<ScreenBase> link;
    OpenerCalls calls;
    bool called = false;
};
class RecordingSheet : public RecordingScreen, public CharacterSheet {
  public:
    using RecordingScreen::RecordingScreen;
    void linkHub(const std::weak_ptr<ScreenBase>&) override { note("linkHub"); }
    void fetchInfo(const std::string& nick) override { note("fetchInfo(" + nick + ")"); }
};

// The client with the real hub over recording neighbours, the compact chat
// and the chat panel recording what the hub asks of them, a world
// connection whose session id has come and a player Ann at level 3.
class Hub : public ScreenFixture {
  protected:
    void SetUp() override {
        addAllScreens(factory);
        addRecording("VHLogin");
        for (const char* n : kHubPopUps) {
            if (real(n)) continue;
            if (unbuilt(n)) {
                factory.remove(n);
                continue;
            }
            if (std::string_view(n) == "VHPJView") {
                factory.addClassic(n, [log = log](Vorhast& v) {
                    return std::make_shared<RecordingSheet>(&v, ScreenLayer::Classic, log);
                });
            } else {
                factory.addClassic(n, [log = log](Vorhast& v) {
                    return std::make_shared<RecordingPopUp>(&v, ScreenLayer::Classic, log);
                });
            }
        }
        for (const char* n : kHubFullScreens) {
            if (unbuilt(n)) {
                factory.remove(n);
            } else {
                addRecordingEx(n);
            }
        }
        factory.addClassic("VHChat", [log = log](Vorhast& v) {
            return std::make_shared<RecordingChatPanel>(&v, log);
        });
        factory.addClassic("VHSimpleChat", [log = log](Vorhast& v) {
            return std::make_shared<RecordingSimpleChat>(&v, log);
        });
        startAt(screenW, screenH);
        // What earlier screens of this client left for the hub to clear.
        DuelScreen::comesFromMatch = true;
        VHDuels::tournamentIdFilter = "old";
        ManualSeam::startSlide = std::string("man_power");
        MarketSeam::onlyForMe = true;
        MarketSeam::minLevelFilter = std::string("3");
        AlbumSeam::lastPendingGoldCheck = int64_t{0};
        ProductionSeam::showNoClan = true;
        ProductionSeam::consFilter = std::string("CNS-1");
    }
    // A fresh client on a device screen of that size, on the login screen
    // with the world connection open and the compact chat made.
    void startAt(float w, float h, BuildSettings flags = {}) {
        startClient(w, h, flags);
        reachFirstContext();
        app->globalPlayer = "Ann";
        app->player().apply([&](PlayerRecord& r) { r.globalPlayerLevel = 3; });
        connectWorld("W");
        app->transitionTo(std::nullopt, "VHLogin");
        app->initializeSimpleChat();
        requests();
        log->clear();
        audio->clearEffects();
    }
    // Names the factory is to know nothing of in a test.
    virtual bool unbuilt(std::string_view) const { return false; }
    // Names whose real screen a test keeps instead of a recording one.
    virtual bool real(std::string_view) const { return false; }

    // A new hub, entered as a full screen leaves for it; no time passes.
    std::shared_ptr<VHRooms> enter() {
        const char* from = app->getPreviousVHScreen("VHRooms") ? "VHRooms" : "VHLogin";
        hub = std::dynamic_pointer_cast<VHRooms>(app->transitionTo(from, "VHRooms"));
        // The welcome lines unfold the compact chat over the top bar.
        app->compressChat();
        return hub;
    }
    // The requests written since the last look, as "rule params".
    std::vector<std::string> sent() { return sentRequests(); }
    // Only the rules of what was sent.
    std::vector<std::string> sentRules() {
        auto lines = sent();
        for (auto& l : lines) l = l.substr(0, l.find(' '));
        return lines;
    }
    void answer(const std::string& rule, const std::string& params) {
        deliver("rc," + rule + ",0,0,\"" + params + "\"");
    }
    // The own player information, as the server answers the hub.
    void playerInfo(const std::string& extra = "") {
        answer("player.getplayerinfo",
               "rc=true&nick=Ann&level=" + std::to_string(app->globalPlayerLevel) + "&gold=70&" +
                   extra);
    }
    bool shown(std::string_view name) const {
        if (!hub) return false;
        auto o = hub->childByName(name);
        return o && o->visible();
    }
    int dimmers() const {
        int n = 0;
        for (const auto& c : hub->children()) n += c->name() == "backDisable";
        return n;
    }
    bool opened(const std::string& name) const {
        return std::find(log->begin(), log->end(), name + ".startLoad") != log->end() ||
               std::any_of(log->begin(), log->end(), [&](const std::string& l) {
                   return l.rfind(name + ".startLoad(", 0) == 0;
               });
    }
    std::shared_ptr<VHTutorialMsg> overlay() const {
        return std::dynamic_pointer_cast<VHTutorialMsg>(app->getPreviousVHScreen("VHTutorialMsg"));
    }
    std::string labelText(std::string_view name) const {
        auto l = hub ? std::dynamic_pointer_cast<KitLabel>(hub->childByName(name)) : nullptr;
        return l ? l->text() : "<none>";
    }

    float screenW = 1024;
    float screenH = 768;
    std::shared_ptr<VHRooms> hub;
};

// A list's column headers, left to right: each text fits its own box (the
// face is drawn a little wider than it measures), and no box reaches into
// the next.
inline void expectHeadersFit(const Container& list, const std::vector<const char*>& names,
                             float ratio) {
    for (size_t i = 0; i < names.size(); ++i) {
        auto header = std::dynamic_pointer_cast<KitLabel>(list.childByName(names[i]));
        ASSERT_TRUE(header) << names[i];
        EXPECT_LE(header->textWidth() * 1.1f, header->width() / ratio) << header->text();
        if (i == 0) continue;
        const Rect left = list.childByName(names[i - 1])->bounds();
        EXPECT_LE(left.x + left.width, header->bounds().x) << names[i - 1] << " meets " << names[i];
    }
}

// The client the hub's lists are tested on: at the desktop size, a world
// connection, and a player Ann at level 5 in ROOM-A over the login screen.
class HubList : public ScreenFixture {
  protected:
    // Starts the client once the fixture's screens are registered; what it
    // sent on the way is taken.
    void startAsAnn() {
        startClient(1024, 768, buildFlags());
        reachFirstContext();
        app->globalPlayer = "Ann";
        app->player().apply([&](PlayerRecord& r) {
            r.globalPlayerLevel = 5;
            r.globalLastRoom = "ROOM-A";
        });
        connectWorld("W");
        app->transitionTo(std::nullopt, "VHLogin");
        requests();
        log->clear();
    }
    void answer(const std::string& rule, const std::string& params) {
        deliver("rc," + rule + ",0,0,\"" + params + "\"");
    }
    // The build the client runs as: this one unless a fixture says.
    virtual BuildSettings buildFlags() const { return {}; }
};

}  // namespace vh::test
