#pragma once

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace vh::e2e {

// A program the test starts, with its output in files, stopped by its
// process id when the test ends whatever happened: first asked (SIGTERM),
// then, after a grace time, killed. Should the test process die first, the
// program is killed with it.
class ChildProcess {
  public:
    struct Options {
        std::vector<std::string> command;
        // Added to, or replacing, the test's own environment.
        std::map<std::string, std::string> env;
        // Where its standard output and error go; empty: /dev/null.
        std::filesystem::path out;
        std::filesystem::path err;
        // An extra descriptor the child keeps open under the same number.
        int keepFd = -1;
    };
    // The exit of a process: a status, or the signal that ended it.
    struct Exit {
        int status = -1;
        int signal = 0;
        bool clean() const { return signal == 0 && status == 0; }
    };

    explicit ChildProcess(Options options);
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    pid_t pid() const { return pid_; }
    bool started() const { return pid_ > 0; }
    // Whether it is still running; reaps it once it has ended.
    bool running();
    // Waits up to `timeout` for it to end by itself.
    std::optional<Exit> waitExit(std::chrono::milliseconds timeout);
    // Sends one signal; the exit is then read with waitExit.
    void signal(int sig);
    // SIGTERM, then SIGKILL after `grace`; gives how it ended.
    Exit stop(std::chrono::milliseconds grace = std::chrono::seconds(5));

  private:
    pid_t pid_ = -1;
    std::optional<Exit> exit_;
};

// Runs a command to its end (up to `timeout`) and gives its standard output;
// nothing when it could not run, failed or took too long.
std::optional<std::string> runCommand(const std::vector<std::string>& command,
                                      const std::map<std::string, std::string>& env,
                                      std::chrono::milliseconds timeout = std::chrono::seconds(10));

}  // namespace vh::e2e
