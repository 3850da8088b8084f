#pragma once

#include "core/ScreenBase.h"

namespace vh {

// Base of every GPU-layer screen (children of the GPU root). Its dialogs are
// classic windows laid over it, with a GPU dimming layer under them.
class VHScreenEx : public ScreenBase {
  public:
    explicit VHScreenEx(Vorhast* parent) : ScreenBase(parent, ScreenLayer::Gpu) {}
};

}  // namespace vh
