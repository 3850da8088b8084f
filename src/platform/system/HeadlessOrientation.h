#pragma once

#include "platform/system/OrientationService.h"

namespace vh {

// The headless device's orientation: records what was asked; a test can make
// it refuse.
class HeadlessOrientation final : public OrientationService {
  public:
    bool lockLandscape() override;

    // Scripting.
    void setRefuse(bool refuse) { refuse_ = refuse; }
    int landscapeLocks() const { return locks_; }

  private:
    bool refuse_ = false;
    int locks_ = 0;
};

}  // namespace vh
