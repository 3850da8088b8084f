#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "../hub/HubFixture.h"
#include "core/NeighbourOpeners.h"
#include "core/Vorhast.h"
#include "locale/VHLocale.h"
#include "screens/ScreenTable.h"
#include "screens/common/Openers.h"
#include "screens/common/SubWindowHost.h"
#include "screens/progress/VHPrizesEx.h"
#include "screens/progress/VHTops.h"
#include "support/PlaceholderMedia.h"
#include "support/ScreenFixture.h"
#include "unit/cardtypes/FakeCardServices.h"

namespace vh::test {

// The opener of the rankings and the prizes: it records the closing calls
// it gets back.
class RecordingHub : public RecordingScreen, public SubWindowHost {
  public:
    using RecordingScreen::RecordingScreen;
    void subWindowClosed() override { note("subWindowClosed"); }
};

// A character sheet that records whose information it was asked for and
// closes as the real one does, telling the screen it is linked to.
class ClosingSheet : public RecordingScreen, public CharacterSheet {
  public:
    using RecordingScreen::RecordingScreen;
    void linkHub(const std::weak_ptr<ScreenBase>& opener) override {
        link = opener;
        note("linkHub");
    }
    void fetchInfo(const std::string& nick) override { note("fetchInfo(" + nick + ")"); }
    void unLoad() override {
        if (!isUnloaded) {
            if (auto* host = dynamic_cast<SubWindowHost*>(link.lock().get())) {
                host->subWindowClosed();
            }
        }
        RecordingScreen::unLoad();
    }
    std::weak_ptr<ScreenBase> link;
};

// The real rankings and prizes over a recording hub and sheet, with card
// views of one card of each kind, emblems from a headless host and a world
// connection as Ann.
class Rankings : public ScreenFixture {
  protected:
    static constexpr const char* kEmblems = "http://emblems.test/logos/";

    void SetUp() override {
        VHLocale::currentLanguage = "en";
        addAllScreens(factory);
        addRecording("VHLogin");
        factory.addClassic("VHRooms", [log = log](Vorhast& v) {
            return std::make_shared<RecordingHub>(&v, ScreenLayer::Classic, log);
        });
        factory.addClassic("VHPJView", [log = log](Vorhast& v) {
            return std::make_shared<ClosingSheet>(&v, ScreenLayer::Classic, log);
        });
        cards->add("CRE", {{"TYPE", "3"}, {"IMGNAME", "card-cre.jpg"}, {"NAME.en", "Ember Wolf"}});
        cards->add("POW", {{"TYPE", "2"}, {"IMGNAME", "card-pow.jpg"}, {"NAME.en", "Spark"}});
        cards->add("OBJ", {{"TYPE", "4"}, {"IMGNAME", "card-obj.jpg"}, {"NAME.en", "Lantern"}});
        cards->add("ODD", {{"TYPE", "7"}, {"IMGNAME", "card-odd.jpg"}, {"NAME.en", "Odd"}});
        cardViews = cards;
        content = placeholderMedia(loop, clock, http);
        media = content.layer;
        start();
    }
    void TearDown() override {
        hub.reset();
        ScreenFixture::TearDown();
        VHLocale::currentLanguage = "en";
    }
    void start() {
        startClient(1024, 768);
        content.host->attach(app, *content.layer);
        reachFirstContext();
        app->globalPlayer = "Ann";
        app->player().apply([&](vh::PlayerRecord& r) { r.globalKingdomId = std::string("K7"); });
        app->baseURLKingdomLogos = kEmblems;
        connectWorld("W");
        app->transitionTo(std::nullopt, "VHLogin");
        hub = std::dynamic_pointer_cast<RecordingHub>(app->transitionTo(std::nullopt, "VHRooms"));
        requests();
        log->clear();
        audio->clearEffects();
    }

    // The ranking of that name as the hub opens it, linked to the hub.
    std::shared_ptr<RankingPopUp> open(std::string_view name) {
        ranking = app->transitionTo<RankingPopUp>(std::nullopt, name);
        if (ranking) ranking->linkHub(hub);
        return ranking;
    }
    std::string rule(const char* kind) const {
        const auto& twin = ranking->twin();
        return std::string(std::string_view(kind) == "values" ? twin.valuesRule : twin.ownRule);
    }
    // Opens the ranking and answers its season; what it sent is taken.
    std::shared_ptr<RankingPopUp> openAt(std::string_view name, int season) {
        if (!open(name)) return nullptr;
        answer("top.rgetcurrentseason", "rc=true&season=" + std::to_string(season) + "&");
        runFrames(1);
        sent();
        return ranking;
    }
    // What the client sent since the last look, as "rule params".
    std::vector<std::string> sent() {
        collect();
        return std::exchange(unread_, {});
    }
    // One answer, to the oldest request of its rule still waiting.
    void answer(const std::string& r, const std::string& params) {
        collect();
        if (outstanding_[r] > 0) --outstanding_[r];
        deliver("rc," + r + ",0,0,\"" + params + "\"");
    }
    // The answer to the newest request of the own row: the requests before
    // it, answered first as the server answers in order, get a row of no
    // kind.
    void ownRow(const std::string& params) {
        collect();
        const std::string r = rule("own");
        while (outstanding_[r] > 1) answer(r, "rc=false&");
        answer(r, params);
        runFrames(1);
    }
    // The answer to the newest table request, the older ones answered
    // first with tables of their own; `oldest` answers the oldest only.
    void table(const std::vector<std::string>& rows, bool oldest = false) {
        collect();
        const std::string values = rule("values");
        if (!oldest) {
            while (outstanding_[values] > 1) table({"1,Stale,1,x,NONE"}, true);
        }
        if (outstanding_[values] > 0) --outstanding_[values];
        deliver(collection(values, rows));
        runFrames(1);
    }
    // n rows P1, P2 ... without kingdoms.
    static std::vector<std::string> rows(int n, const std::string& kingdom = "NONE") {
        std::vector<std::string> out;
        for (int i = 1; i <= n; ++i) {
            std::string row = std::to_string(i);
            row += ",P";
            row += std::to_string(i);
            row += ",";
            row += std::to_string(100 - i);
            row += ",x,";
            row += kingdom;
            out.push_back(row);
        }
        return out;
    }
    std::string label(const std::string& name) const {
        auto l = std::dynamic_pointer_cast<KitLabel>(ranking->childByName(name));
        return l ? l->text() : "<none>";
    }
    bool shownNamed(const std::string& name) const {
        auto o = ranking->childByName(name);
        return o && o->visible();
    }
    // The nicks of the filled rows, in order.
    std::string shownNicks() const {
        std::string out;
        for (size_t i = 1; i <= 10; ++i) {
            const std::string n = label("playername." + std::to_string(i));
            if (n.empty()) continue;
            if (!out.empty()) out += " ";
            out += n;
        }
        return out;
    }
    size_t logos() const {
        size_t n = 0;
        for (const auto& c : ranking->children()) n += c->name().starts_with("clanlogo.");
        return n;
    }
    size_t emblemDownloads() const {
        size_t n = 0;
        for (const auto& r : http->requests()) n += r.starts_with(kEmblems);
        return n;
    }
    void serveEmblem(const std::string& id) {
        servePicture(*http, std::string(kEmblems) + id, 16, 16);
    }

    void collect() {
        for (auto& line : sentRequests()) {
            ++outstanding_[line.substr(0, line.find(' '))];
            unread_.push_back(std::move(line));
        }
    }

    std::shared_ptr<FakeCardServices> cards = std::make_shared<FakeCardServices>();
    std::map<std::string, int> outstanding_;
    std::vector<std::string> unread_;
    PlaceholderMedia content;
    std::shared_ptr<RecordingHub> hub;
    std::shared_ptr<RankingPopUp> ranking;
};

// The same over both twins.
class BothRankings : public Rankings, public ::testing::WithParamInterface<const char*> {};

}  // namespace vh::test
