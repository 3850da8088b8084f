#include "support/DuelReplay.h"

#include <algorithm>
#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

#include "core/Vorhast.h"
#include "platform/net/SocketTcp.h"
#include "screens/ScreenTable.h"
#include "standin/StandinServer.h"
#include "unit/cardtypes/FakeCardServices.h"

namespace vh::test {

// The clock is held by reference and must outlive the server. The card source is read only when
// the scenario has duels; otherwise director_ stays null and the scripted blocks alone answer.
ScenarioServer::ScenarioServer(standin::Scenario scenario, std::shared_ptr<HeadlessTcpFactory> tcp,
                               const Clock& clock)
    : scenario_(std::move(scenario)), tcp_(std::move(tcp)), clock_(clock) {
    if (scenario_.duels.empty()) return;
    std::ifstream in(VH_CARD_SOURCE, std::ios::binary);
    std::stringstream source;
    source << in.rdbuf();
    director_ = std::make_unique<standin::DuelDirector>(scenario_.duels,
                                                        standin::readCardBook(source.str()));
}

// Walks the actions with a running time, so a Delay shifts everything after it. A Split applies to
// the next Send only: Delay 100, Split 4 and a Send of 10 bytes queue pieces of 4, 4 and 2 bytes
// at 100 ms, then one and two gaps later.
void ScenarioServer::schedule(const std::vector<standin::Action>& actions) {
    int64_t at = clock_.nowMs();
    int64_t split = 0;
    for (const auto& a : actions) {
        switch (a.kind) {
            case standin::Action::Kind::Delay:
                at += a.amount;
                break;
            case standin::Action::Kind::Split:
                split = a.amount;
                break;
            case standin::Action::Kind::Close:
                due_.push_back({at, "", true});
                break;
            case standin::Action::Kind::Send:
                if (split <= 0) {
                    due_.push_back({at, a.bytes});
                    break;
                }
                for (size_t i = 0; i < a.bytes.size(); i += static_cast<size_t>(split)) {
                    due_.push_back({at, a.bytes.substr(i, static_cast<size_t>(split))});
                    // Advances after the last piece too, so whatever follows a split Send comes at
                    // least one gap behind it.
                    at += standin::StandinServer::kSplitGapMs;
                }
                split = 0;
                break;
        }
    }
}

void ScenarioServer::serve() {
    // A new connection is noticed by its pointer differing from the one held. The unfinished line
    // of the old one is dropped, or it would be glued to the first request of the new one.
    if (auto last = tcp_->last(); last && last != connection_) {
        connection_ = last;
        ++connections_;
        partial_.clear();
        bool silent = false;
        std::vector<standin::Action> greeting;
        for (const auto& step : scenario_.onConnect) {
            // Connection 0 in a step matches any connection; other values count from 1.
            if (step.connection != 0 && step.connection != connections_) continue;
            silent = silent || step.silent;
            greeting.insert(greeting.end(), step.actions.begin(), step.actions.end());
        }
        // One silent step holds back the session line, but the greeting's actions are still
        // scheduled.
        if (!silent) due_.push_back({clock_.nowMs(), scenario_.sessionFor(connections_) + "@#@"});
        schedule(greeting);
    }
    if (!connection_) return;
    // Text after the last newline stays in partial_ until a later turn completes it.
    partial_ += connection_->takeSent();
    for (size_t lf; (lf = partial_.find('\n')) != std::string::npos;) {
        const std::string line = partial_.substr(0, lf);
        // The line is removed before it is checked, so skipping a malformed one cannot loop
        // forever.
        partial_.erase(0, lf + 1);
        // exec,<rule>,<session id>,NONE,"<params>"
        const size_t a = line.find(',');
        const size_t b = line.find(',', a + 1);
        const size_t quote = line.find('"');
        if (a == std::string::npos || b == std::string::npos) continue;
        // For exec,duel.kick,S1,NONE,"D1" the commas are at 4 and 14, which gives the 9 characters
        // duel.kick; the parameters are D1, with only the closing quote dropped.
        const std::string rule = line.substr(a + 1, b - a - 1);
        std::string params = quote == std::string::npos ? "" : line.substr(quote + 1);
        if (!params.empty() && params.back() == '"') params.pop_back();
        requestRules_.push_back(rule);
        requests_.emplace_back(rule, params);
        // Scripted blocks go first; the director is asked only when none matches.
        if (const auto* block = scenario_.ruleFor(rule, params, uses_, character)) {
            schedule(block->actions);
        } else if (director_) {
            if (auto actions = director_->answer(rule, params, character)) schedule(*actions);
        }
    }
    const int64_t now = clock_.nowMs();
    // The sort must be stable: entries due at the same millisecond keep their queued order, which
    // keeps the session line ahead of an undelayed greeting.
    std::stable_sort(due_.begin(), due_.end(),
                     [](const Due& x, const Due& y) { return x.atMs < y.atMs; });
    while (!due_.empty() && due_.front().atMs <= now) {
        Due next = std::move(due_.front());
        due_.erase(due_.begin());
        if (next.close) {
            connection_->peerClose();
        } else {
            connection_->pushData(std::move(next.bytes));
        }
    }
}

void SeatedDuel::processDuelPlayers(const APIPackage& p) {
    VHDuelEx::processDuelPlayers(p);
    int ready = 0;
    for (int i = 0; i < p.getRowCnt(); ++i) {
        const auto& row = *p.getRow(i);
        if (row.size() > 2 && row[2] == "1") ++ready;
    }
    // The owner starts once both seats are ready.
    if (isObserver || askedInWaitingRoom_ || ready < 2) return;
    // Set before the requests go out, so further seat packages cannot start the duel twice.
    askedInWaitingRoom_ = true;
    sendDuelRequest("duel.kick", idParam());
    btnStartClicked();
}

void SeatedDuel::processDuelRunning(const APIPackage& p) {
    // A draw into the hand starts the duel again; the player asks only once.
    if (!askedWhileRunning_) {
        askedWhileRunning_ = true;
        for (const char* rule : {"duel.advduel.getplayingavatars", "duel.advduel.invokerune",
                                 "duel.advduel.activatepower", "duel.advduel.vorhast.attack",
                                 "duel.advduel.discardcards", "duel.advduel.activateselector",
                                 "duel.advduel.endturn"}) {
            sendDuelRequest(rule, idParam());
        }
    }
    VHDuelEx::processDuelRunning(p);
}

// Does not call the base. The flag set here is what playToTheEnd and StallWatch read as the end of
// the duel.
void SeatedDuel::loadDuelResults() {
    ++resultsOpened;
    loadedResults = true;
}

std::optional<standin::Scenario> recordedDuel(std::string* error) {
    static constexpr const char* kSegments[] = {"duel-turns.txt"};
    auto recorded = standin::Scenario::load(VH_SCENARIO_DIR "/duel-recorded.txt", error);
    if (!recorded) return std::nullopt;
    std::vector<standin::Rule> rules;
    for (const char* file : kSegments) {
        auto segment = standin::Scenario::load(std::string(VH_SCENARIO_DIR) + "/" + file, error);
        if (!segment) return std::nullopt;
        rules.insert(rules.end(), segment->rules.begin(), segment->rules.end());
        recorded->onConnect.insert(recorded->onConnect.end(), segment->onConnect.begin(),
                                   segment->onConnect.end());
    }
    // The recorded duel's rules go behind those of the segments, while the connection steps above
    // were appended after its own.
    rules.insert(rules.end(), recorded->rules.begin(), recorded->rules.end());
    recorded->rules = std::move(rules);
    return recorded;
}

// The screens are registered before the client starts, with the replacements after addAllScreens,
// and the address is set before connecting. The closing turns let the greeting reach the client.
void DuelReplayRig::start(standin::Scenario played, const std::string& host, int port) {
    scenario = std::move(played);
    addAllScreens(factory);
    if (standInTaps) {
        factory.addGpu("VHDuelEx", [](Vorhast& v) { return std::make_shared<SeatedDuel>(&v); });
    }
    for (const auto& name : recordedScreens) addRecording(name);
    for (const auto& name : recordedScreensEx) addRecordingEx(name);
    // The duel builds its cards through the card views.
    if (!cardViews) cardViews = std::make_shared<FakeCardServices>();
    startClient(1024, 768);
    clientStarted();
    reachFirstContext();
    app->globalPlayer = "Hero";
    app->serverIPSecondary = host;
    app->serverPortSecondary = port;
    app->connectSecondary();
    for (int i = 0; i < 3; ++i) {
        serve();
        runFrames(1);
    }
}

bool DuelReplayRig::startReplay(const std::string& scenarioPath, std::string* error) {
    auto loaded = standin::Scenario::load(scenarioPath, error);
    return loaded && startReplay(std::move(*loaded));
}

bool DuelReplayRig::startReplay(standin::Scenario played) {
    // The server takes a copy because the scenario is moved on afterwards, and it must exist
    // before start(), which already calls serve().
    server = std::make_unique<ScenarioServer>(played, tcp, clock);
    start(std::move(played), "world.test", 7002);
    return true;
}

bool DuelReplayRig::startRecordedDuel(std::string* error) {
    auto recorded = recordedDuel(error);
    return recorded && startReplay(std::move(*recorded));
}

bool DuelReplayRig::startLoopback(const std::string& scenarioPath, std::string* error) {
    auto loaded = standin::Scenario::load(scenarioPath, error);
    return loaded && startLoopback(std::move(*loaded), error);
}

bool DuelReplayRig::startLoopback(standin::Scenario played, std::string* error) {
    standin = std::make_unique<standin::StandinServer>(played);
    if (!standin->start(0, error)) return false;
    sockets = std::make_shared<SocketTcpFactory>();
    start(std::move(played), "127.0.0.1", standin->port());
    return true;
}

void DuelReplayRig::serve() {
    if (server) server->serve();
    // The stand-in answers on its own thread, in real time.
    if (standin) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

void DuelReplayRig::TearDown() {
    // Stopped first, so its thread is not serving while the fixture is taken down.
    if (standin) standin->stop();
    ScreenFixture::TearDown();
}

// Null when standInTaps is off, because the screen is then a plain VHDuelEx.
std::shared_ptr<SeatedDuel> DuelReplayRig::openDuel(const std::string& id) {
    return std::dynamic_pointer_cast<SeatedDuel>(openTable(id));
}

std::shared_ptr<VHDuelEx> DuelReplayRig::openTable(const std::string& id) {
    auto s = app->transitionToEx(std::nullopt, "VHDuelEx", true, [id](ScreenBase& screen) {
        if (auto d = dynamic_cast<VHDuelEx*>(&screen)) d->duelId = id;
    });
    return std::dynamic_pointer_cast<VHDuelEx>(s);
}

// Runs whole frames, so it may end slightly past the requested time; zero or less runs none.
void DuelReplayRig::playFor(int64_t ms) {
    const int64_t end = clock.nowMs() + ms;
    while (clock.nowMs() < end) {
        serve();
        runFrames(1);
    }
}

DuelReplayRig::Played DuelReplayRig::playToTheEnd(const VHDuelEx& duel, int64_t quietMs,
                                                  const std::function<void()>& eachFrame) {
    const int64_t start = clock.nowMs();
    StallWatch watch;
    int64_t quietSince = -1;
    // 3600 frames, two minutes at 30 a second. Reaching this limit returns like a normal end, so
    // callers check loadedResults themselves.
    for (int frame = 0; frame < 30 * 120; ++frame) {
        serve();
        runFrames(1);
        watch.look(duel, clock.nowMs());
        if (eachFrame) eachFrame();
        // Over loopback there is no queue to look into, so quietMs alone has to cover answers
        // still on their way.
        const bool quiet =
            duel.loadedResults && duel.pendingRules.empty() && !(server && server->hasPending());
        // Activity restarts the wait: with 5000 ms, quiet from 40000 would end after 45000, but a
        // new answer at 43000 starts the count over.
        if (!quiet) quietSince = -1;
        if (quiet && quietSince < 0) quietSince = clock.nowMs();
        if (quiet && clock.nowMs() - quietSince > quietMs) break;
    }
    return {clock.nowMs() - start, watch.longestMs};
}

void StallWatch::look(const VHDuelEx& duel, int64_t nowMs) {
    const bool stalled = duel.isPumpPaused() && !duel.isCancelled && !duel.loadedResults &&
                         !duel.hasPumpHold() && !duel.hasRunningTween() && !duel.isUnloaded;
    if (!stalled) {
        since_.reset();
        return;
    }
    // A stall is timed from the first look that sees it: looks at 1000, 1033 and 1066 give 66, and
    // one seen by a single look counts 0. Ending a stall clears since_ but keeps longestMs.
    if (!since_) since_ = nowMs;
    longestMs = std::max(longestMs, nowMs - *since_);
}

}  // namespace vh::test
