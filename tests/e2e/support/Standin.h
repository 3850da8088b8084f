#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "e2e/support/ChildProcess.h"

namespace vh::e2e {

// The stand-in servers as their own process (vh_standin_server), with the
// journal of what they received.
class Standin {
  public:
    struct Options {
        // The scenario's text; the demo session when empty.
        std::string scenario;
        // What the server map address gives: ok, invalid, error, silent.
        std::string map = "ok";
        // Content trees served before the build's own: the names of the
        // trees under <build>/standin-news ("failing", "missing-slide"...).
        std::vector<std::string> contentFirst;
    };
    // Its files in `workDir` are named after `tag`, so a test that starts
    // several keeps the logs of each.
    Standin(const std::filesystem::path& workDir, const std::string& tag, Options options);
    ~Standin();

    // Whether it printed "ready"; the addresses are known then.
    bool ok() const { return !mapUrl_.empty(); }
    pid_t pid() const { return process_ ? process_->pid() : -1; }
    const std::string& mapUrl() const { return mapUrl_; }
    // The folder address of the kingdoms' emblems, for --emblem-url.
    const std::string& emblemsUrl() const { return emblemsUrl_; }
    int accountPort() const { return accountPort_; }
    int worldPort() const { return worldPort_; }

    // The journal's lines so far: "http GET ...", "account 1 open", ...
    std::vector<std::string> journal() const;
    // Waits until a journal line holds `text`; false after `timeout`.
    bool waitForJournal(const std::string& text,
                        std::chrono::milliseconds timeout = std::chrono::seconds(20)) const;
    // How many journal lines hold `text`, and a wait until `count` do.
    int linesWith(const std::string& text) const;
    bool waitForLines(const std::string& text, int count,
                      std::chrono::milliseconds timeout = std::chrono::seconds(30)) const;

    ChildProcess& process() { return *process_; }

  private:
    std::filesystem::path journalPath_;
    std::unique_ptr<ChildProcess> process_;
    std::string mapUrl_;
    std::string emblemsUrl_;
    int accountPort_ = 0;
    int worldPort_ = 0;
};

}  // namespace vh::e2e
