#include "platform/storage/MemoryCredentialStore.h"

#include <utility>

namespace vh {

void MemoryCredentialStore::read(const std::string& key, ReadDone done) {
    std::optional<std::string> secret;
    if (available_) secret = peek(key);
    answers_.push_back([done = std::move(done), secret = std::move(secret)] {
        if (done) done(secret);
    });
}

void MemoryCredentialStore::write(const std::string& key, const std::string& secret,
                                  WriteDone done) {
    const bool ok = available_;
    if (ok) secrets_[key] = secret;
    answers_.push_back([done = std::move(done), ok] {
        if (done) done(ok);
    });
}

void MemoryCredentialStore::erase(const std::string& key, WriteDone done) {
    const bool ok = available_;
    if (ok) secrets_.erase(key);
    answers_.push_back([done = std::move(done), ok] {
        if (done) done(ok);
    });
}

void MemoryCredentialStore::poll() {
    // Answers queued by a callback wait for the next poll, like the real
    // store's; only those due at the start of the turn run now.
    auto due = std::move(answers_);
    answers_.clear();
    for (auto& answer : due) answer();
}

bool MemoryCredentialStore::completePending(std::chrono::milliseconds limit) {
    // Answers may start further operations; the limit ends a chain of them.
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!answers_.empty()) {
        if (std::chrono::steady_clock::now() >= end) return false;
        poll();
    }
    return true;
}

std::optional<std::string> MemoryCredentialStore::peek(const std::string& key) const {
    auto it = secrets_.find(key);
    if (it == secrets_.end()) return std::nullopt;
    return it->second;
}

}  // namespace vh
