#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/storage/FilePreferenceStore.h"

// Any preference file must decode without a crash, and what it decodes to
// must survive a write and a re-read unchanged.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const auto values = vh::FilePreferenceStore::decode(text);
    const auto again = vh::FilePreferenceStore::decode(vh::FilePreferenceStore::encode(values));
    if (again != values) std::abort();
    return 0;
}
