#pragma once

#include <deque>
#include <map>

#include "platform/storage/CredentialStore.h"

namespace vh {

// The headless credential store: secrets live in memory and every answer
// comes on the next poll(), as with the real store. setAvailable(false)
// plays a machine with no protected store.
class MemoryCredentialStore final : public CredentialStore {
  public:
    bool available() const override { return available_; }
    void read(const std::string& key, ReadDone done) override;
    void write(const std::string& key, const std::string& secret, WriteDone done) override;
    void erase(const std::string& key, WriteDone done) override;
    bool completePending(std::chrono::milliseconds limit) override;
    void poll() override;

    void setAvailable(bool available) { available_ = available; }
    // What is stored now (for tests), and how many answers are still due.
    std::optional<std::string> peek(const std::string& key) const;
    size_t pendingCount() const { return answers_.size(); }

  private:
    bool available_ = true;
    std::map<std::string, std::string> secrets_;
    std::deque<std::function<void()>> answers_;
};

}  // namespace vh
