#pragma once

#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "platform/storage/CredentialStore.h"

namespace vh {

// The credential store on the desktop's Secret Service (libsecret). Calls go
// out asynchronously; poll() runs the GLib main context without waiting, and
// the answers reach their callbacks from there. The first failure to reach
// the service marks the store unavailable: later calls answer at once (on
// the next poll) with none or false, so the secret is simply not remembered.
class SecretCredentialStore final : public CredentialStore {
  public:
    // `application` names the entries so they can be told apart in the
    // user's keyring; `timeout` bounds each call.
    explicit SecretCredentialStore(std::string application = "Vorhast",
                                   std::chrono::milliseconds timeout = std::chrono::seconds(20));
    ~SecretCredentialStore() override;
    SecretCredentialStore(const SecretCredentialStore&) = delete;
    SecretCredentialStore& operator=(const SecretCredentialStore&) = delete;

    bool available() const override;
    void read(const std::string& key, ReadDone done) override;
    void write(const std::string& key, const std::string& secret, WriteDone done) override;
    void erase(const std::string& key, WriteDone done) override;
    bool completePending(std::chrono::milliseconds limit) override;
    void poll() override;

    // What a call still waiting has to be told; shared with the C callbacks.
    struct Shared;

  private:
    std::shared_ptr<Shared> shared_;
};

}  // namespace vh
