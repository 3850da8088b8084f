#include <GLES3/gl3.h>
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <malloc.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "Seconds.h"
#include "platform/classic/ClassicPresenter.h"
#include "platform/render/GlRenderer.h"
#include "platform/render/GlTextureBackend.h"
#include "screens/ScreenTable.h"
#include "screens/hub/VHRooms.h"
#include "support/CardClientRig.h"
#include "support/DuelReplay.h"

namespace {

// A figure of the process's status in kB (0 when missing).
double statusKb(std::string_view key) {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.starts_with(key) && line.size() > key.size() && line[key.size()] == ':') {
            return std::stod(line.substr(key.size() + 1));
        }
    }
    return 0;
}

// The process's peak resident memory since the last reset (the kernel's
// high-water mark), so each benchmark reports its own.
double peakRssKb() {
    return statusKb("VmHWM");
}

void resetPeakRss() {
    std::ofstream("/proc/self/clear_refs") << "5";
}

// The process's anonymous resident memory now (heaps, the driver's buffers),
// without the file pages of the libraries' code that the high-water mark
// also counts: the kernel keeps no peak of it, so the replay samples it.
double anonRssKb() {
    return statusKb("RssAnon");
}

// The process's resident memory now.
double rssKb() {
    return statusKb("VmRSS");
}

// The heap the allocator has handed out now, in kB: its arenas' blocks in
// use and the large blocks it mapped alone.
double heapInUseKb() {
    const struct mallinfo2 m = mallinfo2();
    return static_cast<double>(m.uordblks + m.hblkhd) / 1024;
}

// What the client holds as it runs, over every client of one benchmark:
// sampled after each drawn frame and once a virtual second. At the highest
// anonymous memory seen, the client's own share: the bytes of its textures
// and of the renderer's buffers in the driver, and its heap. After the
// first hundred frames the resident memory is taken as the level, and the
// kernel's peak counts from there on (`growth`, how far it rose above it).
struct Meter {
    void sample(const vh::GlTextureBackend& textures, const vh::GlRenderer& renderer) {
        const double anon = anonRssKb();
        peakTextureKb =
            std::max(peakTextureKb, static_cast<double>(textures.peakBytesHeld()) / 1000);
        peakHeapKb = std::max(peakHeapKb, heapInUseKb());
        mostQuads = std::max(mostQuads, renderer.quadsDrawn());
        mostDrawCalls = std::max(mostDrawCalls, renderer.drawCalls());
        if (anon <= peakAnonKb) return;
        peakAnonKb = anon;
        textureKbAtPeak = static_cast<double>(textures.bytesHeld()) / 1000;
        bufferKbAtPeak = static_cast<double>(renderer.bufferBytes()) / 1000;
        heapKbAtPeak = heapInUseKb();
    }
    // Counts a frame of the loop; the hundredth sets the level.
    void frameRan(const vh::GlTextureBackend& textures) {
        ++frames;
        trace(textures);
        if (frames != 100) return;
        peakBeforeLevelKb = peakRssKb();
        resetPeakRss();
        levelKb = rssKb();
        textureKbAtLevel = static_cast<double>(textures.bytesHeld()) / 1000;
        heapKbAtLevel = heapInUseKb();
    }
    // With VH_MEMORY_TRACE set, a line on stderr every 500 frames and at
    // each rise of the peak by half a megabyte: when the memory came, and
    // how much of it the heap holds in use, holds free, and textures take.
    void trace(const vh::GlTextureBackend& textures) {
        if (!tracing) return;
        const double peak = peakRssKb();
        if (frames % 500 != 0 && peak < tracedPeakKb + 500) return;
        tracedPeakKb = peak;
        const struct mallinfo2 m = mallinfo2();
        std::fprintf(stderr,
                     "frame %d: rss %.0f kB, anonymous %.0f, peak %.0f; heap in use %.0f, "
                     "free %.0f; textures %.0f\n",
                     frames, rssKb(), anonRssKb(), peak, heapInUseKb(),
                     static_cast<double>(m.fordblks) / 1024,
                     static_cast<double>(textures.bytesHeld()) / 1024);
    }
    void report(benchmark::State& state) const {
        const double peak = std::max(peakBeforeLevelKb, peakRssKb());
        state.counters["peak_rss_kb"] = peak;
        // Sampled, so at most the true peak of the anonymous part.
        state.counters["peak_anon_kb"] = peakAnonKb;
        state.counters["texture_kb_at_peak"] = textureKbAtPeak;
        state.counters["peak_texture_kb"] = peakTextureKb;
        state.counters["buffer_kb_at_peak"] = bufferKbAtPeak;
        state.counters["heap_kb_at_peak"] = heapKbAtPeak;
        state.counters["peak_heap_kb"] = peakHeapKb;
        // What the driver keeps for the frame it draws grows with them.
        state.counters["most_quads_in_a_frame"] = mostQuads;
        state.counters["most_draw_calls_in_a_frame"] = mostDrawCalls;
        if (levelKb > 0) {
            state.counters["level_at_frame_100_kb"] = levelKb;
            state.counters["texture_kb_at_frame_100"] = textureKbAtLevel;
            state.counters["heap_kb_at_frame_100"] = heapKbAtLevel;
            state.counters["growth_after_frame_100_kb"] = peakRssKb() - levelKb;
        }
    }
    // Runs the floor's program for that many frames: its peak, and the
    // client's beyond it.
    void reportFloor(benchmark::State& state, int framesDrawn) const;

    int frames = 0;
    bool tracing = std::getenv("VH_MEMORY_TRACE") != nullptr;
    double tracedPeakKb = 0;
    double peakAnonKb = 0;
    double textureKbAtPeak = 0;
    double peakTextureKb = 0;
    double bufferKbAtPeak = 0;
    double heapKbAtPeak = 0;
    double peakHeapKb = 0;
    int mostQuads = 0;
    int mostDrawCalls = 0;
    double peakBeforeLevelKb = 0;
    double levelKb = 0;
    double textureKbAtLevel = 0;
    double heapKbAtLevel = 0;
};

// The floor beneath the client's memory: the peak resident memory of the
// textured-quad program drawing and swapping that many frames on the same
// driver, as a process of its own, which reports it (a child's own usage
// figure would start from this process's peak); 0 when it cannot be run.
double floorPeakKb(int frames) {
    const std::string count = std::to_string(std::max(frames, 2));
    char* const argv[] = {const_cast<char*>(VH_FIRST_FRAME_TEXTURED), const_cast<char*>("--frames"),
                          const_cast<char*>(count.c_str()), nullptr};
    int out[2];
    if (pipe(out) != 0) return 0;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    std::string printed;
    char buffer[256];
    for (ssize_t n; spawned == 0 && (n = read(out[0], buffer, sizeof buffer)) > 0;)
        printed.append(buffer, static_cast<size_t>(n));
    close(out[0]);
    if (spawned != 0) return 0;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return 0;
    // The swap's time, then the peak.
    const size_t line = printed.find('\n');
    return line == std::string::npos ? 0 : std::strtod(printed.c_str() + line + 1, nullptr);
}

void Meter::reportFloor(benchmark::State& state, int framesDrawn) const {
    const double floorKb = floorPeakKb(framesDrawn);
    state.counters["floor_peak_rss_kb"] = floorKb;
    const double peak = std::max(peakBeforeLevelKb, peakRssKb());
    state.counters["above_floor_kb"] = floorKb > 0 ? peak - floorKb : 0;
}

// How the client's frames are drawn.
enum class Pace {
    // As fast as the process can, drawn at most 30 times a second of wall time.
    Wall,
    // Every step drawn, waiting only while the driver has two frames queued.
    EveryStep,
    // As a player sees it: every virtual 1/30 s drawn, and the driver done
    // with a frame before the next, as it would be within the loop's sleep
    // until the next frame is due (a frame takes it well under 1/30 s here).
    RealTime,
};

// A recorded duel from the waiting room to its end, every animation running
// on the virtual clock, five times (each starts a client, outside the time):
// how much faster than the duel's own time the headless client plays it,
// and the peak memory while it runs.
void replayHeadless(benchmark::State& state, const char* scenario) {
    resetPeakRss();
    double virtualMs = 0;
    double wallMs = 0;
    for (auto _ : state) {
        vh::test::DuelReplayRig rig;
        if (!rig.startReplay(scenario)) {
            state.SkipWithError("the recorded duel does not parse");
            return;
        }
        auto duel = rig.openDuel();
        const auto start = std::chrono::steady_clock::now();
        const auto played = rig.playToTheEnd(*duel, 0);
        const auto end = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
        virtualMs += static_cast<double>(played.virtualMs);
        wallMs += std::chrono::duration<double, std::milli>(end - start).count();
    }
    state.counters["virtual_to_wall"] = wallMs > 0 ? virtualMs / wallMs : 0;
    state.counters["virtual_duel_ms"] = virtualMs / static_cast<double>(state.iterations());
    state.counters["peak_rss_kb"] = peakRssKb();
}

void BM_RecordedDuel(benchmark::State& state) {
    replayHeadless(state, VH_SCENARIO_DIR "/duel-recorded.txt");
}
BENCHMARK(BM_RecordedDuel)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

void BM_FullDuelHeadless(benchmark::State& state) {
    replayHeadless(state, VH_SCENARIO_DIR "/duel-combat.txt");
}
BENCHMARK(BM_FullDuelHeadless)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

// The client on the GLES renderer and the offscreen driver, with the media
// layer's real caches on the stand-in's content pictures and the packaged
// catalogue's card views, drawing its frames at the pace given.
struct GlClient : vh::test::CardClientRig {
    GlClient(Pace pace, Meter& meter) : CardClientRig(960, 540), pace(pace), meter(meter) {
        loop.addClock(anim);
        loop.setDraw([this] { draw(); });
    }
    vh::VorhastScreenPlatform platform() {
        vh::VorhastScreenPlatform p;
        p.flags.isAndroid = true;
        p.gpuClock = anim;
        vh::addAllScreens(p.screens);
        return p;
    }
    // The loop's drawing phase, as the client's scene and window do it.
    void draw() {
        meter.frameRan(device->glBackend());
        const double now = vh::bench::seconds(CLOCK_MONOTONIC);
        if (pace == Pace::Wall && now - lastDrawAt < 1.0 / 30) return;
        lastDrawAt = now;
        // Every step drawn waits for the driver to take the frame, where the
        // client's loop would skip it.
        while (pace == Pace::EveryStep && !renderer.readyForFrame())
            std::this_thread::sleep_for(std::chrono::microseconds(100));
        renderer.renderFrame(app->gpuLayer(),
                             renderer.readyForFrame() ? presenter.present(classic) : nullptr);
        if (!renderer.drewLastFrame()) return;
        gl.swap();
        if (pace == Pace::RealTime) glFinish();
        sample();
        ++drawn;
        drawnSeconds += vh::bench::seconds(CLOCK_MONOTONIC) - now;
    }
    void sample() { meter.sample(device->glBackend(), renderer); }

    Pace pace;
    Meter& meter;
    double lastDrawAt = -1;
    int drawn = 0;
    double drawnSeconds = 0;
    std::shared_ptr<vh::AnimClock> anim = std::make_shared<vh::AnimClock>();
    vh::ClassicPresenter presenter{device};
    vh::GlRenderer renderer{960, 540};
};

// The client as it runs, the world server played from the scenario on the
// headless socket. The duel is applied one virtual frame a step; at the
// wall's pace the frame is drawn as the client's own loop draws it when the
// process runs far faster than the duel's time: recorded, drawn and
// presented only when it changed, and at most 30 times a second of wall
// time, as the loop never draws faster than that. (Every step drawing would
// measure 30 pictures a virtual second that no player could be shown at
// this speed.)
struct GlReplay : GlClient {
    GlReplay(Pace pace, Meter& meter) : GlClient(pace, meter) {
        auto p = platform();
        p.screens.addGpu("VHDuelEx",
                         [](vh::Vorhast& v) { return std::make_shared<vh::test::SeatedDuel>(&v); });
        startCards(std::move(p));
    }
    bool start(const std::string& path) {
        auto loaded = vh::standin::Scenario::load(path);
        if (!loaded) return false;
        server = std::make_unique<vh::test::ScenarioServer>(*loaded, tcp, clock);
        app->globalPlayer = "Hero";
        app->serverIPSecondary = "world.test";
        app->serverPortSecondary = 7002;
        app->connectSecondary();
        for (int i = 0; i < 3; ++i) frame();
        // Left from the screen the client shows, as the duel list leaves
        // itself: laid over it, the login would stay composed above the duel.
        duel = std::dynamic_pointer_cast<vh::test::SeatedDuel>(
            app->transitionToEx("VHLogin", "VHDuelEx", true, [](vh::ScreenBase& s) {
                if (auto d = dynamic_cast<vh::VHDuelEx*>(&s)) d->duelId = "D1";
            }));
        // The duel starts in the GPU context the switch asks for anew.
        for (int i = 0; i < 8 && duel && !duel->parent(); ++i) frame();
        drawn = 0;
        drawnSeconds = 0;
        return duel != nullptr;
    }
    void frame() {
        server->serve();
        clock.advance(33);
        loop.step();
    }
    // Frames until the duel ended and the server has sent everything (or
    // two virtual minutes); the virtual ms played.
    int64_t playToTheEnd() {
        const int64_t start = clock.nowMs();
        for (int f = 0; f < 30 * 120; ++f) {
            frame();
            if (f % 30 == 0) sample();
            if (duel->loadedResults && duel->pendingRules.empty() && !server->hasPending()) break;
        }
        return clock.nowMs() - start;
    }

    std::unique_ptr<vh::test::ScenarioServer> server;
    std::shared_ptr<vh::test::SeatedDuel> duel;
};

// The full duel on the GLES path; `frames_drawn` and `ms_per_drawn_frame`
// say what the drawing cost, beside the speed and the memory of this
// benchmark alone (Meter). With `floor`, the textured-quad program draws as
// many frames afterwards (`floor_peak_rss_kb`), and `above_floor_kb` is what
// the client held beyond it. Each duel's resident memory at its end is
// `rss_after_duel_<n>`, so duels played one after another in one process
// show whether it grows.
void replayGles(benchmark::State& state, Pace pace, bool floor = false) {
    resetPeakRss();
    Meter meter;
    double virtualMs = 0;
    double wallMs = 0;
    double drawn = 0;
    int duels = 0;
    double skipped = 0;
    double drawnSeconds = 0;
    for (auto _ : state) {
        GlReplay rig(pace, meter);
        if (!rig.gl.ok() || !rig.renderer.ok()) {
            state.SkipWithError("no GLES context on this display driver");
            return;
        }
        if (!rig.start(VH_SCENARIO_DIR "/duel-combat.txt")) {
            state.SkipWithError("the full duel does not start");
            return;
        }
        const auto start = std::chrono::steady_clock::now();
        const int64_t played = rig.playToTheEnd();
        const auto end = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
        virtualMs += static_cast<double>(played);
        wallMs += std::chrono::duration<double, std::milli>(end - start).count();
        drawn += rig.drawn;
        ++duels;
        state.counters["rss_after_duel_" + std::to_string(duels)] = rssKb();
        skipped += rig.renderer.framesSkipped();
        drawnSeconds += rig.drawnSeconds;
    }
    const auto runs = static_cast<double>(state.iterations());
    state.counters["virtual_to_wall"] = wallMs > 0 ? virtualMs / wallMs : 0;
    state.counters["virtual_duel_ms"] = virtualMs / runs;
    state.counters["frames_drawn"] = drawn / runs;
    // Frames the renderer left out while the driver was two frames behind.
    state.counters["frames_skipped"] = skipped / runs;
    state.counters["ms_per_drawn_frame"] = drawn > 0 ? 1000 * drawnSeconds / drawn : 0;
    meter.report(state);
    if (floor) meter.reportFloor(state, static_cast<int>(drawn / runs));
}

void BM_FullDuelGles(benchmark::State& state) {
    replayGles(state, Pace::Wall);
}
BENCHMARK(BM_FullDuelGles)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

// Every virtual frame drawn and presented: what a frame costs the renderer
// and the driver, not a speed the player would see. The replay waits for
// the driver to take each frame, so no more than two are in flight.
void BM_FullDuelGlesEveryStepDrawn(benchmark::State& state) {
    replayGles(state, Pace::EveryStep, true);
}
BENCHMARK(BM_FullDuelGlesEveryStepDrawn)
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// The full duel as a player is shown it, 30 frames a virtual second.
void BM_FullDuelGlesRealTime(benchmark::State& state) {
    replayGles(state, Pace::RealTime, true);
}
BENCHMARK(BM_FullDuelGlesRealTime)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

// Three such duels in one process, one client after another: the memory
// after each must not climb with the duels played.
void BM_ThreeFullDuelsGlesEveryStepDrawn(benchmark::State& state) {
    replayGles(state, Pace::EveryStep);
}
BENCHMARK(BM_ThreeFullDuelsGlesEveryStepDrawn)
    ->UseManualTime()
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

// The hub of a kingdom member with news and mail waiting, its reveals,
// pulsing buttons and chat balloon running, for 10,000 frames of 1/30 s,
// every frame that changed drawn as in real time.
struct HubRun : GlClient {
    explicit HubRun(Meter& meter) : GlClient(Pace::RealTime, meter) {
        startCards(platform());
        enterWorld();
        app->globalPlayer = "Mirabel";
        app->player().apply([&](vh::PlayerRecord& r) {
            r.globalPlayerProfession = "PRF-WIZARD";
            r.globalPlayerLevel = 4;
            r.globalPlayerGold = 1250;
            r.globalKingdomId = "K1";
            r.hasActiveAttacks = true;
        });
        app->newsPending = true;
        app->player().apply([&](vh::PlayerRecord& r) { r.globalForbidenSkills.emplace(); });
        app->friends().replace({});
        hub = std::dynamic_pointer_cast<vh::VHRooms>(app->transitionTo(std::nullopt, "VHRooms"));
        tcp->last()->pushData("rc,message.rhasnew,0,0,\"rc=true&hasnew=1&\"@#@");
    }
    void frame() {
        clock.advance(33);
        loop.step();
    }
    std::shared_ptr<vh::VHRooms> hub;
};

void BM_HubGles10000Frames(benchmark::State& state) {
    resetPeakRss();
    Meter meter;
    int drawn = 0;
    for (auto _ : state) {
        HubRun rig(meter);
        if (!rig.gl.ok() || !rig.renderer.ok() || !rig.hub) {
            state.SkipWithError("no GLES context on this display driver, or no hub");
            return;
        }
        const auto start = std::chrono::steady_clock::now();
        for (int f = 0; f < 10000; ++f) {
            rig.frame();
            if (f % 30 == 0) rig.sample();
        }
        const auto end = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
        drawn = rig.drawn;
        state.counters["ms_per_drawn_frame"] = drawn > 0 ? 1000 * rig.drawnSeconds / drawn : 0;
    }
    state.counters["frames_drawn"] = drawn;
    meter.report(state);
    meter.reportFloor(state, drawn);
}
BENCHMARK(BM_HubGles10000Frames)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
