// The conquest map's frames, each drawn whole: the first map fully
// besieged (every construction with its owner's and attacker's emblems,
// smoke, all paths and two effects in flight) against the bare map; the
// full map panned against it standing still; and a 50-entry status reply
// that moves every bar, handled by the map, against parsing it alone.
// Each ratio is printed with its goal: besieged over bare and the reply
// over its parse under 2, panned over still under 1.2.
//
// The map is drawn two ways. Into the null renderer's quads, which leaves
// the client's own work alone (`ratio_null=`). And to pixels, as a player's
// device draws it (`ratio=`): the GLES renderer into an offscreen window at
// a phone's 960 x 540, the packaged pictures, each frame swapped and the
// driver done with it before the next, so the drawing counts whole (run
// with SDL_VIDEODRIVER=offscreen).
#include <GLES3/gl3.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "fuzz/screens/MediaClient.h"
#include "platform/anim/AnimClock.h"
#include "platform/classic/ClassicPresenter.h"
#include "platform/gpu/GpuButton.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/render/GlRenderer.h"
#include "platform/render/NullRenderer.h"
#include "screens/ScreenTable.h"
#include "screens/conquest/ConquestTables.h"
#include "screens/conquest/VHConquestMapEx.h"
#include "support/MediaClientRig.h"
#include "support/TestPng.h"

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

// The particles alive on the map, its paths' and its smoke's.
size_t particlesOf(const vh::VHConquestMapEx& map) {
    size_t n = 0;
    for (const auto& child : map.children())
        if (const auto* p = dynamic_cast<const vh::ParticleSystem*>(child.get()))
            n += p->numParticles();
    return n;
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

    size_t particles() const { return particlesOf(*map); }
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

// The same map on the GLES renderer in an offscreen window, on the build's
// packaged pictures (the emblems served by the content host), the client
// on the GL device as the player's runs.
struct GlShownMap : vh::test::MediaClientRig {
    static constexpr int kW = 960, kH = 540;

    GlShownMap() : MediaClientRig(kW, kH, "conquestbench") {
        if (!gl.ok() || !renderer.ok()) return;
        loop.addClock(anim);
        vh::VorhastScreenPlatform p;
        p.flags.isAndroid = true;
        p.gpuClock = anim;
        vh::addAllScreens(p.screens);
        startMedia(std::move(p));
        app->baseURLKingdomLogos = "http://logos.test/clanlogos/";
        const uint8_t colours[][3] = {{200, 40, 40}, {40, 160, 60}};
        for (int k = 0; k < 2; ++k) {
            vh::PixelImage png{8, 8, {}, false};
            for (int px = 0; px < 64; ++px)
                png.rgba.insert(png.rgba.end(), {colours[k][0], colours[k][1], colours[k][2], 255});
            http->setBody(app->baseURLKingdomLogos + (k == 0 ? "K2" : "K3"),
                          vh::test::encodePng(png));
        }
        app->unloadPreviousVHScreen("VHLogin");
        enterWorld();
        app->globalPlayer = "Hero";
        map = app->transitionToEx<vh::VHConquestMapEx>(std::nullopt, vh::VHConquestMapEx::kName);
        settle(20);
    }
    ~GlShownMap() { map.reset(); }
    bool ok() const { return map != nullptr; }
    void besiege() {
        tcp->last()->pushData(besieged(8));
        settle(10);
        if (!map->showingConns || map->pathEmitters() == 0) std::abort();
        settle(100);
        if (particlesOf(*map) == 0) std::abort();
    }
    // One frame of the loop drawn to pixels and shown, the driver finished
    // with it: its rasterising counts in this frame, not a later one. The
    // renderer would not draw again a frame the same as the last (the bare
    // map's all are): asked to, as when the window is exposed, it draws
    // each in full.
    void frame() {
        settle(1);
        renderer.invalidate();
        renderer.renderFrame(app->gpuLayer(), presenter.present(classic));
        if (!renderer.drewLastFrame()) std::abort();
        gl.swap();
        glFinish();
    }
    void count(benchmark::State& state) const {
        state.counters["quads"] = renderer.quadsDrawn();
        state.counters["quads_culled"] = renderer.quadsCulled();
        state.counters["draw_calls"] = renderer.drawCalls();
        state.counters["particles"] = static_cast<double>(particlesOf(*map));
        state.counters["children"] = static_cast<double>(map->children().size());
    }

    vh::GlRenderer renderer{kW, kH};
    vh::ClassicPresenter presenter{device};
    std::shared_ptr<vh::AnimClock> anim = std::make_shared<vh::AnimClock>();
    std::shared_ptr<vh::VHConquestMapEx> map;
};

// Mean wall microseconds a frame, by benchmark, with the frames of each
// run: the runs that find how many frames to time are shorter than the
// measured ones, which all have the most. Their median makes the ratios
// printed at the end.
std::map<std::string, std::vector<std::pair<int64_t, double>>> frameMicros;

double median(const std::vector<std::pair<int64_t, double>>& runs) {
    int64_t most = 0;
    for (const auto& [frames, micros] : runs) most = std::max(most, frames);
    std::vector<double> v;
    for (const auto& [frames, micros] : runs)
        if (frames == most) v.push_back(micros);
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Frames drawn by `frame` while the state runs, their mean noted under
// `name`.
template <class F>
void timeFrames(benchmark::State& state, const std::string& name, F&& frame) {
    const auto t0 = std::chrono::steady_clock::now();
    for (auto _ : state) frame();
    const std::chrono::duration<double, std::micro> spent = std::chrono::steady_clock::now() - t0;
    const auto frames = static_cast<int64_t>(state.iterations());
    if (frames > 0) frameMicros[name].emplace_back(frames, spent.count() / frames);
}

// A rig made, or the benchmark skipped when the GL one has no context.
template <class Rig>
bool usable(benchmark::State& state, const Rig& rig) {
    if constexpr (std::is_same_v<Rig, GlShownMap>) {
        if (!rig.ok()) {
            state.SkipWithError("no GLES context (run with SDL_VIDEODRIVER=offscreen)");
            return false;
        }
    }
    return true;
}

enum class Shown { Bare, Besieged, Still, Panned };

// A frame of the map as shown, a fresh rig a run. Besieged, two effects
// start every 20 frames and fly for 27, so two or more are always in
// flight; panned, the whole screen moves a pixel each frame, back and
// forth.
template <class Rig>
void shownMap(benchmark::State& state, Shown shown, const std::string& name) {
    Rig s;
    if (!usable(state, s)) return;
    if (shown != Shown::Bare) s.besiege();
    const auto* v1 = s.map->drawnOf("CON-VH-1-V1");
    int frame = 0;
    timeFrames(state, name, [&] {
        if (shown == Shown::Besieged && frame % 20 == 0) {
            s.map->processMagicEvent(v1->banner, v1->button);
            s.map->processMagicEvent(v1->button, v1->banner);
        }
        if (shown == Shown::Panned) s.map->setX(static_cast<float>(frame % 40 - 20));
        ++frame;
        s.frame();
    });
    s.count(state);
}

// The map's frames by benchmark, each the key of its figure in the ratios,
// in the null renderer's quads and drawn to pixels; registered in main.
struct ShownRun {
    const char* benchmark;
    Shown shown;
    const char* key;
    bool drawn;
};
constexpr ShownRun kShownRuns[] = {
    {"BM_BareMap", Shown::Bare, "bare_null", false},
    {"BM_BesiegedMap", Shown::Besieged, "besieged_null", false},
    {"BM_BesiegedMapStill", Shown::Still, "still_null", false},
    {"BM_BesiegedMapPanned", Shown::Panned, "panned_null", false},
    {"BM_BareMapGles", Shown::Bare, "bare", true},
    {"BM_BesiegedMapGles", Shown::Besieged, "besieged", true},
    {"BM_BesiegedMapStillGles", Shown::Still, "still", true},
    {"BM_BesiegedMapPannedGles", Shown::Panned, "panned", true},
};

// Microseconds a reply, each of the two reply benchmarks' mean.
double replyHandledMicros = 0;
double replyParsedMicros = 0;

double microsSince(std::chrono::steady_clock::time_point t0) {
    return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count();
}

// A reply whose bars differ from the last one's, handled by the map.
void BM_MovingReplyHandled(benchmark::State& state) {
    ShownMap s;
    s.besiege();
    const std::string replies[] = {besieged(6), besieged(4)};
    int i = 0;
    double spent = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        const vh::APIPackage parsed(replies[i % 2].substr(0, replies[i % 2].size() - 3));
        s.map->constructionsStatusArrived(parsed);
        spent += microsSince(t0);
        ++i;
        // Replies come 10 s apart: the effects each one starts have ended
        // before the next, as they would on a player's screen.
        state.PauseTiming();
        for (int f = 0; f < 3; ++f) s.client.frame(1500);
        state.ResumeTiming();
    }
    replyHandledMicros = spent / static_cast<double>(std::max<int64_t>(1, state.iterations()));
    s.count(state);
}
BENCHMARK(BM_MovingReplyHandled)->Unit(benchmark::kMicrosecond);

void BM_MovingReplyParsed(benchmark::State& state) {
    const std::string reply = besieged(6);
    double spent = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        const vh::APIPackage parsed(reply.substr(0, reply.size() - 3));
        benchmark::DoNotOptimize(parsed.getDictionary().size());
        spent += microsSince(t0);
    }
    replyParsedMicros = spent / static_cast<double>(std::max<int64_t>(1, state.iterations()));
}
BENCHMARK(BM_MovingReplyParsed)->Unit(benchmark::kMicrosecond);

// A ratio with its goal; one whose runs did not happen is left out.
void printRatio(const char* name, double over, double under, const char* goal) {
    if (over > 0 && under > 0) std::printf("%s=%.3f (goal under %s)\n", name, over / under, goal);
}

// Besieged over bare and panned over still, of the median repetitions.
void printFrameRatio(const char* name, const char* over, const char* under, const char* goal) {
    printRatio(name, median(frameMicros[over]), median(frameMicros[under]), goal);
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    for (const ShownRun& run : kShownRuns) {
        benchmark::RegisterBenchmark(run.benchmark, [run](benchmark::State& state) {
            if (run.drawn) {
                shownMap<GlShownMap>(state, run.shown, run.key);
            } else {
                shownMap<ShownMap>(state, run.shown, run.key);
            }
        })->Unit(benchmark::kMicrosecond);
    }
    benchmark::RunSpecifiedBenchmarks();
    printFrameRatio("ratio", "besieged", "bare", "2");
    printFrameRatio("ratio_panned", "panned", "still", "1.2");
    printFrameRatio("ratio_null", "besieged_null", "bare_null", "2");
    printFrameRatio("ratio_panned_null", "panned_null", "still_null", "1.2");
    // The last moves of a reply's effects are frames of the map, not of the
    // reply, so only the parse and the map's handling of it are timed.
    printRatio("ratio_reply", replyHandledMicros, replyParsedMicros, "2");
    benchmark::Shutdown();
    return 0;
}
