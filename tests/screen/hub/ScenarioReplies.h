#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "standin/Accounts.h"
#include "standin/Scenario.h"

namespace vh::test {

// A stand-in scenario answering the request lines a screen test reads from
// the client ("rule params"), block by block as the stand-in server does:
// the blocks of the character that logged in to the world, then, for a
// scenario that keeps accounts, the accounts.
struct ScenarioReplies {
    // Who answered a line.
    enum class Answer { None, Block, Accounts };

    // A scenario text, or a file of the stand-in's folder; the test fails
    // when it does not parse.
    void parse(const std::string& text, const std::string& what = "scenario") {
        std::string error;
        auto s = standin::Scenario::parse(text, &error);
        ASSERT_TRUE(s) << what << ": " << error;
        use(std::move(*s));
    }
    void load(const std::string& file) {
        std::string error;
        auto s = standin::Scenario::load(std::string(VH_SCENARIO_DIR) + "/" + file, &error);
        ASSERT_TRUE(s) << file << ": " << error;
        use(std::move(*s));
    }
    // Runs the block that answers one line: its messages go to `send`, its
    // delays to `wait` (skipped without one).
    Answer answer(const std::string& line, const std::function<void(const std::string&)>& send,
                  const std::function<void(int64_t)>& wait = {}) {
        const auto space = line.find(' ');
        const std::string rule = line.substr(0, space);
        const std::string params = space == std::string::npos ? "" : line.substr(space + 1);
        if (rule == "rlogin") {
            const auto p = standin::paramsOf(params);
            const auto nick = p.find("nick");
            character = nick == p.end() ? std::string() : nick->second;
        }
        if (const auto* block = scenario.ruleFor(rule, params, uses, character)) {
            for (const auto& a : block->actions) {
                if (a.kind == standin::Action::Kind::Send) send(a.bytes);
                if (a.kind == standin::Action::Kind::Delay && wait) wait(a.amount);
            }
            return Answer::Block;
        }
        if (!accounts) return Answer::None;
        auto reply = accounts->answer(rule, params);
        if (!reply) return Answer::None;
        send(*reply);
        return Answer::Accounts;
    }

    standin::Scenario scenario;
    std::vector<int> uses;
    // The nick of the last world login, whose `as` section answers.
    std::string character;
    std::unique_ptr<standin::Accounts> accounts;

  private:
    void use(standin::Scenario s) {
        scenario = std::move(s);
        uses.clear();
        character.clear();
        accounts.reset();
        if (scenario.keepsAccounts) {
            accounts = std::make_unique<standin::Accounts>(scenario.accounts);
        }
    }
};

// A screen fixture whose requests a stand-in scenario answers as the
// stand-in plays it: every request the client writes is answered by its
// blocks (their delays pass on the fixture's clock), round after round
// until the client asks nothing more or `Rounds` have gone, each round's
// answers taken over `Frames` frames.
template <class Fixture, int Rounds = 6, int Frames = 3>
class ServedByScenario : public Fixture {
  protected:
    void serve() {
        for (int round = 0; round < Rounds; ++round) {
            const auto lines = this->sentRequests();
            if (lines.empty()) return;
            for (const auto& line : lines) {
                replies.answer(
                    line, [&](const std::string& bytes) { this->serverSends(bytes); },
                    [&](int64_t ms) { this->advance(ms); });
            }
            this->runFrames(Frames);
        }
    }
    // The scenario's blocks of that character answer from now on.
    void loginAs(const std::string& nick) {
        replies.answer("rlogin nick=" + nick, [](const std::string&) {});
    }
    ScenarioReplies replies;
};

}  // namespace vh::test
