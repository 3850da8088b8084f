#pragma once

#include "platform/system/OrientationService.h"

namespace vh {

// The landscape lock of the iOS build: the client is laid out for a wide
// stage, so the device may show it only in landscape.
class VorhastSetStage {
  public:
    // Locks the device to landscape; may throw or be refused.
    explicit VorhastSetStage(OrientationService& orientation);

    // The start-up step: the lock only in the iOS build, before the window
    // is made. A lock that fails is ignored and the device keeps turning
    // freely. True when the lock was asked for.
    static bool applyFor(bool isIOS, OrientationService& orientation);
};

}  // namespace vh
