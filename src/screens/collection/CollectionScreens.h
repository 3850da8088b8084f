#pragma once

namespace vh {

class ScreenFactory;

// Registers the screens this subsystem builds, each with the opener the
// test that opens every screen uses.
void addCollectionScreens(ScreenFactory& factory);

}  // namespace vh
