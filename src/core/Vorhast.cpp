#include "core/Vorhast.h"

#include "core/GpuStarter.h"
#include "platform/gpu/GpuLayer.h"
#include "platform/runtime/Guarded.h"

namespace vh {

namespace {

// A client without a media layer still has caches to call: ones that hold
// nothing.
std::shared_ptr<MediaCaches> withCaches(VorhastScreenPlatform& p) {
    if (!p.caches) p.caches = std::make_shared<MediaCaches>();
    return p.caches;
}

}  // namespace

Vorhast::Vorhast(Services services, VorhastScreenPlatform screens)
    : baseURL(screens.baseURL),
      services_(services),
      platform_(std::move(screens)),
      switcher_(*this, std::move(platform_.screens), withCaches(platform_), platform_.gpuClock),
      connection_(services, *this, switcher_),
      gpu_(platform_.gpuDevice) {
    baseURLCheckInternet = platform_.checkInternetURL;
    initScreenPart();
    platform_.kit->setTextureSource([this]() -> TexturePool* {
        GpuLayer* layer = gpu_.layer();
        return layer ? &layer->textures() : nullptr;
    });
}

Vorhast::~Vorhast() {
    platform_.kit->setTextureSource({});
    switcher_.detachScreens();
    gpu_.dispose();
    // Nothing the platform still holds may call back into a destroyed
    // application: pending probes are cancelled, the connection lets go of
    // its socket with its own end, and the timers stop with their owners.
    for (auto id : probes_) services_.http.cancel(id);
}

GpuStarter* Vorhast::gpuRoot() const {
    return gpu_.root();
}

Vorhast* Vorhast::getParentVorhastFromLocal() {
    bool yes = false;
    runGuarded([&] { yes = switcher_.screensKnowApplication(); });
    return yes ? this : nullptr;
}

}  // namespace vh
