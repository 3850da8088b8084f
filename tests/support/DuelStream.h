#pragma once

#include <string>
#include <vector>

#include "platform/runtime/Random.h"
#include "standin/Scenario.h"

namespace vh::test {

// Packages a duel may be sent, bent the ways a server, a network or a
// stranger may bend them: taken from the duel's rule table in every form
// and from a recorded duel, with parameters dropped, swapped between keys,
// naming a foreign duel or nick, huge, or not numbers where numbers belong.
class DuelStream {
  public:
    // `recorded`: the messages of a recorded duel, without separators.
    explicit DuelStream(std::vector<std::string> recorded);
    // The next package's text, drawn from `random`.
    std::string next(Random& random) const;

  private:
    std::vector<std::string> recorded_;
};

// Every message a scenario's blocks send, without its separator, in the
// order of the file.
std::vector<std::string> scenarioMessages(const standin::Scenario& scenario);

}  // namespace vh::test
