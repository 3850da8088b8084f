// Start to first swap: the client binary against a bare SDL + GL program,
// each started as a new process (so loading, the driver and the window all
// count) several times in turn; the medians and their ratio are reported.
// The client is the binary players run, started with a small library
// preloaded that notes its first swap and ends it there, in a home of its
// own that a first run leaves as a returning player's, with no session bus
// and no sound device. A third
// program that only draws one window-sized picture tells how much of the
// difference the driver asks of any client that shows a picture
// (`textured_ratio`) and how much is the client's own (`client_to_textured`).
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

namespace {

long long nowNs() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<long long>(ts.tv_sec) * 1000000000LL + ts.tv_nsec;
}

// Milliseconds from starting the program to the swap it reports (the last
// line it prints); < 0 on failure. `env` is the child's environment.
double startToSwapMs(const std::vector<std::string>& args, const std::vector<std::string>& env) {
    int out[2];
    if (pipe(out) != 0) return -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    std::vector<char*> argv, envp;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    for (const std::string& e : env) envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);
    pid_t pid = 0;
    const long long start = nowNs();
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    std::string text;
    char buf[256];
    for (ssize_t n; (n = read(out[0], buf, sizeof buf)) > 0;)
        text.append(buf, static_cast<size_t>(n));
    close(out[0]);
    if (spawned != 0) return -1;
    int status = 0;
    waitpid(pid, &status, 0);
    while (!text.empty() && text.back() == '\n') text.pop_back();
    const std::string last = text.substr(text.find_last_of('\n') + 1);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || last.empty() ||
        last.find_first_not_of("0123456789") != std::string::npos)
        return -1;
    return static_cast<double>(std::stoll(last) - start) / 1e6;
}

// This process's environment with these entries in place of their names'.
std::vector<std::string> environmentWith(const std::vector<std::string>& entries) {
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        const std::string entry = *e;
        const std::string name = entry.substr(0, entry.find('=') + 1);
        if (std::none_of(entries.begin(), entries.end(),
                         [&](const std::string& x) { return x.starts_with(name); }))
            env.push_back(entry);
    }
    env.insert(env.end(), entries.begin(), entries.end());
    return env;
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

void BM_FirstFrame(benchmark::State& state) {
    const auto folder =
        std::filesystem::temp_directory_path() / ("vh-first-frame-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    const std::string home = folder.string();
    const std::vector<std::string> plain = environmentWith({});
    const std::vector<std::string> client = environmentWith(
        {"LD_PRELOAD=" VH_FIRST_FRAME_PROBE, "HOME=" + home, "XDG_DATA_HOME=" + home + "/data",
         "XDG_CONFIG_HOME=" + home + "/config", "SDL_AUDIODRIVER=dummy",
         // An address that names nothing: the keyring is never reached.
         "DBUS_SESSION_BUS_ADDRESS=unix:path=" + home + "/no-bus"});
    const std::vector<std::string> clientArgs = {VH_FIRST_FRAME_CLIENT, "--probe-url="};
    // A first run leaves the preference file a returning player has.
    startToSwapMs(clientArgs, client);
    for (auto _ : state) {
        std::vector<double> clientMs, bare, textured;
        for (int i = 0; i < 7; ++i) {
            bare.push_back(startToSwapMs({VH_FIRST_FRAME_BARE}, plain));
            textured.push_back(startToSwapMs({VH_FIRST_FRAME_TEXTURED}, plain));
            clientMs.push_back(startToSwapMs(clientArgs, client));
        }
        if (std::min({*std::min_element(clientMs.begin(), clientMs.end()),
                      *std::min_element(bare.begin(), bare.end()),
                      *std::min_element(textured.begin(), textured.end())}) < 0) {
            state.SkipWithError("a program did not show its first frame");
            break;
        }
        state.counters["client_ms"] = median(clientMs);
        state.counters["bare_ms"] = median(bare);
        state.counters["textured_ms"] = median(textured);
        state.counters["ratio"] = median(clientMs) / median(bare);
        state.counters["textured_ratio"] = median(textured) / median(bare);
        state.counters["client_to_textured"] = median(clientMs) / median(textured);
    }
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
}
BENCHMARK(BM_FirstFrame)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
