#pragma once
// Benchmarks run as repetitions in a shuffled turn, their figures kept by
// benchmark so that a ratio is taken from the least of each. Other
// processes only ever add to a figure (their caches, a shared core), and on
// a busy machine they do so for seconds at a time: the least is the one
// they touched least, and the turn being shuffled spreads a busy spell over
// some repetitions of each benchmark instead of all of one.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstddef>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace vh::bench {

// Prints as the console does and keeps each repetition's `counter` by
// benchmark: the runs the library reports are the repetitions alone, not
// the trials it ran to choose their length.
class RepetitionsKept : public benchmark::ConsoleReporter {
  public:
    explicit RepetitionsKept(std::string counter)
        : ConsoleReporter(OO_Tabular), counter_(std::move(counter)) {}

    void ReportRuns(const std::vector<Run>& reports) override {
        ConsoleReporter::ReportRuns(reports);
        for (const Run& run : reports) {
            if (run.run_type != Run::RT_Iteration || run.error_occurred) continue;
            const auto it = run.counters.find(counter_);
            if (it == run.counters.end()) continue;
            // By function and argument: the full name carries the options too.
            const auto& name = run.run_name;
            figures_[name.function_name + (name.args.empty() ? "" : "/" + name.args)].push_back(
                it->second);
        }
    }

    // The least of a benchmark's repetitions, 0 when it did not run.
    double least(const std::string& name) const {
        const auto it = figures_.find(name);
        if (it == figures_.end() || it->second.empty()) return 0;
        return *std::min_element(it->second.begin(), it->second.end());
    }

  private:
    std::string counter_;
    std::map<std::string, std::vector<double>> figures_;
};

// Initialises the library with the repetitions taken in a shuffled turn,
// unless the command line says otherwise. The arguments are kept for the
// process, as the library may read them after this returns.
inline void initializeInterleaved(int argc, char** argv) {
    static std::vector<char*> args;
    args.assign(argv, argv + argc);
    static char interleaved[] = "--benchmark_enable_random_interleaving=true";
    if (std::none_of(args.begin(), args.end(), [](const char* a) {
            return std::string_view(a).starts_with("--benchmark_enable_random_interleaving");
        })) {
        args.insert(args.begin() + std::min<std::ptrdiff_t>(1, argc), interleaved);
    }
    int count = static_cast<int>(args.size());
    benchmark::Initialize(&count, args.data());
}

}  // namespace vh::bench
