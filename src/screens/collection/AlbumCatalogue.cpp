/*
 * Indexes a card catalogue by kind and level and keeps the owned counts against that index.
 * LevelIndex builds an IndexedCards from a table, and its ranges are three runs of slots, one per
 * kind, read in place. A definition has two numbers: its entry, in the table's order, and its
 * slot, in display order; codes and counts go by entry, cards and levels by slot. Ranges and
 * counts share the index by shared_ptr, so one already handed out stays valid when LevelIndex
 * moves on to another table.
 */
#include "screens/collection/AlbumCatalogue.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "utils/TextNumbers.h"

namespace vh::album {

namespace {

// A level written as a whole number; anything else falls in no range.
std::optional<int> levelOf(const CardDefinition& card) {
    const std::string text(withoutOuterBlanks(card.get("LEVEL").value_or("")));
    if (text.empty()) return std::nullopt;
    const int32_t n = textToIntTruncated(text);
    // Written back and compared, so only the plain form passes: "7" is level 7, while "07", "+7"
    // and "7.5" have none. Outer blanks were removed before.
    if (std::to_string(n) != text) return std::nullopt;
    return n;
}

// The result is both the display order and the index into kindStart_; -1 keeps the card out of the
// index.
int kindOf(const CardDefinition& card) {
    const std::string_view type = card.get("TYPE").value_or("");
    return type == "2" ? 0 : type == "3" ? 1 : type == "4" ? 2 : -1;
}

}  // namespace

IndexedCards::IndexedCards(const CardTable& table) {
    struct Found {
        int kind;
        int level;
        uint32_t entry;  // in the catalogue's order
        const CardPtr* card;
    };
    std::vector<Found> found;
    found.reserve(table.size());
    codeStart_.reserve(table.size() + 1);
    for (const auto& [code, card] : table) {
        if (code.empty() || !card) continue;
        const int kind = kindOf(*card);
        if (kind < 0) continue;
        const auto level = levelOf(*card);
        if (!level || *level <= 0) continue;
        // The entry number is the size of codeStart_ before this card's own start is added, so the
        // two lines cannot change places. The pointer into the table is used only within this
        // constructor.
        found.push_back({kind, *level, static_cast<uint32_t>(codeStart_.size()), &card});
        codeStart_.push_back(static_cast<uint32_t>(codes_.size()));
        codes_.append(code);
    }
    // One closing bound, so that the last code has an end too: "ab" and "cde" give 0, 2, 5.
    codeStart_.push_back(static_cast<uint32_t>(codes_.size()));
    // Stable: within a level the catalogue's order stands.
    std::stable_sort(found.begin(), found.end(), [](const Found& a, const Found& b) {
        return a.kind != b.kind ? a.kind < b.kind : a.level < b.level;
    });

    cards_.reserve(found.size());
    levels_.reserve(found.size());
    entryOfSlot_.reserve(found.size());
    // Sized in advance because the loop fills it in entry order at random, while the other three
    // grow slot by slot. It is the inverse of entryOfSlot_.
    slotOfEntry_.resize(found.size());
    for (const auto& f : found) {
        slotOfEntry_[f.entry] = static_cast<uint32_t>(cards_.size());
        entryOfSlot_.push_back(f.entry);
        cards_.push_back(*f.card);
        levels_.push_back(f.level);
    }
    for (int kind = 0; kind < 3; ++kind) {
        const auto past = std::partition_point(found.begin(), found.end(),
                                               [kind](const Found& f) { return f.kind <= kind; });
        // Three powers, no creatures and two objects give 0, 3, 3, 5: a kind without cards is an
        // empty run.
        kindStart_[kind + 1] = static_cast<uint32_t>(past - found.begin());
    }

    // At most two thirds full: a search mostly ends in the line it began.
    const size_t places = std::bit_ceil(std::max<size_t>(found.size() + found.size() / 2, 16));
    // A power of two lets mask_ wrap an index, and some place is always left empty, which is what
    // ends the search in placeOf for an unknown code. 100 cards ask for 150 places and get 256.
    lines_.assign(places / kPlacesPerLine, {});
    mask_ = places - 1;
    for (uint32_t entry = 0; entry < found.size(); ++entry) {
        const std::string_view c = entryCode(entry);
        const uint64_t h = hashOf(c);
        // Codes are the catalogue's keys: none comes twice.
        size_t at = firstPlace(h);
        while (placeAt(at).entryPlusOne != 0) at = (at + 1) & mask_;
        Place& place = placeAt(at);
        // The place is chosen by the hash's low bits, so the upper half kept as tag tells apart
        // codes that meet in one line.
        place = {static_cast<uint32_t>(h >> 32), entry + 1, codeStart_[entry],
                 static_cast<uint32_t>(c.size())};
        std::copy_n(c.data(), std::min(c.size(), kHead), place.head.data());
    }
}

std::pair<uint32_t, uint32_t> IndexedCards::run(int kind, LevelRange levels) const {
    const auto first = levels_.begin() + kindStart_[kind];
    const auto last = levels_.begin() + kindStart_[kind + 1];
    if (levels.max < levels.min) return {kindStart_[kind], kindStart_[kind]};
    // Levels ascend within a kind, so two binary searches do: for levels 1, 3, 3, 5 and the range
    // 3 to 4 the run is the second and third slot.
    const auto from = std::lower_bound(first, last, levels.min);
    const auto to = std::upper_bound(from, last, levels.max);
    return {static_cast<uint32_t>(from - levels_.begin()),
            static_cast<uint32_t>(to - levels_.begin())};
}

// Walks the runs, taking off the length of each one passed: with runs [2, 4) and [7, 9), i = 3
// becomes 1 in the second run, slot 8. find goes the opposite way, from slot 8 to 3.
uint32_t RangeCards::slot(size_t i) const {
    for (const auto& [first, last] : runs_) {
        const size_t length = last - first;
        if (i < length) return first + static_cast<uint32_t>(i);
        i -= length;
    }
    return runs_[2].second;  // past the end: callers stay below size()
}

std::optional<size_t> RangeCards::find(std::string_view code) const {
    if (!cards_) return std::nullopt;
    const auto slot = cards_->slotOf(code);
    if (!slot) return std::nullopt;
    size_t before = 0;
    for (const auto& [first, last] : runs_) {
        if (*slot >= first && *slot < last) return before + (*slot - first);
        before += last - first;
    }
    return std::nullopt;
}

void LevelIndex::update(const CardTable* table) {
    if (table == source_ && (!table || table->size() == sourceSize_)) return;
    source_ = table;
    sourceSize_ = table ? table->size() : 0;
    // A null table drops the index, and range then gives empty ranges.
    cards_ = table ? std::make_shared<const IndexedCards>(*table) : nullptr;
}

RangeCards LevelIndex::range(LevelRange levels) const {
    RangeCards out;
    if (!cards_ || levels.max < levels.min) return out;
    out.cards_ = cards_;
    for (int kind = 0; kind < 3; ++kind) {
        out.runs_[kind] = cards_->run(kind, levels);
        out.size_ += out.runs_[kind].second - out.runs_[kind].first;
    }
    return out;
}

int unusualOwnedCount(std::string_view count) {
    return std::max(0, textToIntTruncated(count));
}

void OwnedCounts::useIndex(const std::shared_ptr<const IndexedCards>& cards) {
    if (cards == cards_) return;
    // The counts are copied out with their own strings first: entry numbers mean nothing in
    // another index, and the old one may be freed when cards_ is replaced. clear has to follow
    // that replacement, as it sizes byEntry_ by the new index.
    std::vector<std::pair<std::string, int>> held;
    held.reserve(size());
    forEach([&](std::string_view code, int count) { held.emplace_back(code, count); });
    cards_ = cards;
    clear();
    for (const auto& [code, count] : held) set(code, count);
}

void OwnedCounts::clear() {
    // -1 stands for no count, since 0 is a count like any other.
    byEntry_.assign(cards_ ? cards_->size() : 0, -1);
    inIndex_ = 0;
    others_.clear();
}

std::optional<int> OwnedCounts::countOf(std::string_view code) const {
    // A page laid out while its counts load asks for every thumbnail's.
    if (empty()) return std::nullopt;
    if (const uint32_t entry = entryOf(code); entry != IndexedCards::kNone) {
        // A code of the index is never kept in others_, so there is no need to look there as well.
        return byEntry_[entry] >= 0 ? std::optional<int>(byEntry_[entry]) : std::nullopt;
    }
    const auto it = others_.find(code);
    return it == others_.end() ? std::nullopt : std::optional<int>(it->second);
}

void OwnedCounts::set(std::string_view code, int count) {
    count = std::max(0, count);
    if (const uint32_t entry = entryOf(code); entry != IndexedCards::kNone) {
        // Counted only when the entry had none, so setting a code twice leaves size() right; erase
        // mirrors this.
        if (byEntry_[entry] < 0) ++inIndex_;
        byEntry_[entry] = count;
        return;
    }
    const auto it = others_.find(code);
    if (it != others_.end()) {
        it->second = count;
    } else {
        others_.emplace(std::string(code), count);
    }
}

void OwnedCounts::erase(std::string_view code) {
    if (const uint32_t entry = entryOf(code); entry != IndexedCards::kNone) {
        if (byEntry_[entry] >= 0) --inIndex_;
        byEntry_[entry] = -1;
        return;
    }
    if (const auto it = others_.find(code); it != others_.end()) others_.erase(it);
}

}  // namespace vh::album
