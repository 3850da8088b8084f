#pragma once

#include "platform/display/Container.h"

namespace vh {

class Vorhast;

// The root of the GPU display list ("GpuStart"); GPU screens are its
// children.
class GpuStarter : public Container {
  public:
    GpuStarter() { setName("GpuStart"); }
    Vorhast* parentVorhast = nullptr;
    // Called after every context creation; nothing to load in this build.
    virtual void loadContent() {}
};

}  // namespace vh
