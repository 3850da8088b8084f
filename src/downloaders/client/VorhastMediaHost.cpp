/*
 * Answers the loaders' questions about the running client by locking a weak reference at each
 * call, so a client that goes away is noticed at the next read. Answers that depend on the client
 * have a fallback for the time without one, while the version and the time need none.
 */
#include "downloaders/client/VorhastMediaHost.h"

#include "core/Vorhast.h"
#include "platform/gpu/GpuLayer.h"

namespace vh {

MediaLayer::Settings VorhastMediaHost::settingsFor(const BuildSettings& flags) {
    MediaLayer::Settings s;
    s.deviceCache = flags.isAndroid || flags.isInstaller;
    s.maxImagesCached = Vorhast::maxImagesCached;
    s.textureLimits = {Vorhast::maxTexturesCached, Vorhast::maxCardsCached,
                       Vorhast::maxCardsCachedLow};
    return s;
}

void VorhastMediaHost::attach(std::weak_ptr<Vorhast> client, MediaLayer& media) {
    client_ = std::move(client);
    media.setPendingReporter([](bool gpu, int count) {
        if (gpu) {
            Vorhast::reportImagesPendingEx(count);
        } else {
            Vorhast::reportImagesPending(count);
        }
    });
}

bool VorhastMediaHost::fileCompatible() const {
    auto c = client_.lock();
    return !c || c->isFileCompatible;
}

bool VorhastMediaHost::gpuContextLoading() const {
    auto c = client_.lock();
    // Without a client the context counts as loading, which makes texture requests that check it
    // stop early.
    return !c || c->isGpuContextLoading;
}

std::string VorhastMediaHost::baseURL() const {
    auto c = client_.lock();
    return c ? c->baseURL : std::string();
}

std::string VorhastMediaHost::emblemBaseURL() const {
    auto c = client_.lock();
    return c ? c->baseURLKingdomLogos : std::string();
}

std::string VorhastMediaHost::appVersion() const {
    return Vorhast::appVersion;
}

int64_t VorhastMediaHost::epochMs() const {
    return clock_.epochMs();
}

TexturePool* VorhastMediaHost::textures() {
    auto c = client_.lock();
    GpuLayer* layer = c ? c->gpuLayer() : nullptr;
    // Null until the context is ready, so callers test the pointer at each use and do not keep it.
    return layer && layer->contextReady() ? &layer->textures() : nullptr;
}

}  // namespace vh
