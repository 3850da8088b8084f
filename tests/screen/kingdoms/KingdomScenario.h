#pragma once

#include <cstdint>
#include <string>

#include "../hub/ScenarioReplies.h"

namespace vh::test {

// A kingdom fixture whose requests a stand-in scenario answers as the
// stand-in plays it: every request the client writes is answered by its
// blocks, round after round until the client asks nothing more.
template <class Fixture>
class KingdomScenarioOf : public Fixture {
  protected:
    void serve() {
        for (int round = 0; round < 6; ++round) {
            const auto lines = this->sentRequests();
            if (lines.empty()) return;
            for (const auto& line : lines) {
                replies.answer(
                    line, [&](const std::string& bytes) { this->serverSends(bytes); },
                    [&](int64_t ms) { this->advance(ms); });
            }
            this->runFrames(3);
        }
    }
    // The scenario's blocks of that character answer from now on.
    void loginAs(const std::string& nick) {
        replies.answer("rlogin nick=" + nick, [](const std::string&) {});
    }
    ScenarioReplies replies;
};

}  // namespace vh::test
