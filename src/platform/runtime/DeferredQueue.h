#pragma once

#include <functional>
#include <vector>

namespace vh {

// Work requested from inside a callback that must not run while the caller is
// still on the stack: unloading a screen from its own handler, destroying a
// display object from its own tween completion. The frame loop drains it at
// the end of every phase, so deferred work runs in the same turn, in the order
// it was asked for.
class DeferredQueue {
  public:
    void defer(std::function<void()> work);
    // Runs everything queued, including what the queued work queues in turn,
    // up to kMaxRounds rounds; whatever is left waits for the next drain.
    void drain();
    bool empty() const { return pending_.empty(); }

    static constexpr int kMaxRounds = 16;

  private:
    std::vector<std::function<void()>> pending_;
    bool draining_ = false;
};

}  // namespace vh
