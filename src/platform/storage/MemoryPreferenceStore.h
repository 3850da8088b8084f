#pragma once

#include <map>

#include "platform/storage/PreferenceStore.h"

namespace vh {

// The headless store: values live in memory; a test can count the
// write-throughs and make the "device" refuse them.
class MemoryPreferenceStore final : public PreferenceStore {
  public:
    std::optional<std::string> get(const std::string& property) const override;
    bool set(const std::string& property, const std::string& value) override;
    bool remove(const std::string& property) override;
    bool flush() override;
    std::vector<std::string> properties() const override;

    // Number of write-throughs so far (successful or refused).
    int writeCount() const { return writeCount_; }
    // While set, every write-through fails; values still change in memory.
    void setRefuseWrites(bool refuse) { refuseWrites_ = refuse; }

  private:
    std::map<std::string, std::string> values_;
    int writeCount_ = 0;
    bool refuseWrites_ = false;
};

}  // namespace vh
