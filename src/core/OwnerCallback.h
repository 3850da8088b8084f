#pragma once

#include <memory>

#include "core/ScreenBase.h"
#include "platform/runtime/Guarded.h"

namespace vh {

// A window laid over the screen that opened it (a stock dialog, the message
// box, the tutorial overlay), which it calls back. It ends with that screen.
class OwnedWindow {
  public:
    virtual ~OwnedWindow() = default;
    // Held weakly: a window never keeps its opener alive.
    std::weak_ptr<ScreenBase> owner;
};

// Calls back the opener of a window laid over it, while it still exists and
// is loaded. An opener that ended before its window (a classic one below it
// is unloaded first by unloadAllScreens, or it closed itself) has let go of
// the application and is never used again. A failure inside the opener's
// callback is the opener's: it ends that call only, so the window still
// finishes closing.
template <class F>
void callOwner(const std::weak_ptr<ScreenBase>& owner, F&& f) {
    if (auto s = owner.lock(); s && !s->isUnloaded) runGuarded([&] { f(*s); });
}

}  // namespace vh
