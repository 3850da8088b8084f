#pragma once

namespace vh {

// The first phase of every frame: delivers what the window system queued
// (quit, focus, input) to its handlers. Never blocks.
class EventSource {
  public:
    virtual ~EventSource() = default;
    virtual void pumpEvents() = 0;
};

}  // namespace vh
