/*
 * Counts every flush(), refused ones included; no device is involved.
 */
#include "platform/storage/MemoryPreferenceStore.h"

namespace vh {

bool MemoryPreferenceStore::flush() {
    ++writeCount_;
    return !refuseWrites_;
}

}  // namespace vh
