#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../hub/HubFixture.h"
#include "screens/ScreenTable.h"
#include "screens/common/SubWindowHost.h"
#include "screens/kingdoms/VHKingdom.h"
#include "screens/kingdoms/VHKingdoms.h"
#include "support/ScreenFixture.h"

namespace vh::test {

// The hub as the kingdom screens reach it: it records the closing calls and
// the asks for the player's record it gets through its link.
class RecordingKingdomHub : public RecordingScreen, public SubWindowHost, public PlayerInfoHost {
  public:
    using RecordingScreen::RecordingScreen;
    void subWindowClosed() override { note("subWindowClosed"); }
    void fetchPlayerInfo() override { note("fetchPlayerInfo"); }
};

// The client with the real kingdom screens over a recording hub, character
// sheet, invitation, donation and kingdom form, a world connection and a
// player Ann; Ann is in kingdom K1 unless a test says otherwise.
class Kingdoms : public HubList {
  protected:
    void SetUp() override {
        addAllScreens(factory);
        addRecording("VHLogin");
        factory.addClassic("VHRooms", [log = log](Vorhast& v) {
            return std::make_shared<RecordingKingdomHub>(&v, ScreenLayer::Classic, log);
        });
        factory.addClassic("VHPJView", [log = log](Vorhast& v) {
            return std::make_shared<RecordingSheet>(&v, ScreenLayer::Classic, log);
        });
        for (const char* name : {"VHInviteToKingdom", "VHKingdomDonate", "VHNewEditKingdom"}) {
            if (realPopUps()) break;
            if (!builtPopUps()) {
                factory.remove(name);
                continue;
            }
            factory.addClassic(name, [log = log](Vorhast& v) {
                return std::make_shared<RecordingPopUp>(&v, ScreenLayer::Classic, log);
            });
        }
        moreScreens();
        startAsAnn();
        hub = std::dynamic_pointer_cast<RecordingKingdomHub>(
            app->transitionTo(std::nullopt, "VHRooms"));
        requests();
        log->clear();
    }
    // Whether the client builds the invitation, donation and form, and
    // whether they are the real ones rather than recording ones.
    virtual bool builtPopUps() const { return true; }
    virtual bool realPopUps() const { return false; }
    // Screens a fixture registers before the client starts.
    virtual void moreScreens() {}
    void TearDown() override {
        kingdom.reset();
        list.reset();
        hub.reset();
        HubList::TearDown();
    }
    void joinKingdom(int role) {
        app->player().apply([&](vh::PlayerRecord& r) { r.globalKingdomId = "K1"; });
        app->player().apply([&](vh::PlayerRecord& r) { r.globalKingdomName = "North"; });
        app->player().apply([&](vh::PlayerRecord& r) { r.globalKingdomRole = role; });
    }
    // The own kingdom as the hub opens it, linked to the recording hub.
    std::shared_ptr<VHKingdom> openKingdom(int role = 32) {
        joinKingdom(role);
        kingdom =
            std::dynamic_pointer_cast<VHKingdom>(app->transitionTo(std::nullopt, "VHKingdom"));
        if (kingdom) kingdom->linkHub(hub);
        return kingdom;
    }
    std::shared_ptr<VHKingdoms> openList() {
        list = std::dynamic_pointer_cast<VHKingdoms>(app->transitionTo(std::nullopt, "VHKingdoms"));
        if (list) list->linkHub(hub);
        return list;
    }
    std::vector<std::string> sent() { return ruleAndParams(requests()); }
    void rows(const std::string& rule, const std::vector<std::string>& rs) {
        deliver(collection(rule, rs));
    }
    // A member row: nick, role, level, -, -, profession, -, minutes.
    static std::string member(const std::string& nick, const std::string& role = "8",
                              const std::string& minutes = "0", const std::string& level = "7") {
        return nick + "," + role + "," + level + ",x,x,PRF-WARLORD,x," + minutes;
    }
    // n nobles M0, M1 ...
    static std::vector<std::string> members(int n, const std::string& prefix = "M") {
        std::vector<std::string> out;
        for (int i = 0; i < n; ++i) out.push_back(member(prefix + std::to_string(i)));
        return out;
    }
    // A kingdom row: id, name, members, -, emperor.
    static std::string kingdomRow(const std::string& id, const std::string& name = "Realm",
                                  const std::string& emperor = "Rex") {
        return id + "," + name + ",4,x," + emperor;
    }
    static std::vector<std::string> kingdomRows(int n) {
        std::vector<std::string> out;
        for (int i = 0; i < n; ++i) out.push_back(kingdomRow("K" + std::to_string(i + 10)));
        return out;
    }
    template <class Slots>
    static std::string shownIds(const Slots& slots) {
        std::string out;
        for (const auto& slot : slots) {
            if (slot->visible()) out += (out.empty() ? "" : " ") + slot->duelId;
        }
        return out;
    }
    bool shownIn(const Container& screen, std::string_view name) const {
        auto o = screen.childByName(name);
        return o && o->visible();
    }
    static std::string text(const Container& screen, std::string_view name) {
        auto l = std::dynamic_pointer_cast<KitLabel>(screen.childByName(name));
        return l ? l->text() : "<none>";
    }
    void pressSlot(const std::shared_ptr<VHPlayerKingdomSlot>& slot) {
        press(slot->childByName("btnSelect"));
    }

    std::shared_ptr<RecordingKingdomHub> hub;
    std::shared_ptr<VHKingdom> kingdom;
    std::shared_ptr<VHKingdoms> list;
};

}  // namespace vh::test
