// Any server text must give a package whose readers are safe to call and
// whose forms exclude each other.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "api/APIPackage.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    vh::APIPackage p(text);
    // The sizing guess reads the same untrusted text.
    if (vh::APIPackage::likelyLength(text) > 0 && !text.starts_with("col")) std::abort();
    if (p.isCollection() && (p.isExec() || p.rc() || !p.getDictionary().empty())) std::abort();
    if (!p.isCollection() && (p.getRowCnt() != 0 || p.totalCollectionCount() != -1)) std::abort();
    for (int i = 0; i < p.getRowCnt(); ++i) {
        const auto* row = p.getRow(i);
        if (!row) std::abort();
    }
    if (p.getRow(p.getRowCnt()) != nullptr || p.getRow(-1) != nullptr) std::abort();
    for (const auto& [key, value] : p.getDictionary()) {
        auto found = p.getParam(key);
        if (!found || *found != value) std::abort();
    }
    if (p.rc() && p.getDictionary().empty()) std::abort();
    return 0;
}
