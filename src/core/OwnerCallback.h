#pragma once

#include <memory>

#include "core/VHScreen.h"
#include "core/VHScreenEx.h"
#include "platform/runtime/Guarded.h"

namespace vh {

// Calls back the opener of a window laid over it: the classic opener, then
// the GPU one, each while it still exists and is loaded. An opener that
// ended before its window (a classic one below it is unloaded first by
// unloadAllScreens, or it closed itself) has let go of the application and
// is never used again. A failure inside an opener's callback is the
// opener's: it ends that call only, so the window still finishes closing.
template <class F>
void callOwners(const std::weak_ptr<VHScreen>& classic, const std::weak_ptr<VHScreenEx>& gpu,
                F&& f) {
    if (auto s = classic.lock(); s && !s->isUnloaded) runGuarded([&] { f(*s); });
    if (auto s = gpu.lock(); s && !s->isUnloaded) runGuarded([&] { f(*s); });
}

}  // namespace vh
