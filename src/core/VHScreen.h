#pragma once

#include "core/ScreenBase.h"

namespace vh {

// Base of every classic-layer screen: full screens, pop-ups, the chat panels,
// the stock dialogs and the tutorial overlay.
class VHScreen : public ScreenBase {
  public:
    explicit VHScreen(Vorhast* parent) : ScreenBase(parent, ScreenLayer::Classic) {}
};

}  // namespace vh
