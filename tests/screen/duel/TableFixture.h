#pragma once

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/NeighbourOpeners.h"
#include "screen/duel/DuelFixture.h"
#include "screens/hub/VHMachViewEx.h"
#include "screens/hub/VHRooms.h"

namespace vh::test {

// The real duel table whose steps that later work builds (the running
// duel's start, the layouts, the tutorial) write their name to a log.
class TableDuel : public VHDuelEx {
  public:
    using VHDuelEx::VHDuelEx;
    std::vector<std::string> calls;
    // The board is laid out by the duel itself, still logged.
    bool realLayout = false;

    void processDuelRunning(const APIPackage&) override { calls.push_back("processDuelRunning"); }
    void reorderPlayingCards(const std::string& n, const CardView& f, bool a, bool b,
                             bool c) override {
        calls.push_back("reorderPlayingCards " + n);
        if (realLayout) VHDuelEx::reorderPlayingCards(n, f, a, b, c);
    }
    void reorderHandCards(const std::string& n, const CardView&) override {
        calls.push_back("reorderHandCards " + n);
    }
    void launchTutorialStep(const std::string& code) override {
        calls.push_back("launchTutorialStep " + code);
        VHDuelEx::launchTutorialStep(code);
    }
    size_t count(const std::string& call) const {
        return static_cast<size_t>(std::count(calls.begin(), calls.end(), call));
    }
};

// The result screen as the duel reaches it: it records its start and what
// it was asked.
class ResultsProbe : public RecordingScreen, public DuelResults {
  public:
    using RecordingScreen::RecordingScreen;
    void fetchResults(const std::weak_ptr<DuelScreen>& duel, const std::string& id) override {
        parentDuel = duel;
        duelId = id;
    }
    std::weak_ptr<DuelScreen> parentDuel;
    std::string duelId;
};

// A client in the world as "Hero" (level 10) with the table's real duel
// screen; the screens a duel leaves for, the result screen and the
// character sheet record what they hear.
class TableScreens : public DuelScreens {
  protected:
    void SetUp() override {}
    // Whether a conquest map is registered for a siege to go back to.
    bool conquestMapBuilt = true;
    void start(float w = 1024, float h = 768) {
        ConquestMapSeam::focusOnLastConstruction = false;
        VHMachViewEx::openOnMatch = std::nullopt;
        addAllScreens(factory);
        factory.addGpu("VHDuelEx", makeDuel);
        for (const char* n : {"VHRooms", "VHPJView"}) addRecording(n);
        factory.addClassic("VHDuelResult", [log = log](Vorhast& v) {
            return std::make_shared<ResultsProbe>(&v, ScreenLayer::Classic, log);
        });
        for (const char* n : {"VHCampaignEx", "VHMachViewEx"}) addRecordingEx(n);
        if (conquestMapBuilt) {
            addRecordingEx("VHConquestMapEx");
        } else {
            factory.remove("VHConquestMapEx");
        }
        startClient(w, h);
        reachFirstContext();
        // The table is tapped as a player taps it, with no window over it.
        app->unloadScreen("VHLogin");
        connectWorld();
        audio->setAcceptAnyEffect(true);
        app->globalPlayer = "Hero";
        app->player().apply([&](PlayerRecord& r) { r.globalPlayerLevel = 10; });
        cardServices->player = "Hero";
        requests();
    }
    std::shared_ptr<TableDuel> openTable(const std::string& id = "D1") {
        auto s = app->transitionToEx(std::nullopt, "VHDuelEx", true, [id](ScreenBase& screen) {
            if (auto d = dynamic_cast<VHDuelEx*>(&screen)) d->duelId = id;
        });
        auto d = std::dynamic_pointer_cast<TableDuel>(s);
        pump();
        return d;
    }
    // The package as if it had come off the queue now.
    void apply(const std::string& message) { duel->processRule(APIPackage(message)); }
    // A players-list row: nick, ready flag, team, level, profession, board,
    // card back in their columns.
    static std::vector<std::string> row(const std::string& nick, const std::string& ready = "0",
                                        const std::string& team = "T",
                                        const std::string& board = "DEFAULT",
                                        const std::string& back = "DEFAULT") {
        return {"0", nick, ready, team, "", "", "", "12", "PRF-WIZARD", board, back};
    }
    void players(const std::vector<std::vector<std::string>>& rows) {
        apply(collection("duel.getduelplayers", rows));
    }
    bool played(const std::string& sound) const {
        const auto& e = audio->effects();
        return std::find(e.begin(), e.end(), sound) != e.end() ||
               std::find(e.begin(), e.end(), "?" + sound) != e.end();
    }
    bool shown(const std::shared_ptr<DisplayObject>& c) const { return c && c->visible(); }
    bool shown(const std::string& name) const {
        auto c = duel->childByName(name);
        return c && c->visible();
    }
    static std::string textOf(const std::shared_ptr<DisplayObject>& c) {
        auto f = std::dynamic_pointer_cast<BitmapTextField>(c);
        return f ? f->text() : "";
    }
    std::string nls(const std::string& key) const { return app->getNlsString(key); }
    // The recorded screens that started, in order.
    std::vector<std::string> started() const {
        std::vector<std::string> names;
        for (const auto& line : *log) {
            if (line.ends_with(".startLoad") || line.ends_with(".startLoad()"))
                names.push_back(line.substr(0, line.find('.')));
        }
        return names;
    }
    // The request lines written since the last call, without the session.
    std::vector<std::string> sent() {
        std::vector<std::string> out;
        for (const auto& line : requests()) {
            const auto a = line.find(',');
            const auto b = line.find(',', a + 1);
            const auto q = line.find('"');
            std::string params = q == std::string::npos ? "" : line.substr(q + 1);
            if (!params.empty() && params.back() == '"') params.pop_back();
            out.push_back(line.substr(a + 1, b - a - 1) + " " + params);
        }
        return out;
    }

    std::shared_ptr<TableDuel> duel;
    // The duel screen the factory makes: a fixture of later work may make
    // one that does more of the real steps.
    std::function<std::shared_ptr<ScreenBase>(Vorhast&)> makeDuel = [](Vorhast& v) {
        return std::make_shared<TableDuel>(&v);
    };
};

// One table "D1" opened at 1024 x 768, past its first request.
class Table : public TableScreens {
  protected:
    void SetUp() override {
        start();
        duel = openTable();
        ASSERT_TRUE(duel);
        requests();
    }
};

}  // namespace vh::test
