/*
 * Answers reads from the map in memory; a change edits the map first, then returns what flush()
 * reports.
 */
#include "platform/storage/MapPreferenceStore.h"

namespace vh {

std::optional<std::string> MapPreferenceStore::get(const std::string& property) const {
    auto it = values_.find(property);
    if (it == values_.end()) return std::nullopt;
    return it->second;
}

bool MapPreferenceStore::set(const std::string& property, const std::string& value) {
    // Stays in the map even when flush() fails, so get() returns the new value after a false.
    values_[property] = value;
    return flush();
}

bool MapPreferenceStore::remove(const std::string& property) {
    values_.erase(property);
    return flush();
}

std::vector<std::string> MapPreferenceStore::properties() const {
    std::vector<std::string> out;
    out.reserve(values_.size());
    for (const auto& [property, value] : values_) out.push_back(property);
    return out;
}

}  // namespace vh
