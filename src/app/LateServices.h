#pragma once

#include <memory>
#include <string>

#include "platform/audio/Audio.h"
#include "platform/net/HttpClient.h"
#include "platform/storage/CredentialStore.h"
#include "platform/storage/FileStore.h"

namespace vh {

// The services the client makes only after its first frame, built into a
// library of their own that is opened then: the sound mixer and the HTTP
// library bring some forty shared libraries (codecs, TLS, Kerberos, LDAP),
// the keyring a few more (the desktop's object system and its bus), whose
// loading and set-up the first picture would otherwise wait for.
struct LateServiceMakers {
    // The mixer with the packaged effects decoded; silent when the device
    // cannot be opened.
    std::shared_ptr<Audio> (*audio)(const FileStore& packaged);
    std::shared_ptr<HttpClient> (*http)();
    // The desktop keyring.
    std::shared_ptr<CredentialStore> (*credentials)();
};

// The library's file name, looked for beside the running binary.
inline constexpr const char* kLateServicesLibrary = "libvorhast_services.so";
// The name the library gives its makers under.
inline constexpr const char* kLateServicesSymbol = "vhLateServiceMakers";

// Opens the library once and gives its makers; null, with the reason in
// `error`, when it cannot be opened.
const LateServiceMakers* lateServiceMakers(std::string& error);

}  // namespace vh
