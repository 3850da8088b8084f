#include "core/Vorhast.h"

#include "core/GpuStarter.h"
#include "platform/gpu/GpuLayer.h"
#include "platform/runtime/Guarded.h"

namespace vh {

Vorhast::Vorhast(Services services, VorhastScreenPlatform screens)
    : baseURL(screens.baseURL),
      services_(services),
      connection_(services, *this, *this),
      platform_(std::move(screens)) {
    initScreenPart();
}

Vorhast::~Vorhast() {
    detachScreens();
    // Nothing the platform still holds may call back into a destroyed
    // application: pending probes are cancelled, the connection lets go of
    // its socket with its own end, and the timers stop with their owners.
    for (auto id : probes_) services_.http.cancel(id);
}

GpuStarter* Vorhast::gpuRoot() const {
    return gpuRoot_.get();
}

Vorhast* Vorhast::getParentVorhastFromLocal() {
    // A listener answers for itself, even once it has let go of the
    // application; without one, the hub or the chat panel may still hold it.
    auto known = [this] {
        if (screenEx_) return screenEx_->parentVorhast != nullptr;
        if (screen_) return screen_->parentVorhast != nullptr;
        for (std::string_view name : {"VHRooms", "VHChat"}) {
            if (auto s = std::dynamic_pointer_cast<ScreenBase>(classicScreens_->childByName(name)))
                return s->parentVorhast != nullptr;
        }
        return false;
    };
    bool yes = false;
    runGuarded([&] { yes = known(); });
    return yes ? this : nullptr;
}

bool Vorhast::hasReplyListener() {
    return screen_ != nullptr || screenEx_ != nullptr;
}

void Vorhast::packageArrived(const APIPackage& p) {
    // Only one of the pair is set; an unloaded listener hears nothing. The
    // receiver is chosen before delivery: a screen that a classic listener
    // opens while it handles the package, and that registers itself, does
    // not get the same package too.
    auto s = screen_ ? screen_ : screenEx_;
    if (s && !s->isUnloaded) runGuarded([&] { s->dataReceived(p); });
}

void Vorhast::connectionFailed() {
    // A GPU listener is never told: recovering is the connection's work.
    if (auto s = screen_; s && !s->isUnloaded) runGuarded([&] { s->notifyConnectionError(); });
}

}  // namespace vh
