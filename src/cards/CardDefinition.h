#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vh {

// One card definition: the items of its catalogue line by key, plus
// DEFINITION_CODE. A key the line did not carry is absent, which a reader
// must be able to tell from a value written empty ("LEGEND.en=").
class CardDefinition {
  public:
    using Item = std::pair<std::string, std::string>;
    // Kept sorted by key: a record is read far more often than it is made,
    // and a flat list costs the parse one allocation instead of one per item.
    using Items = std::vector<Item>;

    CardDefinition() = default;
    // Items in line order; of two with the same key the later one stands.
    explicit CardDefinition(Items items);

    // The value of the key, or none when the line did not carry it.
    std::optional<std::string_view> get(std::string_view key) const;
    bool has(std::string_view key) const { return get(key).has_value(); }
    // The value, or the fallback when absent; for readers that treat both alike.
    std::string value(std::string_view key, std::string_view fallback = {}) const {
        auto v = get(key);
        return std::string(v ? *v : fallback);
    }
    // Every item, in key order.
    const Items& items() const { return items_; }

  private:
    Items items_;
};

// Every card view and screen that asks for a code gets the same record and
// only reads it.
using CardPtr = std::shared_ptr<const CardDefinition>;
// The parsed catalogue by definition code, in code order so the album walks
// it the same way on every run.
using CardTable = std::map<std::string, CardPtr, std::less<>>;

// A new record for codes the catalogue lacks: a bare level-0 creature.
CardPtr makeUnknownCardDefinition();

// Splits a catalogue text into its records, followed by the unknown-card
// record under "default". Tolerates any bytes: a malformed line makes no
// record and the others stand.
CardTable parseCardCatalogue(std::string_view text);
// Whether the text holds a record that parseCardCatalogue reads: an error
// page or any other body a host answers with holds none.
bool holdsCardRecord(std::string_view text);

// Whether two version texts name the same catalogue: equal once the first
// line feed of each is dropped (a carriage return still counts).
bool sameCardsVersion(std::string_view a, std::string_view b);

// The text with every byte outside the unreserved set as %XX, for a value
// placed in a query string.
std::string percentEncode(std::string_view text);

}  // namespace vh
