#include "core/Vorhast.h"

namespace vh {

Vorhast::Vorhast(Services services, VorhastScreenPlatform screens)
    : baseURL(screens.baseURL), services_(services), platform_(std::move(screens)) {
    initScreenPart();
}

Vorhast::~Vorhast() {
    detachScreens();
    // Nothing the platform still holds may call back into a destroyed
    // application: the socket's handlers go, pending probes are cancelled,
    // and the timers stop with their owners below.
    disconnectAll();
    for (auto id : probes_) services_.http.cancel(id);
}

}  // namespace vh
