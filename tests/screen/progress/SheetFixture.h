#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/DuelScreen.h"
#include "core/NeighbourOpeners.h"
#include "locale/VHLocale.h"
#include "platform/system/HeadlessSystem.h"
#include "screens/ScreenTable.h"
#include "screens/common/SubWindowHost.h"
#include "screens/progress/VHPJView.h"
#include "support/RecordingChats.h"
#include "support/ScreenFixture.h"

namespace vh::test {

// An opener of the sheet that records how it is called back: as a host of
// pop-ups (the hub, the bracket) or as a sheet's opener (the others).
class HostOpener : public RecordingScreen, public SubWindowHost {
  public:
    using RecordingScreen::RecordingScreen;
    void subWindowClosed() override { note("subWindowClosed"); }
};
class SheetOwner : public RecordingScreen, public SheetOpener {
  public:
    using RecordingScreen::RecordingScreen;
    void playerInfoClosed() override { note("playerInfoClosed"); }
};
// The duel under a sheet: it records the packages it queues and its call.
class SheetDuel : public DuelScreen {
  public:
    SheetDuel(Vorhast* app, std::shared_ptr<CallLog> log) : DuelScreen(app), log_(std::move(log)) {}
    void playerInfoClosed() override { log_->push_back("VHDuelEx.playerInfoClosed"); }
    void dataReceived(const APIPackage& p) override {
        log_->push_back("VHDuelEx.dataReceived(" + p.rule().value_or("") + ")");
    }

  private:
    std::shared_ptr<CallLog> log_;
};
// The chat panel as an opener of the sheet.
class SheetChat : public RecordingChatPanel, public SheetOpener {
  public:
    SheetChat(Vorhast* app, std::shared_ptr<CallLog> log)
        : RecordingChatPanel(app, log), log_(std::move(log)) {}
    void playerInfoClosed() override { log_->push_back("VHChat.playerInfoClosed"); }

  private:
    std::shared_ptr<CallLog> log_;
};

// The client with the real character sheet over recording openers, a world
// connection and the player Ann of kingdom K7 at level 3.
class Sheet : public ScreenFixture {
  protected:
    void SetUp() override {
        VHLocale::currentLanguage = "en";
        addAllScreens(factory);
        addRecording("VHLogin");
        for (const char* n : {"VHRooms", "VHMachViewEx"}) {
            const bool gpu = std::string_view(n) == "VHMachViewEx";
            const auto make = [log = log, gpu](Vorhast& v) {
                return std::make_shared<HostOpener>(
                    &v, gpu ? ScreenLayer::Gpu : ScreenLayer::Classic, log);
            };
            gpu ? factory.addGpu(n, make) : factory.addClassic(n, make);
        }
        for (const char* n : {"VHTops", "VHKingdom", "VHFriends"}) {
            factory.addClassic(n, [log = log](Vorhast& v) {
                return std::make_shared<SheetOwner>(&v, ScreenLayer::Classic, log);
            });
        }
        factory.addGpu("VHDuelEx",
                       [log = log](Vorhast& v) { return std::make_shared<SheetDuel>(&v, log); });
        factory.addClassic(
            "VHChat", [log = log](Vorhast& v) { return std::make_shared<SheetChat>(&v, log); });
        system = browser;
        startClient(1024, 768);
        reachFirstContext();
        app->globalPlayer = "Ann";
        app->player().apply([](PlayerRecord& r) {
            r.globalPlayerLevel = 3;
            r.globalKingdomId = "K7";
        });
        connectWorld("W");
        app->transitionTo(std::nullopt, "VHLogin");
        requests();
    }
    void TearDown() override {
        sheet.reset();
        ScreenFixture::TearDown();
        VHLocale::currentLanguage = "en";
    }

    // An opener of that name, the listener as it would be when it opens a
    // sheet.
    std::shared_ptr<ScreenBase> opener(const std::string& name) {
        const bool gpu = name == "VHMachViewEx" || name == "VHDuelEx";
        auto s =
            gpu ? app->transitionToEx(std::nullopt, name) : app->transitionTo(std::nullopt, name);
        runFrames(2);
        if (gpu) {
            app->setActualListenerEx(s);
        } else if (name != "VHChat") {
            app->setActualListener(s);
        }
        return s;
    }
    // The sheet of `nick` opened by `by`.
    std::shared_ptr<VHPJView> open(ScreenBase& by, const std::string& nick) {
        sheet = std::dynamic_pointer_cast<VHPJView>(openCharacterSheet(*app, by, nick));
        log->clear();
        return sheet;
    }
    std::shared_ptr<VHPJView> openFromHub(const std::string& nick) {
        hub = opener("VHRooms");
        return open(*hub, nick);
    }
    void answer(const std::string& rule, const std::string& params) {
        deliver("rc," + rule + ",0,0,\"" + params + "\"");
    }
    void event(const std::string& rule, const std::string& params) {
        deliver("exec," + rule + ",0,0,\"" + params + "\"");
    }
    // A collection reply of rows of columns joined by commas.
    void collection(const std::string& rule, const std::vector<std::string>& rows) {
        std::string text = "col," + rule + ",a,b,c,0," + std::to_string(rows.size()) + "@@@";
        for (const auto& r : rows) {
            text += "1,2,3,4,5,6";
            size_t at = 0;
            while (true) {
                const size_t comma = r.find('|', at);
                text += ",\"";
                text += r.substr(at, comma - at);
                text += "\"";
                if (comma == std::string::npos) break;
                at = comma + 1;
            }
            text += "@@@";
        }
        deliver(text);
    }
    // The profile and the statistics of the shown nick, as the server
    // answers them.
    void profile(const std::string& extra = "") {
        answer("player.getplayerinfo", "rc=true&nick=" + sheet->activePlayer +
                                           "&level=7&rprofession=PRF-WARLORD&age=12&" + extra);
    }
    void stats(const std::string& counts = "wins=3&losses=1&surrenders=1&") {
        answer("player.getplayerstats", "rc=true&nick=" + sheet->activePlayer + "&" + counts +
                                            "xp=150&xp_beginlevel=100&xp_finallevel=200&"
                                            "xp_next4level=50&");
    }
    // The own sheet with its statistics.
    void ownSheetShown() {
        openFromHub("Ann");
        profile("clan_id=K7&clan=Oakhold&clan_role=8&");
        stats();
        sentRequests();
    }
    bool shown(std::string_view name) const {
        auto o = sheet ? sheet->childByName(name) : nullptr;
        return o && o->visible();
    }
    std::string text(std::string_view name) const {
        auto l = sheet ? std::dynamic_pointer_cast<KitLabel>(sheet->childByName(name)) : nullptr;
        return l ? l->text() : "<none>";
    }
    // A fill's length in design units.
    float fill(std::string_view name) const {
        auto o = sheet ? sheet->childByName(name) : nullptr;
        return o ? o->width() / app->rescaleRatio : -1;
    }
    std::vector<std::string> rulesSent() {
        auto lines = sentRequests();
        for (auto& l : lines) l = l.substr(0, l.find(' '));
        return lines;
    }
    size_t count(const std::vector<std::string>& lines, std::string_view what) const {
        return static_cast<size_t>(std::count(lines.begin(), lines.end(), what));
    }

    std::shared_ptr<HeadlessSystem> browser = std::make_shared<HeadlessSystem>();
    std::shared_ptr<ScreenBase> hub;
    std::shared_ptr<VHPJView> sheet;
};

}  // namespace vh::test
