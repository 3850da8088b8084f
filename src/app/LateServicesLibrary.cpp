// The library opened after the first frame: the real mixer, HTTP client and
// keyring.
#include "app/LateServices.h"
#include "core/sound/MusicTracks.h"
#include "platform/audio/MixerAudio.h"
#include "platform/net/CurlHttpClient.h"
#include "platform/storage/SecretCredentialStore.h"

namespace {

std::shared_ptr<vh::Audio> makeAudio(const vh::FileStore& packaged) {
    auto mixer = std::make_shared<vh::MixerAudio>();
    // Decoding happens before the mixer is handed out, so a caller never gets it half filled.
    vh::loadPackagedEffects(*mixer, packaged);
    return mixer;
}

std::shared_ptr<vh::HttpClient> makeHttp() {
    return std::make_shared<vh::CurlHttpClient>(vh::CurlHttpClient::Options{});
}

std::shared_ptr<vh::CredentialStore> makeCredentials() {
    return std::make_shared<vh::SecretCredentialStore>();
}

}  // namespace

// The extern "C" gives this const external linkage and an unmangled name, both needed for dlsym to
// find it by kLateServicesSymbol. The makers follow the field order of LateServiceMakers.
extern "C" __attribute__((visibility("default")))
const vh::LateServiceMakers vhLateServiceMakers{makeAudio, makeHttp, makeCredentials};
