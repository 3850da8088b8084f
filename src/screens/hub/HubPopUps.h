#pragma once

#include <functional>
#include <memory>
#include <string_view>

namespace vh {

class ScreenBase;
class Vorhast;

// What the hub's own pop-ups tell the screen that opened them. Each call is
// the opener's, held through it: once the opener is gone or unloaded a call
// does nothing (and `covered` says no).
struct OpenerCalls {
    // The pop-up closed.
    std::function<void()> closed;
    // The player joined a tournament from the pop-up.
    std::function<void()> joined;
    // Another pop-up lies over the opener, so taps on this one are ignored.
    std::function<bool()> covered;
};

// A pop-up that takes its opener's calls once it is built.
class CallsItsOpener {
  public:
    virtual ~CallsItsOpener() = default;
    virtual void callOpener(OpenerCalls calls) = 0;
};

// Opens `name` over the current screens and gives it `calls`, held while
// `opener` lives. Null when the client cannot build it.
std::shared_ptr<ScreenBase> openCallingBack(Vorhast& app, ScreenBase& opener, std::string_view name,
                                            OpenerCalls calls);

}  // namespace vh
