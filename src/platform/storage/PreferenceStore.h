#pragma once

#include <optional>
#include <string>
#include <vector>

namespace vh {

// A persistent named key-value store of text values. A property that was
// never stored reads as none, which is not the empty text. Every change is
// written through to the device before the call returns, so the values
// survive a crash at any moment after it.
class PreferenceStore {
  public:
    virtual ~PreferenceStore() = default;
    // The stored text, or none when the property was never stored or removed.
    virtual std::optional<std::string> get(const std::string& property) const = 0;
    // Stores the value and writes the store through. False when the device
    // refused the write; the value is then still readable until restart.
    virtual bool set(const std::string& property, const std::string& value) = 0;
    // Removes the property (it reads as none afterwards) and writes through.
    virtual bool remove(const std::string& property) = 0;
    // Writes the store through without changing it.
    virtual bool flush() = 0;
    // The stored properties, in name order.
    virtual std::vector<std::string> properties() const = 0;
};

}  // namespace vh
