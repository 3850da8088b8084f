#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "standin/Scenario.h"

namespace vh::test {

// A stand-in scenario answering the request lines a screen test reads from
// the client ("rule params"), block by block as the stand-in server does.
struct ScenarioReplies {
    // A scenario text, or a file of the stand-in's folder; the test fails
    // when it does not parse.
    void parse(const std::string& text, const std::string& what = "scenario") {
        std::string error;
        auto s = standin::Scenario::parse(text, &error);
        ASSERT_TRUE(s) << what << ": " << error;
        scenario = std::move(*s);
        uses.clear();
    }
    void load(const std::string& file) {
        std::string error;
        auto s = standin::Scenario::load(std::string(VH_SCENARIO_DIR) + "/" + file, &error);
        ASSERT_TRUE(s) << file << ": " << error;
        scenario = std::move(*s);
        uses.clear();
    }
    // Runs the block that answers one line: its messages go to `send`, its
    // delays to `wait` (skipped without one).
    void answer(const std::string& line, const std::function<void(const std::string&)>& send,
                const std::function<void(int64_t)>& wait = {}) {
        const auto space = line.find(' ');
        const auto* block = scenario.ruleFor(line.substr(0, space), line.substr(space + 1), uses);
        if (!block) return;
        for (const auto& a : block->actions) {
            if (a.kind == standin::Action::Kind::Send) send(a.bytes);
            if (a.kind == standin::Action::Kind::Delay && wait) wait(a.amount);
        }
    }

    standin::Scenario scenario;
    std::vector<int> uses;
};

}  // namespace vh::test
