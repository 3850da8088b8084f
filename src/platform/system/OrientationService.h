#pragma once

namespace vh {

// Which ways up the device may turn the client. Asked once, before the
// window exists, since a phone fixes its allowed orientations when the
// window is made.
class OrientationService {
  public:
    virtual ~OrientationService() = default;
    // Allow only the two landscape orientations: a device held upright is
    // turned to landscape rotated to the right, and later turns towards
    // portrait are refused. False when the device did not take it.
    virtual bool lockLandscape() = 0;
};

}  // namespace vh
