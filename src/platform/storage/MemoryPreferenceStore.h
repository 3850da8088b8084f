#pragma once

#include "platform/storage/MapPreferenceStore.h"

namespace vh {

// The headless store: values live in memory; a test can count the
// write-throughs and make the "device" refuse them.
class MemoryPreferenceStore final : public MapPreferenceStore {
  public:
    bool flush() override;

    // Number of write-throughs so far (successful or refused).
    int writeCount() const { return writeCount_; }
    // While set, every write-through fails; values still change in memory.
    void setRefuseWrites(bool refuse) { refuseWrites_ = refuse; }

  private:
    int writeCount_ = 0;
    bool refuseWrites_ = false;
};

}  // namespace vh
