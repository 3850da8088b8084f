#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vh {

// One row of the conquest map's built-in construction table, its texts in
// table order: the second is the construction's code, the fourth its kind
// ("VILLAGE" or "FORTRESS").
using ConstructionRecord = std::vector<std::string>;

// The conquest map's construction table as the core reads it (operator
// broadcasts name constructions by code). The conquest module gives the
// real table; this one has no rows.
class ConstructionTable {
  public:
    virtual ~ConstructionTable() = default;
    virtual std::optional<ConstructionRecord> getConstructionLocalInfo(
        std::string_view code) const {
        (void)code;
        return std::nullopt;
    }
};

// The card catalogue as the core starts it, once per run, after the first
// server map. The card module gives the real catalogue; this one loads
// nothing, so no download is reported and nothing waits on one.
class CardCatalogue {
  public:
    virtual ~CardCatalogue() = default;
    // The catalogue with its version check and the copy kept on the device.
    virtual void initCards() {}
    // The catalogue text, or none to download it without keeping a copy.
    virtual void initializerResponse(const std::optional<std::string>& text) { (void)text; }
};

}  // namespace vh
