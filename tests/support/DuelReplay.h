#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/net/HeadlessTcp.h"
#include "platform/runtime/Clock.h"
#include "screens/duel/VHDuelEx.h"
#include "standin/DuelDirector.h"
#include "standin/Scenario.h"
#include "standin/StandinServer.h"
#include "support/DuelStream.h"
#include "support/ScreenFixture.h"

namespace vh::test {

// A stand-in scenario played as the world server of a client on the
// headless socket: it answers each request line the client wrote, as the
// stand-in server would, with its delays on the virtual clock; a scenario
// with duels gets the stand-in's duel director, which plays them against
// `character`.
class ScenarioServer {
  public:
    ScenarioServer(standin::Scenario scenario, std::shared_ptr<HeadlessTcpFactory> tcp,
                   const Clock& clock);

    // One turn: greets a new connection, reads the request lines written
    // since the last turn and sends what has fallen due.
    void serve();
    // The rules of every request line read, in order.
    const std::vector<std::string>& requestRules() const { return requestRules_; }
    // Each request line read, as its rule and its parameters, in order.
    const std::vector<std::pair<std::string, std::string>>& requests() const { return requests_; }
    // Whether something is still waiting for its time.
    bool hasPending() const { return !due_.empty(); }
    // The director of the scenario's duels, if it has any.
    const standin::DuelDirector* director() const { return director_.get(); }

    std::string character = "Hero";

  private:
    struct Due {
        int64_t atMs;
        std::string bytes;
        bool close = false;
    };
    void schedule(const std::vector<standin::Action>& actions);

    standin::Scenario scenario_;
    std::shared_ptr<HeadlessTcpFactory> tcp_;
    const Clock& clock_;
    std::shared_ptr<HeadlessTcpConnection> connection_;
    int connections_ = 0;
    std::string partial_;
    std::vector<int> uses_;
    std::unique_ptr<standin::DuelDirector> director_;
    std::vector<Due> due_;
    std::vector<std::string> requestRules_;
    std::vector<std::pair<std::string, std::string>> requests_;
};

// The recorded duel: the segments of the later turns (their blocks first,
// each used up before the recorded duel's own blocks of its rule answer)
// and duel-recorded.txt from the waiting room to its end. None, with the
// reason, when a file does not parse.
std::optional<standin::Scenario> recordedDuel(std::string* error = nullptr);

// The duel screen with the player's own requests that later steps build
// stood in for, so that a recorded duel runs from the waiting room to its
// end through the real seating, pump, dispatch and start: the owner taps
// Start once both seats are ready (column 2 of a seat's row is "1") and,
// once the duel runs, asks what a player asks in its turns, once, before
// the start's own requests; the keep-alive's pings come as the real timer
// sends them. Its results only mark the duel ended.
class SeatedDuel : public VHDuelEx {
  public:
    using VHDuelEx::VHDuelEx;
    void processDuelPlayers(const APIPackage& p) override;
    void processDuelRunning(const APIPackage& p) override;
    void loadDuelResults() override;

    int resultsOpened = 0;

  private:
    bool askedInWaitingRoom_ = false;
    bool askedWhileRunning_ = false;
};

// Watches a duel's pump: the longest time it stayed paused with the duel
// neither cancelled nor ended, no tween of the duel running and nothing on
// screen holding it. A pump in that state waits for nothing.
class StallWatch {
  public:
    void look(const VHDuelEx& duel, int64_t nowMs);
    int64_t longestMs = 0;

  private:
    std::optional<int64_t> since_;
};

// A client as the player "Hero" on the world server a scenario plays, with
// the duel screen of the stand-in seating; for tests and the benchmark.
class DuelReplayRig : public ScreenFixture {
  public:
    // Loads the scenario (false, with the reason, when it does not parse)
    // and starts the client connected to it.
    bool startReplay(const std::string& scenarioPath, std::string* error = nullptr);
    bool startReplay(standin::Scenario played);
    // The recorded duel with its segments (false, with the reason, when a
    // file does not parse).
    bool startRecordedDuel(std::string* error = nullptr);
    // The same over loopback: the stand-in server plays the scenario on a
    // local port and the client reaches it through real sockets.
    bool startLoopback(const std::string& scenarioPath, std::string* error = nullptr);
    bool startLoopback(standin::Scenario played, std::string* error = nullptr);
    // The duel as its openers open it, its id given before it starts.
    std::shared_ptr<SeatedDuel> openDuel(const std::string& id = "D1");
    // The same with the duel screen as it is, no tap stood in for.
    std::shared_ptr<VHDuelEx> openTable(const std::string& id);
    // Frames for that many ms of virtual time, the server serving between.
    void playFor(int64_t ms);
    struct Played {
        int64_t virtualMs = 0;
        int64_t longestStallMs = 0;
    };
    // Runs frames until the duel has ended, the server has sent everything,
    // the duel applied it and `quietMs` more have passed (or two virtual
    // minutes); `eachFrame` looks at the screen after every frame.
    Played playToTheEnd(const VHDuelEx& duel, int64_t quietMs = 5000,
                        const std::function<void()>& eachFrame = {});

    // Before the start: whether the duel screen stands in for the owner's
    // taps, and screens that only record what they hear (the ones a duel
    // leaves for).
    bool standInTaps = true;
    std::vector<std::string> recordedScreens, recordedScreensEx;
    standin::Scenario scenario;
    std::unique_ptr<ScenarioServer> server;
    std::unique_ptr<standin::StandinServer> standin;

  protected:
    void TestBody() override {}
    void TearDown() override;
    // Runs once the client exists, before its first frame.
    virtual void clientStarted() {}

  private:
    void start(standin::Scenario played, const std::string& host, int port);
    // One turn of the server side between frames.
    void serve();
};

}  // namespace vh::test
