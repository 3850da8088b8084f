#pragma once

#include <cstdint>
#include <memory>

#include "core/VHScreen.h"
#include "platform/runtime/Timer.h"

namespace vh {

// The loading indicator: a spinner that turns until pictures have arrived,
// and closes itself after 3 s in any case. Opened only in builds with the
// loading indicator.
class VHLoading : public VHScreen {
  public:
    using VHScreen::VHScreen;
    static constexpr int kTickMs = 25;
    static constexpr float kDegreesPerTick = 6;
    static constexpr int64_t kMaxShownMs = 3000;

    void startAnim() override;
    // One tick of the spinner's timer.
    void timeTurnTimeActions();
    void unLoad() override;
    // The spinner's rotation in degrees.
    float angle() const { return angle_; }

  private:
    std::shared_ptr<DisplayObject> spinner_;
    std::unique_ptr<Timer> timer_;
    int64_t startMs_ = 0;
    float angle_ = 0;
    float size_ = 0;
    float centreX_ = 0, centreY_ = 0;
};

}  // namespace vh
