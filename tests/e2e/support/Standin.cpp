#include "e2e/support/Standin.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <thread>

#include "e2e/support/Patience.h"

namespace vh::e2e {

namespace {

// A file that can't be opened gives no lines, so polling may begin before the process has created
// it.
std::vector<std::string> linesOf(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// Cuts after the last colon, so "host:8080" gives 8080; no digits there gives 0.
int portOf(const std::string& address) {
    return std::atoi(address.substr(address.rfind(':') + 1).c_str());
}

}  // namespace

Standin::Standin(const std::filesystem::path& workDir, const std::string& tag, Options options)
    : journalPath_(workDir / ("standin-" + tag + "-journal.txt")) {
    std::filesystem::path scenario = VH_E2E_DEMO_SCENARIO;
    if (!options.scenario.empty()) {
        scenario = workDir / ("standin-" + tag + "-scenario.txt");
        // The temporary stream closes at the end of this statement, so the text is written out
        // before the process starts.
        std::ofstream(scenario) << options.scenario;
    }
    const auto ports = workDir / ("standin-" + tag + "-out.txt");
    std::vector<std::string> args{VH_E2E_STANDIN, "--scenario", scenario.string(),    "--map",
                                  options.map,    "--journal",  journalPath_.string()};
    // A tree given replaces the default ones, which then follow it.
    if (!options.contentFirst.empty()) {
        for (const auto& tree : options.contentFirst) {
            args.push_back("--content");
            args.push_back((std::filesystem::path(VH_E2E_CONTENT_VARIANTS) / tree).string());
        }
        for (const char* tree : {VH_E2E_CONTENT_DIR, VH_E2E_PACKAGED_DIR}) {
            args.push_back("--content");
            args.push_back(tree);
        }
    }
    process_ = std::make_unique<ChildProcess>(ChildProcess::Options{
        std::move(args), {}, ports, workDir / ("standin-" + tag + "-err.txt")});
    const Deadline deadline(std::chrono::seconds(10));
    // A process that has ended prints nothing more, so its exit ends the wait early.
    while (!deadline.passed() && process_->running()) {
        const auto lines = linesOf(ports);
        if (!lines.empty() && lines.back() == "ready") {
            // Parsed only once "ready" is the last line, so no address is read half written:
            // "world host:4000" sets worldPort_ to 4000, while map and emblems keep the whole
            // address.
            for (const auto& line : lines) {
                std::istringstream words(line);
                std::string what, address;
                words >> what >> address;
                if (what == "account") accountPort_ = portOf(address);
                if (what == "world") worldPort_ = portOf(address);
                if (what == "map") mapUrl_ = address;
                if (what == "emblems") emblemsUrl_ = address;
            }
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

Standin::~Standin() = default;

std::vector<std::string> Standin::journal() const {
    return linesOf(journalPath_);
}

bool Standin::waitForJournal(const std::string& text, std::chrono::milliseconds timeout) const {
    const Deadline deadline(timeout);
    do {
        for (const auto& line : journal()) {
            if (line.find(text) != std::string::npos) return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    } while (!deadline.passed());
    return false;
}

int Standin::linesWith(const std::string& text) const {
    const auto lines = journal();
    return static_cast<int>(std::count_if(lines.begin(), lines.end(), [&](const std::string& l) {
        return l.find(text) != std::string::npos;
    }));
}

// Counts from the journal's start, so lines written before the call count too: to wait for one
// more, take linesWith(text) + 1 before the action.
bool Standin::waitForLines(const std::string& text, int count,
                           std::chrono::milliseconds timeout) const {
    const Deadline deadline(timeout);
    do {
        if (linesWith(text) >= count) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    } while (!deadline.passed());
    return false;
}

}  // namespace vh::e2e
