#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <string>

#include "platform/runtime/Pollable.h"

namespace vh {

// The platform's protected store for secrets (the remembered password).
// Every operation answers on a later poll(), never inside the call, because
// the real store talks to another process. Where no protected store answers
// the operations still answer: a read gives none and a write reports false,
// so the secret is simply not remembered. A secret is never written to a
// plain file and never logged.
class CredentialStore : public Pollable {
  public:
    using ReadDone = std::function<void(std::optional<std::string> secret)>;
    using WriteDone = std::function<void(bool ok)>;

    // False once the store is known not to answer (the secret cannot be
    // remembered); true while it works or has not been tried yet.
    virtual bool available() const = 0;
    // Reads the secret under the key; none when nothing is stored.
    virtual void read(const std::string& key, ReadDone done) = 0;
    // Stores the secret under the key, replacing an earlier one.
    virtual void write(const std::string& key, const std::string& secret, WriteDone done) = 0;
    // Removes the secret under the key; true also when none was stored.
    virtual void erase(const std::string& key, WriteDone done) = 0;
    // Blocks until every operation started so far has answered, or `limit`
    // has passed; true when none is left. For the client's exit only: a
    // store that goes with pending operations cancels them, so a password
    // forgotten just before quitting would stay remembered.
    virtual bool completePending(std::chrono::milliseconds limit) = 0;
};

}  // namespace vh
