#pragma once

#include "platform/runtime/EventSource.h"
#include "platform/window/AppEvents.h"

namespace vh {

// Drains SDL's event queue once per frame and reports what concerns the
// application. Needs SDL's video system (a GlWindow) to exist.
class SdlEvents final : public EventSource {
  public:
    explicit SdlEvents(AppEvents handlers) : handlers_(std::move(handlers)) {}
    void pumpEvents() override;

  private:
    AppEvents handlers_;
};

}  // namespace vh
