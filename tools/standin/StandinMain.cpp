// vh_standin_server --scenario FILE [--port N]
// Plays a game server on 127.0.0.1 from a scenario file until interrupted.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include "standin/StandinServer.h"

namespace {

volatile std::sig_atomic_t g_stop = 0;

void onSignal(int) {
    g_stop = 1;
}

}  // namespace

int main(int argc, char** argv) {
    std::string scenarioPath;
    int port = 0;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--scenario" && i + 1 < argc) {
            scenarioPath = argv[++i];
        } else if (arg == "--port" && i + 1 < argc) {
            port = std::atoi(argv[++i]);
        } else {
            std::fprintf(stderr, "usage: %s --scenario FILE [--port N]\n", argv[0]);
            return 2;
        }
    }
    if (scenarioPath.empty()) {
        std::fprintf(stderr, "usage: %s --scenario FILE [--port N]\n", argv[0]);
        return 2;
    }
    std::string error;
    auto scenario = vh::standin::Scenario::load(scenarioPath, &error);
    if (!scenario) {
        std::fprintf(stderr, "%s: %s\n", scenarioPath.c_str(), error.c_str());
        return 1;
    }
    vh::standin::StandinServer server(*scenario);
    if (!server.start(port, &error)) {
        std::fprintf(stderr, "cannot listen: %s\n", error.c_str());
        return 1;
    }
    std::printf("listening on 127.0.0.1:%d\n", server.port());
    std::fflush(stdout);
    std::signal(SIGINT, onSignal);
    std::signal(SIGTERM, onSignal);
    while (!g_stop) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    server.stop();
    return 0;
}
