#pragma once

namespace vh {

class ScreenFactory;

// Registers the screen of every module that is built into the client. The
// client and the screen tests that open every screen use this one table.
void addAllScreens(ScreenFactory& factory);

// Sets the class-wide state that the core and every module's screens keep
// from one screen to the next (openers' settings, seams, tutorial counts,
// queued messages, dialog sizes, the compact chat's fold) back to its
// initial values, for a client that stays while its screens come and go
// and must not carry one session's choices into the next. The text table
// and the GPU text state belong to the client's start and stay.
void resetClassWideState();

}  // namespace vh
