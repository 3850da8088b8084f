#pragma once

#include <map>

#include "platform/storage/PreferenceStore.h"

namespace vh {

// The part every preference store shares: the values, held in memory in name
// order. A store only says how flush() writes them through.
class MapPreferenceStore : public PreferenceStore {
  public:
    std::optional<std::string> get(const std::string& property) const override;
    bool set(const std::string& property, const std::string& value) override;
    bool remove(const std::string& property) override;
    std::vector<std::string> properties() const override;

  protected:
    std::map<std::string, std::string>& values() { return values_; }
    const std::map<std::string, std::string>& values() const { return values_; }

  private:
    std::map<std::string, std::string> values_;
};

}  // namespace vh
