#pragma once
// The headless loop the whole-client screen targets run their client on,
// and the one client they keep across inputs.
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "PackagedKit.h"
#include "client/ClientAssembly.h"
#include "core/Vorhast.h"
#include "core/cardtypes/CardViewServices.h"
#include "platform/anim/AnimClock.h"
#include "platform/display/Stage.h"
#include "platform/gpu/HeadlessGpuDevice.h"
#include "platform/net/HeadlessHttpClient.h"
#include "platform/net/HeadlessTcp.h"
#include "platform/runtime/FrameLoop.h"
#include "platform/runtime/Sleeper.h"
#include "screens/ScreenTable.h"

namespace vh::fuzz {

// The client's sockets, made by a headless factory that a run may replace:
// the headless factory keeps every connection it made, which over millions
// of inputs would pile up and be polled each frame.
class RenewableTcp final : public TcpFactory, public Pollable {
  public:
    std::shared_ptr<TcpConnection> create() override { return inner_->create(); }
    void poll() override { inner_->poll(); }
    // The connections made from now on; the old ones end with their users.
    void renew() { inner_ = std::make_shared<HeadlessTcpFactory>(); }
    std::shared_ptr<HeadlessTcpConnection> last() const { return inner_->last(); }

  private:
    std::shared_ptr<HeadlessTcpFactory> inner_ = std::make_shared<HeadlessTcpFactory>();
};

// The client's downloads, answered by a headless client that a run may
// replace once nothing is pending, for the same reason: it keeps every
// address it was asked for. Ids go on from the replaced one's, so a late
// cancel can never stop a new download.
class RenewableHttp final : public HttpClient {
  public:
    explicit RenewableHttp(const Clock& clock) : clock_(clock) {}
    RequestId get(const std::string& url, Handlers handlers) override {
        last_ = offset_ + inner_->get(url, std::move(handlers));
        return last_;
    }
    void cancel(RequestId id) override {
        if (id > offset_) inner_->cancel(id - offset_);
    }
    size_t activeCount() const override { return inner_->activeCount(); }
    void poll() override { inner_->poll(); }
    void setBody(const std::string& url, const std::string& body) {
        bodies_[url] = body;
        inner_->setBody(url, body);
    }
    // A fresh headless client with the same answers, unless a download is
    // still on its way.
    void renew() {
        if (inner_->activeCount() > 0) return;
        offset_ = last_;
        inner_ = std::make_shared<HeadlessHttpClient>(&clock_);
        for (const auto& [url, body] : bodies_) inner_->setBody(url, body);
    }

  private:
    const Clock& clock_;
    std::shared_ptr<HeadlessHttpClient> inner_ = std::make_shared<HeadlessHttpClient>(&clock_);
    std::map<std::string, std::string> bodies_;
    RequestId offset_ = 0;
    RequestId last_ = 0;
};

// A virtual clock, the frame loop on it and the headless sockets and HTTP;
// declared before the client so that it outlives it.
struct ClientLoop {
    VirtualClock clock;
    VirtualSleeper sleeper{clock};
    FrameLoop loop{clock, sleeper};
    std::shared_ptr<RenewableTcp> tcp = std::make_shared<RenewableTcp>();
    std::shared_ptr<RenewableHttp> http = std::make_shared<RenewableHttp>(clock);

    // One frame of the client: a 30th of a second (or the time given), then
    // the loop's turn.
    void frame(int64_t ms = 33) {
        clock.advance(ms);
        loop.step();
    }
};

// One whole client over a headless loop (which outlives it) and GPU device,
// started once and brought back between inputs to where the first input
// began: no screen, no chat, a world connection just given its session id,
// the player's record and connection settings as the start left them, and
// the class-wide state a new client starts with. Building a client for each
// input (its start-up, GPU layer, fonts and textures) took nearly all of a
// run and is not what is fuzzed; what an input leaves must not reach the
// next, or a finding would not come again when its input runs alone.
class SharedClient {
  public:
    struct StageSize {
        int w, h;
    };
    // The design size, 4:3 as a tablet's: every layout takes the branches
    // it takes on a larger 4:3 stage, and a picture of the whole classic
    // layer (a pop-up's backdrop) has a quarter of the pixels of a
    // 1024 x 768 one, which most of a tournament input went to.
    static constexpr StageSize kFuzzedStage{500, 375};
    // The stage of the benches, which drew their first figures on it.
    static constexpr StageSize kBenchStage{1024, 768};

    // `platform` brings what a target adds (its caches, its base address);
    // the kit, the GPU device and the screens are the same for all.
    SharedClient(ClientLoop& loop, VorhastScreenPlatform platform, StageSize size = kFuzzedStage)
        : run(loop), stage(std::make_shared<Stage>(size.w, size.h)) {
        platform.kit = packagedKit();
        platform.gpuDevice = std::make_shared<HeadlessGpuDevice>();
        addAllScreens(platform.screens);
        app = assembleClient(
            {run.loop, run.clock, run.tcp, run.http, std::move(platform), VH_ASSET_DIR}, *stage);
        for (int i = 0; i < 20 && app->contextCreatedFirstTimeCreated; ++i) run.frame();
        app->globalPlayer = "Hero";
        app->player().apply([&](PlayerRecord& r) { r.globalLastRoom = "ROOM-A"; });
        app->serverIPSecondary = "world.test";
        app->serverPortSecondary = 7002;
        startRecord_ = app->player().get();
        startSettings_ = *app;
        resetClassWideState();
    }

    // Opens a fresh world connection and gives it its session id in the
    // same frame; the socket it gives is the one the input's server side
    // writes to (null when none was made).
    std::shared_ptr<HeadlessTcpConnection> begin() {
        app->connectSecondary();
        auto socket = run.tcp->last();
        if (!socket) return nullptr;
        socket->pushData("W@#@");
        run.frame();
        return socket;
    }

    // Ends what the input left: its screens, the last of them that listened
    // (the switcher keeps it until another takes its place), the chat panels
    // (which outlive screen switches), what waits on the GPU layer's clock,
    // its connection with the requests it queued and its downloads, and sets
    // the player's record, the connection settings and the class-wide state
    // back. A run that kept any of it would end with more allocated than it
    // began with (or hand it to the next run to free), and libFuzzer then
    // looks for a leak through the whole heap.
    void end() {
        app->unloadAllScreens();
        app->unloadChat();
        app->unloadSimpleChat();
        app->setActualListener(nullptr);
        if (const auto& clock = app->gpuAnimClock()) clock->purge();
        // Requests queued for a session id that never came would go out on
        // the next input's connection; the reset that drops them opens the
        // login screen, which goes again.
        if (!app->connection().queuedRequests().empty()) {
            app->resetToInitalStatus();
            app->unloadAllScreens();
            app->setActualListener(nullptr);
        }
        app->disconnectAll();
        run.frame();
        // Downloads asked for in the last frame are answered in the next.
        for (int i = 0; i < 4 && run.http->activeCount() > 0; ++i) run.frame();
        run.tcp->renew();
        run.http->renew();
        app->allowChatBallonClicks = true;
        app->player().replace(startRecord_);
        app->tournament().clear();
        app->friends().forget();
        static_cast<ConnectionSettings&>(*app) = startSettings_;
        resetClassWideState();
    }

    void frame(int64_t ms = 33) { run.frame(ms); }

    ClientLoop& run;
    std::shared_ptr<Stage> stage;
    std::shared_ptr<Vorhast> app;

  private:
    PlayerRecord startRecord_;
    ConnectionSettings startSettings_;
};

// Ends the client's run with the input's scope, whichever way it leaves;
// made before what the input holds of the client, so that goes first.
class RunScope {
  public:
    explicit RunScope(SharedClient& client) : client_(client) {}
    ~RunScope() { client_.end(); }
    RunScope(const RunScope&) = delete;
    RunScope& operator=(const RunScope&) = delete;

  private:
    SharedClient& client_;
};

// The card views of a client over a catalogue table that outlives it, for
// targets and benches that show cards without the catalogue's download.
inline std::shared_ptr<ClientCardViewServices> cardViewsOn(const CardTable& table) {
    auto services = std::make_shared<ClientCardViewServices>(
        std::weak_ptr<const Vorhast>(), std::weak_ptr<MediaLayer>(),
        [&table](std::string_view code) -> CardPtr {
            auto it = table.find(code);
            return it == table.end() ? nullptr : it->second;
        });
    services->setTable([&table] { return &table; });
    return services;
}

}  // namespace vh::fuzz
