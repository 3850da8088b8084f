// The conquest map's frames, each drawn whole into the renderer's quads:
// the first map fully besieged (every construction with its owner's and
// attacker's emblems, smoke, all paths and two effects in flight) against
// the bare map; the full map panned against it standing still; and a
// 50-entry status reply that moves every bar, handled by the map, against
// parsing it alone. Goals, read from the ratios: under 2 and under 1.2.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "fuzz/screens/MediaClient.h"
#include "platform/anim/AnimClock.h"
#include "platform/gpu/GpuButton.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/render/NullRenderer.h"
#include "screens/conquest/ConquestTables.h"
#include "screens/conquest/VHConquestMapEx.h"

namespace {

// Every construction of the first map fighting, its bars at `share` of ten
// living players, then padding entries of other maps up to 50.
std::string besieged(int share) {
    std::string m = "rc,city.getconstructionsstatus,0,0,\"rc=true&";
    int n = 0;
    const auto first = vh::conquest::constructionsOfMap("MAPCODE1");
    for (int i = 0; i < vh::conquest::kMaxStatusEntries; ++i, ++n) {
        const std::string k = "." + std::to_string(n) + "=";
        const bool mine = i < static_cast<int>(first.size());
        m += "code" + k + (mine ? first[i] : std::string("CON-VH-2-V1")) + "&state" + k +
             "3&clan_id" + k + "K2&enemy_clan_id" + k + "K3&challenge_id" + k +
             "D6&time_last_taken" + k + "3&clan_points" + k + "5&enemy_clan_points" + k +
             "5&total_clan1_players_alive" + k + std::to_string(share) + "&total_clan1_players" +
             k + "10&total_clan2_players_alive" + k + std::to_string(10 - share / 2) +
             "&total_clan2_players" + k + "10&";
    }
    return m + "\"@#@";
}

// On a clock of its own, so the paths' and the smoke's particles, the legs
// and the effects run as on a player's screen.
struct ShownMap : vh::fuzz::MediaClient {
    ShownMap() : MediaClient(std::make_shared<vh::AnimClock>()) {
        for (const char* name :
             {"conquest/map2.jpg", "ext/conquer_village1.png", "ext/conquer_village2.png",
              "ext/conquer_emblem.png", "ext/conquer_lifeback2.png", "ext/conquer_lifebar2.png",
              "ext/conquer_points.png", "ext/conquer_stick.png", "ext/conquer_entry.png"})
            serve(name);
        for (const char* kingdom : {"K2", "K3"}) serveAt(client.app->baseURLKingdomLogos + kingdom);
        socket = client.begin();
        map = client.app->transitionToEx<vh::VHConquestMapEx>(std::nullopt,
                                                              vh::VHConquestMapEx::kName);
        for (int i = 0; i < 10; ++i) client.frame();
    }
    void besiege() {
        socket->pushData(besieged(8));
        for (int i = 0; i < 10; ++i) client.frame();
        if (!map->showingConns || map->pathEmitters() == 0) std::abort();
        // Long enough for the smoke to fill up.
        for (int i = 0; i < 100; ++i) client.frame();
        if (particles() == 0) std::abort();
    }
    // One frame of the loop, drawn whole.
    void frame() {
        client.frame();
        renderer.renderFrame(client.app->gpuLayer(), nullptr);
        benchmark::DoNotOptimize(renderer.lastFrame().data());
    }

    size_t particles() const {
        size_t n = 0;
        for (const auto& child : map->children())
            if (const auto* p = dynamic_cast<const vh::ParticleSystem*>(child.get()))
                n += p->numParticles();
        return n;
    }
    // What the last frame drew, so a reader sees the frames are whole.
    void count(benchmark::State& state) const {
        state.counters["quads"] = static_cast<double>(renderer.lastFrame().size());
        state.counters["particles"] = static_cast<double>(particles());
        state.counters["children"] = static_cast<double>(map->children().size());
    }

    std::shared_ptr<vh::HeadlessTcpConnection> socket;
    std::shared_ptr<vh::VHConquestMapEx> map;
    vh::NullRenderer renderer;
};

void BM_BareMap(benchmark::State& state) {
    ShownMap s;
    for (auto _ : state) s.frame();
    s.count(state);
}
BENCHMARK(BM_BareMap)->Unit(benchmark::kMicrosecond);

// Two effects start every 20 frames and fly for 27, so two or more are
// always in flight.
void BM_BesiegedMap(benchmark::State& state) {
    ShownMap s;
    s.besiege();
    const auto* v1 = s.map->drawnOf("CON-VH-1-V1");
    int frame = 0;
    for (auto _ : state) {
        if (frame++ % 20 == 0) {
            s.map->processMagicEvent(v1->banner, v1->button);
            s.map->processMagicEvent(v1->button, v1->banner);
        }
        s.frame();
    }
    s.count(state);
}
BENCHMARK(BM_BesiegedMap)->Unit(benchmark::kMicrosecond);

void BM_BesiegedMapStill(benchmark::State& state) {
    ShownMap s;
    s.besiege();
    for (auto _ : state) s.frame();
    s.count(state);
}
BENCHMARK(BM_BesiegedMapStill)->Unit(benchmark::kMicrosecond);

// The whole screen moved a pixel each frame, back and forth.
void BM_BesiegedMapPanned(benchmark::State& state) {
    ShownMap s;
    s.besiege();
    int frame = 0;
    for (auto _ : state) {
        s.map->setX(static_cast<float>(frame++ % 40 - 20));
        s.frame();
    }
    s.count(state);
}
BENCHMARK(BM_BesiegedMapPanned)->Unit(benchmark::kMicrosecond);

// A reply whose bars differ from the last one's, handled by the map.
void BM_MovingReplyHandled(benchmark::State& state) {
    ShownMap s;
    s.besiege();
    const std::string replies[] = {besieged(6), besieged(4)};
    int i = 0;
    for (auto _ : state) {
        const vh::APIPackage parsed(replies[i % 2].substr(0, replies[i % 2].size() - 3));
        s.map->constructionsStatusArrived(parsed);
        ++i;
        // Replies come 10 s apart: the effects each one starts have ended
        // before the next, as they would on a player's screen.
        state.PauseTiming();
        for (int f = 0; f < 3; ++f) s.client.frame(1500);
        state.ResumeTiming();
    }
    s.count(state);
}
BENCHMARK(BM_MovingReplyHandled)->Unit(benchmark::kMicrosecond);

void BM_MovingReplyParsed(benchmark::State& state) {
    const std::string reply = besieged(6);
    for (auto _ : state) {
        const vh::APIPackage parsed(reply.substr(0, reply.size() - 3));
        benchmark::DoNotOptimize(parsed.getDictionary().size());
    }
}
BENCHMARK(BM_MovingReplyParsed)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
