#pragma once

#include "core/VHScreen.h"
#include "screens/characters/SubWindowHost.h"

namespace vh {

// What opens under the hub's name until the hub itself is built: the city
// picture, the chosen character, the playing phase's connection policy and
// the options dialog with its way back.
class HubStandIn : public VHScreen, public SubWindowHost {
  public:
    using VHScreen::VHScreen;

    void startLoad() override;
    void subWindowClosed() override;
    void btnPreferencesClicked();
};

}  // namespace vh
