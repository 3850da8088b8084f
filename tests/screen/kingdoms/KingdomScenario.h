#pragma once

#include "../hub/ScenarioReplies.h"

namespace vh::test {

// A kingdom fixture whose requests a stand-in scenario answers.
template <class Fixture>
using KingdomScenarioOf = ServedByScenario<Fixture>;

}  // namespace vh::test
