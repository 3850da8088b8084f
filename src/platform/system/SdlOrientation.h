#pragma once

#include "platform/system/OrientationService.h"

namespace vh {

// The orientation through SDL's hint of allowed orientations, which the
// phone platforms read when the window is made and at every turn of the
// device; set it before the window is opened.
class SdlOrientation final : public OrientationService {
  public:
    bool lockLandscape() override;
};

}  // namespace vh
