/*
 * Turns catalogue text into card records and looks up their values. The text is cut at line feeds,
 * each record line into code and body, and the body at commas; the constructor then sorts the
 * items so that get can use a binary search. The cutting works on views of the caller's text, and
 * strings are copied only when an item or a code is stored.
 */
#include "cards/CardDefinition.h"

#include <algorithm>

namespace vh {

CardDefinition::CardDefinition(Items items) : items_(std::move(items)) {
    // The sort must be stable: items with equal keys keep their line order, which is how the pass
    // below knows the later one.
    std::stable_sort(items_.begin(), items_.end(),
                     [](const Item& a, const Item& b) { return a.first < b.first; });
    // Of each run of one key, the last item (the later one in the line) stays.
    size_t kept = 0;
    // Keys A, B, B, C: A stays, the first B is skipped, the second moves to slot 1 and C to slot
    // 2, leaving three.
    for (size_t i = 0; i < items_.size(); ++i) {
        if (i + 1 < items_.size() && items_[i + 1].first == items_[i].first) continue;
        // The test avoids moving an item onto itself, which could lose its text.
        if (kept != i) items_[kept] = std::move(items_[i]);
        ++kept;
    }
    items_.resize(kept);
}

std::optional<std::string_view> CardDefinition::get(std::string_view key) const {
    auto it = std::lower_bound(items_.begin(), items_.end(), key,
                               [](const Item& item, std::string_view k) { return item.first < k; });
    // The search stops at the first key not below the one asked for, which may be a different key.
    if (it == items_.end() || it->first != key) return std::nullopt;
    // The view points into this record and is valid only as long as it lives.
    return std::string_view(it->second);
}

namespace {

constexpr std::string_view kCodeSeparator = "*=*";

// The text up to the next separator, advancing past it; the rest when none.
std::string_view nextPiece(std::string_view& rest, char separator, bool& more) {
    const auto at = rest.find(separator);
    if (at == std::string_view::npos) {
        // Clearing more ends the caller's loop after this piece, so "a," gives "a" and then an
        // empty piece, and an empty text gives one empty piece.
        more = false;
        std::string_view piece = rest;
        rest = {};
        return piece;
    }
    std::string_view piece = rest.substr(0, at);
    rest.remove_prefix(at + 1);
    more = true;
    return piece;
}

// One body item: the key before the first "=", the value up to a second one.
void addItem(CardDefinition::Items& items, std::string_view item) {
    const auto eq = item.find('=');
    // An item without "=" is dropped, while "K=" is kept with an empty value and "K=5=x" gives 5.
    if (eq == std::string_view::npos) return;
    std::string_view value = item.substr(eq + 1);
    if (const auto second = value.find('='); second != std::string_view::npos)
        value = value.substr(0, second);
    items.emplace_back(std::string(item.substr(0, eq)), std::string(value));
}

// Whether the line is a record: one separator, no second (three parts are
// no record).
bool isRecordLine(std::string_view line, size_t& sep) {
    sep = line.find(kCodeSeparator);
    return sep != std::string_view::npos &&
           line.find(kCodeSeparator, sep + kCodeSeparator.size()) == std::string_view::npos;
}

void addLine(CardTable& table, std::string_view line) {
    size_t sep = 0;
    if (!isRecordLine(line, sep)) return;
    const std::string_view code = line.substr(0, sep);
    std::string_view body = line.substr(sep + kCodeSeparator.size());
    CardDefinition::Items items;
    // Two commas make three pieces, and the code added below is a fourth item, hence the 2.
    items.reserve(static_cast<size_t>(std::count(body.begin(), body.end(), ',')) + 2);
    for (bool more = true; more;) addItem(items, nextPiece(body, ',', more));
    // Added last so that it wins over a DEFINITION_CODE written in the body.
    items.emplace_back("DEFINITION_CODE", std::string(code));
    table.insert_or_assign(std::string(code),
                           std::make_shared<const CardDefinition>(std::move(items)));
}

// The result may point into scratch, which must outlive it.
std::string_view withoutFirstLineFeed(std::string_view text, std::string& scratch) {
    const auto lf = text.find('\n');
    if (lf == std::string_view::npos) return text;
    scratch.assign(text.substr(0, lf));
    scratch.append(text.substr(lf + 1));
    return scratch;
}

}  // namespace

CardPtr makeUnknownCardDefinition() {
    return std::make_shared<const CardDefinition>(CardDefinition::Items{
        {"IMGNAME", "card-unknown.png"},
        {"TYPE", "3"},
        {"LEVEL", "0"},
        {"NAME.en", "Unknown"},
        {"NAME.es", "Desconocida"},
        {"DEFINITION_CODE", "UNKNOWN"},
    });
}

bool holdsCardRecord(std::string_view text) {
    size_t sep = 0;
    for (bool more = true; more;) {
        if (isRecordLine(nextPiece(text, '\n', more), sep)) return true;
    }
    return false;
}

CardTable parseCardCatalogue(std::string_view text) {
    CardTable table;
    for (bool more = true; more;) addLine(table, nextPiece(text, '\n', more));
    // Records are only read, so every table can share one unknown card.
    static const CardPtr unknown = makeUnknownCardDefinition();
    // Set after the lines are read, so it replaces a record whose own code is "default".
    table.insert_or_assign("default", unknown);
    return table;
}

bool sameCardsVersion(std::string_view a, std::string_view b) {
    std::string sa, sb;
    // Each side needs its own scratch, as both views are alive in the comparison. "12" and "12\n"
    // match.
    return withoutFirstLineFeed(a, sa) == withoutFirstLineFeed(b, sb);
}

std::string percentEncode(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    // Unsigned, so that bytes from 0x80 up do not become negative indexes into kHex; 0xE9 gives 14
    // and 9, written %E9.
    for (unsigned char c : text) {
        const bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                                (c >= '0' && c <= '9') || c == '-' || c == '_' || c == '.' ||
                                c == '~';
        if (unreserved) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}

}  // namespace vh
