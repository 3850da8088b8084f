#pragma once

namespace vh {

class ScreenFactory;

// Registers the screen of every module that is built into the client. The
// client and the screen tests that open every screen use this one table.
void addAllScreens(ScreenFactory& factory);

}  // namespace vh
