#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "Seconds.h"
#include "platform/classic/ClassicPresenter.h"
#include "platform/render/GlRenderer.h"
#include "screens/ScreenTable.h"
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

// The client as it runs: the GLES renderer on the offscreen driver, the
// media layer's real caches on the stand-in's content pictures and the
// packaged catalogue's card views, the world server played from the
// scenario on the headless socket. The duel is applied as fast as the
// process can, one virtual frame a step; the frame is drawn as the client's
// own loop draws it: recorded, drawn and presented only when it changed,
// and at most 30 times a second of wall time, as the loop never draws
// faster than that. (Every step drawing would measure 30 pictures a virtual
// second that no player could be shown at this speed.)
struct GlReplay : vh::test::CardClientRig {
    explicit GlReplay(bool everyStepDrawn) : CardClientRig(960, 540), everyStep(everyStepDrawn) {
        vh::VorhastScreenPlatform p;
        p.flags.isAndroid = true;
        loop.addClock(anim);
        p.gpuClock = anim;
        vh::addAllScreens(p.screens);
        p.screens.addGpu("VHDuelEx",
                         [](vh::Vorhast& v) { return std::make_shared<vh::test::SeatedDuel>(&v); });
        startCards(std::move(p));
        loop.setDraw([this] { draw(); });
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
    // The loop's drawing phase, as the client's scene and window do it.
    void draw() {
        const double now = vh::bench::seconds(CLOCK_MONOTONIC);
        if (!everyStep && now - lastDrawAt < 1.0 / 30) return;
        lastDrawAt = now;
        // Every step drawn waits for the driver to take the frame, where the
        // client's loop would skip it.
        while (everyStep && !renderer.readyForFrame())
            std::this_thread::sleep_for(std::chrono::microseconds(100));
        renderer.renderFrame(app->gpuLayer(),
                             renderer.readyForFrame() ? presenter.present(classic) : nullptr);
        if (!renderer.drewLastFrame()) return;
        gl.swap();
        sampleAnon();
        ++drawn;
        drawnSeconds += vh::bench::seconds(CLOCK_MONOTONIC) - now;
    }
    // Frames until the duel ended and the server has sent everything (or
    // two virtual minutes); the virtual ms played.
    int64_t playToTheEnd() {
        const int64_t start = clock.nowMs();
        for (int f = 0; f < 30 * 120; ++f) {
            frame();
            if (f % 30 == 0) sampleAnon();
            if (duel->loadedResults && duel->pendingRules.empty() && !server->hasPending()) break;
        }
        return clock.nowMs() - start;
    }

    void sampleAnon() { peakAnonKb = std::max(peakAnonKb, anonRssKb()); }

    bool everyStep;
    double peakAnonKb = 0;
    double lastDrawAt = -1;
    int drawn = 0;
    double drawnSeconds = 0;
    std::shared_ptr<vh::AnimClock> anim = std::make_shared<vh::AnimClock>();
    vh::ClassicPresenter presenter{device};
    vh::GlRenderer renderer{960, 540};
    std::unique_ptr<vh::test::ScenarioServer> server;
    std::shared_ptr<vh::test::SeatedDuel> duel;
};

// The full duel on the GLES path; `frames_drawn` and `ms_per_drawn_frame`
// say what the drawing cost, beside the speed and the peak memory of this
// benchmark alone. With `floor`, the textured-quad program draws as many
// frames afterwards (`floor_peak_rss_kb`), and `above_floor_kb` is what the
// client held beyond it. Each duel's resident memory at its end is
// `rss_after_duel_<n>`, so duels played one after another in one process
// show whether it grows.
void replayGles(benchmark::State& state, bool everyStepDrawn, bool floor = false) {
    resetPeakRss();
    double virtualMs = 0;
    double wallMs = 0;
    double drawn = 0;
    int duels = 0;
    double skipped = 0;
    double drawnSeconds = 0;
    double peakAnonKb = 0;
    for (auto _ : state) {
        GlReplay rig(everyStepDrawn);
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
        peakAnonKb = std::max(peakAnonKb, rig.peakAnonKb);
    }
    const auto runs = static_cast<double>(state.iterations());
    state.counters["virtual_to_wall"] = wallMs > 0 ? virtualMs / wallMs : 0;
    state.counters["virtual_duel_ms"] = virtualMs / runs;
    state.counters["frames_drawn"] = drawn / runs;
    // Frames the renderer left out while the driver was two frames behind.
    state.counters["frames_skipped"] = skipped / runs;
    state.counters["ms_per_drawn_frame"] = drawn > 0 ? 1000 * drawnSeconds / drawn : 0;
    const double peak = peakRssKb();
    state.counters["peak_rss_kb"] = peak;
    // Sampled once a virtual second and after each drawn frame, so at most
    // the true peak of the anonymous part.
    state.counters["peak_anon_kb"] = peakAnonKb;
    if (!floor) return;
    const double floorKb = floorPeakKb(static_cast<int>(drawn / runs));
    state.counters["floor_peak_rss_kb"] = floorKb;
    state.counters["above_floor_kb"] = floorKb > 0 ? peak - floorKb : 0;
}

void BM_FullDuelGles(benchmark::State& state) {
    replayGles(state, false);
}
BENCHMARK(BM_FullDuelGles)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

// Every virtual frame drawn and presented: what a frame costs the renderer
// and the driver, not a speed the player would see. The replay waits for
// the driver to take each frame, so no more than two are in flight.
void BM_FullDuelGlesEveryStepDrawn(benchmark::State& state) {
    replayGles(state, true, true);
}
BENCHMARK(BM_FullDuelGlesEveryStepDrawn)
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// Three such duels in one process, one client after another: the memory
// after each must not climb with the duels played.
void BM_ThreeFullDuelsGlesEveryStepDrawn(benchmark::State& state) {
    replayGles(state, true);
}
BENCHMARK(BM_ThreeFullDuelsGlesEveryStepDrawn)
    ->UseManualTime()
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
