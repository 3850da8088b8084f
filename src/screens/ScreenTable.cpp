#include "screens/ScreenTable.h"

#include "core/ScreenFactory.h"

namespace vh {

void addAllScreens(ScreenFactory& factory) {
    // Each subsystem adds the screens it builds here, one line a screen:
    //   factory.addClassic<VHRooms>("VHRooms");
    //   factory.addGpu<VHDuelEx>("VHDuelEx");
    // and links its library into vh_screen_table. The core's own windows are
    // added by the application object itself.
    (void)factory;
}

}  // namespace vh
