#pragma once

#include <vector>

#include "platform/runtime/EventSource.h"
#include "platform/window/AppEvents.h"

namespace vh {

// Events a test queues; they reach the handlers on the next frame, in order,
// as window events would.
class HeadlessEvents final : public EventSource {
  public:
    enum class Kind { Quit, Activate, Deactivate, Expose };

    explicit HeadlessEvents(AppEvents handlers) : handlers_(std::move(handlers)) {}
    void push(Kind kind) { queued_.push_back(kind); }
    void pumpEvents() override;

  private:
    AppEvents handlers_;
    std::vector<Kind> queued_;
};

}  // namespace vh
