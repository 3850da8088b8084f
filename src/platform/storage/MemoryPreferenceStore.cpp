#include "platform/storage/MemoryPreferenceStore.h"

namespace vh {

std::optional<std::string> MemoryPreferenceStore::get(const std::string& property) const {
    auto it = values_.find(property);
    if (it == values_.end()) return std::nullopt;
    return it->second;
}

bool MemoryPreferenceStore::set(const std::string& property, const std::string& value) {
    values_[property] = value;
    return flush();
}

bool MemoryPreferenceStore::remove(const std::string& property) {
    values_.erase(property);
    return flush();
}

bool MemoryPreferenceStore::flush() {
    ++writeCount_;
    return !refuseWrites_;
}

std::vector<std::string> MemoryPreferenceStore::properties() const {
    std::vector<std::string> out;
    out.reserve(values_.size());
    for (const auto& [name, value] : values_) out.push_back(name);
    return out;
}

}  // namespace vh
