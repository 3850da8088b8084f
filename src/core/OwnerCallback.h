#pragma once

#include <functional>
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

// A result a window gives back to the screen that opened it (the window
// closed, a choice was made), as a callback the window may keep as long as
// it likes: it runs only while that screen is still there and loaded, and a
// failure inside it ends that call only, as with callOwner. The opener's
// `this` may be captured; a window never keeps its opener alive.
template <class... Args>
std::function<void(Args...)> whileOwnerLives(ScreenBase& owner, std::function<void(Args...)> f) {
    if (!f) return {};
    std::weak_ptr<ScreenBase> weak =
        std::static_pointer_cast<ScreenBase>(owner.weak_from_this().lock());
    return [weak = std::move(weak), f = std::move(f)](Args... args) {
        callOwner(weak, [&](ScreenBase&) { f(args...); });
    };
}

// The screen as the class (or interface) the caller knows it as; null when
// it is something else.
template <class T>
std::shared_ptr<T> screenAs(ScreenBase& s) {
    return std::dynamic_pointer_cast<T>(s.shared_from_this());
}

}  // namespace vh
