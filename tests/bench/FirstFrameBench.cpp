// Start to first swap: the client against a bare SDL + GL program, each
// started as a new process (so loading, the driver and the window all count)
// several times in turn; the medians and their ratio are reported. A third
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

// Milliseconds from starting the program to the swap it reports; < 0 on failure.
double startToSwapMs(const std::vector<std::string>& args) {
    int out[2];
    if (pipe(out) != 0) return -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    const long long start = nowNs();
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    std::string text;
    char buf[64];
    for (ssize_t n; (n = read(out[0], buf, sizeof buf)) > 0;)
        text.append(buf, static_cast<size_t>(n));
    close(out[0]);
    if (spawned != 0) return -1;
    int status = 0;
    waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || text.empty()) return -1;
    return static_cast<double>(std::stoll(text) - start) / 1e6;
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

void BM_FirstFrame(benchmark::State& state) {
    const auto folder =
        std::filesystem::temp_directory_path() / ("vh-first-frame-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    // A first run leaves the preference file a returning player has.
    startToSwapMs({VH_FIRST_FRAME_CLIENT, folder.string()});
    for (auto _ : state) {
        std::vector<double> client, bare, textured;
        for (int i = 0; i < 7; ++i) {
            bare.push_back(startToSwapMs({VH_FIRST_FRAME_BARE}));
            textured.push_back(startToSwapMs({VH_FIRST_FRAME_TEXTURED}));
            client.push_back(startToSwapMs({VH_FIRST_FRAME_CLIENT, folder.string()}));
        }
        if (std::min({*std::min_element(client.begin(), client.end()),
                      *std::min_element(bare.begin(), bare.end()),
                      *std::min_element(textured.begin(), textured.end())}) < 0) {
            state.SkipWithError("a program did not show its first frame");
            break;
        }
        state.counters["client_ms"] = median(client);
        state.counters["bare_ms"] = median(bare);
        state.counters["textured_ms"] = median(textured);
        state.counters["ratio"] = median(client) / median(bare);
        state.counters["textured_ratio"] = median(textured) / median(bare);
        state.counters["client_to_textured"] = median(client) / median(textured);
    }
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
}
BENCHMARK(BM_FirstFrame)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
