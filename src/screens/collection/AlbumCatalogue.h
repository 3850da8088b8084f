#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "cards/CardDefinition.h"
#include "utils/ShortTextHash.h"

namespace vh::album {

struct LevelRange {
    int min = 0;
    int max = 0;
    bool operator==(const LevelRange&) const = default;
};

// The album's definitions of one catalogue, each at a fixed slot: the
// powers, then the creatures, then the objects, each by ascending level and,
// within a level, in the catalogue's order. Made once per catalogue and never
// changed; ranges and owned counts share it, so nothing read from it can
// outlive what it points into.
class IndexedCards {
  public:
    explicit IndexedCards(const CardTable& table);

    size_t size() const { return cards_.size(); }
    const CardPtr& card(uint32_t slot) const { return cards_[slot]; }
    std::string_view code(uint32_t slot) const { return entryCode(entryOfSlot_[slot]); }
    // The slot of the definition of that code; none for a code the album
    // does not show (another kind, no level, not in the catalogue).
    std::optional<uint32_t> slotOf(std::string_view code) const {
        const uint32_t place = placeOf(code, hashOf(code));
        return place == kNone ? std::nullopt : std::optional<uint32_t>(slotAt(place));
    }

    // The table's places, each a number below places(): a code found is at
    // one place, and its search begins at firstPlace(its hash), known
    // before the table is read. For many codes in a
    // row, a way to have a code's place fetched while earlier codes are
    // looked up: a table of a large catalogue does not stay in the cache
    // beside a reply of megabytes, so a lookup that waits for each place in
    // turn spends most of its time waiting. Plain numbers, not optionals:
    // these run once a row, and an optional returned through memory costs
    // a stall each time.
    static constexpr uint32_t kNone = UINT32_MAX;
    [[gnu::always_inline]] static uint64_t hashOf(std::string_view code) {
        return shortTextHash(code);
    }
    size_t places() const { return lines_.size() * kPlacesPerLine; }
    size_t firstPlace(uint64_t hash) const { return hash & mask_ & ~(kPlacesPerLine - 1); }
    // The place of that code, of that hash; kNone for a code not indexed.
    uint32_t placeOf(std::string_view wanted, uint64_t hash) const {
        if (cards_.empty()) return kNone;
        const auto tag = static_cast<uint32_t>(hash >> 32);
        for (size_t at = firstPlace(hash);; at = (at + 1) & mask_) {
            const Place& place = placeAt(at);
            if (place.entryPlusOne == 0) return kNone;
            if (place.tag == tag && place.codeLength == wanted.size() && holds(place, wanted)) {
                return static_cast<uint32_t>(at);
            }
        }
    }
    // The slot of the code at a place that holds one.
    uint32_t slotAt(size_t place) const { return slotOfEntry_[entryAt(place)]; }
    bool holdsCode(size_t place) const { return placeAt(place).entryPlusOne != 0; }
    void fetchPlace(uint64_t hash) const {
        if (!lines_.empty()) __builtin_prefetch(&placeAt(firstPlace(hash)));
    }
    // The codes again in the catalogue's own order (the table's, before
    // the album sorts them by kind and level), numbered as entries and laid
    // one after the other in memory. A reply that follows the catalogue is
    // read against them in step: a row is compared with the entry after the
    // last one found, which is the next few bytes of memory, with no hash
    // and no search.
    bool entryIs(uint32_t entry, std::string_view wanted) const {
        const uint32_t at = codeStart_[entry];
        const size_t length = codeStart_[entry + 1] - at;
        if (length != wanted.size()) return false;
        const size_t head = std::min(length, kHead);
        return sameHead(wanted.data(), codes_.data() + at, head) &&
               (length == head ||
                std::memcmp(wanted.data() + head, codes_.data() + at + head, length - head) == 0);
    }
    std::string_view entryCode(uint32_t entry) const {
        return std::string_view(codes_).substr(codeStart_[entry],
                                               codeStart_[entry + 1] - codeStart_[entry]);
    }
    // The entry of the code at a place that holds one.
    uint32_t entryAt(size_t place) const { return placeAt(place).entryPlusOne - 1; }
    // The slots of one kind (0 powers, 1 creatures, 2 objects) whose level
    // lies in the range, as [first, last).
    std::pair<uint32_t, uint32_t> run(int kind, LevelRange levels) const;

  private:
    std::vector<CardPtr> cards_;
    std::vector<int> levels_;
    // Every code one after the other in the catalogue's order, entry i's
    // from codeStart_[i] to codeStart_[i + 1]: one allocation for the lot,
    // read in place.
    std::string codes_;
    std::vector<uint32_t> codeStart_;
    std::vector<uint32_t> entryOfSlot_;
    std::vector<uint32_t> slotOfEntry_;
    std::array<uint32_t, 4> kindStart_{};
    // Open addressing, a power of two long. A place holds the first bytes
    // of its code, so a code that short is compared without reading
    // another table; a longer one goes on in `codes_`.
    static constexpr size_t kHead = 16;
    struct Place {
        uint32_t tag = 0;           // the upper half of the code's hash
        uint32_t entryPlusOne = 0;  // 0: an empty place
        uint32_t codeAt = 0;
        uint32_t codeLength = 0;
        std::array<char, kHead> head{};  // the code's first bytes, then zeros
    };
    // Places by whole lines of memory, a search beginning at the first
    // place of a line: a table two thirds full ends most searches in the
    // line it began, so one fetch a code brings what its search reads.
    // (Places one after the other in a plain vector would stand half a
    // line off, the allocator's header before them, each one in two lines.)
    static constexpr size_t kPlacesPerLine = 2;
    struct alignas(64) Line {
        std::array<Place, kPlacesPerLine> places;
    };
    static_assert(sizeof(Line) == 64);
    std::vector<Line> lines_;
    size_t mask_ = 0;  // of a place's index
    const Place& placeAt(size_t at) const {
        return lines_[at / kPlacesPerLine].places[at % kPlacesPerLine];
    }
    Place& placeAt(size_t at) { return lines_[at / kPlacesPerLine].places[at % kPlacesPerLine]; }

    // Whether the place holds that code, of the place's length.
    bool holds(const Place& place, std::string_view wanted) const {
        const size_t head = std::min(wanted.size(), kHead);
        return sameHead(wanted.data(), place.head.data(), head) &&
               wanted.substr(head) ==
                   std::string_view(codes_).substr(place.codeAt + head, place.codeLength - head);
    }
    template <class Word>
    static Word wordAt(const char* p) {
        Word w;
        std::memcpy(&w, p, sizeof w);
        return w;
    }
    // Whether the first n bytes (n at most 16) are the same, read as two
    // words that may overlap: no call and no loop for a code's usual length.
    static bool sameHead(const char* a, const char* b, size_t n) {
        if (n >= 8) {
            return wordAt<uint64_t>(a) == wordAt<uint64_t>(b) &&
                   wordAt<uint64_t>(a + n - 8) == wordAt<uint64_t>(b + n - 8);
        }
        if (n >= 4) {
            return wordAt<uint32_t>(a) == wordAt<uint32_t>(b) &&
                   wordAt<uint32_t>(a + n - 4) == wordAt<uint32_t>(b + n - 4);
        }
        for (size_t i = 0; i < n; ++i) {
            if (a[i] != b[i]) return false;
        }
        return true;
    }
};

// A level range's definitions in display order, read from the index where
// they stand: a tab change copies none of them.
class RangeCards {
  public:
    RangeCards() = default;

    size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    // The definition at i of the range (i below size()).
    const CardPtr& operator[](size_t i) const { return cards_->card(slot(i)); }
    const CardPtr& front() const { return (*this)[0]; }
    std::string_view code(size_t i) const { return cards_->code(slot(i)); }
    // Where the definition of that code stands in the range, if it does.
    std::optional<size_t> find(std::string_view code) const;

    class iterator {
      public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = CardPtr;
        using difference_type = std::ptrdiff_t;
        using pointer = const CardPtr*;
        using reference = const CardPtr&;
        iterator() = default;
        iterator(const RangeCards* range, size_t i) : range_(range), i_(i) {}
        reference operator*() const { return (*range_)[i_]; }
        iterator& operator++() {
            ++i_;
            return *this;
        }
        iterator operator++(int) {
            iterator was = *this;
            ++i_;
            return was;
        }
        bool operator==(const iterator& o) const { return i_ == o.i_; }

      private:
        const RangeCards* range_ = nullptr;
        size_t i_ = 0;
    };
    iterator begin() const { return {this, 0}; }
    iterator end() const { return {this, size_}; }

  private:
    friend class LevelIndex;
    uint32_t slot(size_t i) const;

    std::shared_ptr<const IndexedCards> cards_;
    std::array<std::pair<uint32_t, uint32_t>, 3> runs_{};
    size_t size_ = 0;
};

// The catalogue by level, built once per catalogue: a range is then read
// from its levels alone, never by walking the whole catalogue per level.
class LevelIndex {
  public:
    // Builds the index when the table is another one (or has changed size)
    // than the one indexed; nothing for the same table.
    void update(const CardTable* table);
    // The range's definitions in display order: the powers, then the
    // creatures, then the objects, each by ascending level; definitions of
    // another type are left out.
    RangeCards range(LevelRange levels) const;
    size_t indexedCount() const { return cards_ ? cards_->size() : 0; }
    const std::shared_ptr<const IndexedCards>& cards() const { return cards_; }

  private:
    const CardTable* source_ = nullptr;
    size_t sourceSize_ = 0;
    std::shared_ptr<const IndexedCards> cards_;
};

// An owned count's text as a number (cut toward zero; 0 when not a
// number, never below 0).
int unusualOwnedCount(std::string_view count);
inline int ownedCount(std::string_view count) {
    // Plain digits, as the server writes a count, are read at once: a reply
    // holds thousands. Anything else is read the way every number is.
    if (count.empty() || count.size() > 9) return unusualOwnedCount(count);
    int n = 0;
    for (const char c : count) {
        if (c < '0' || c > '9') return unusualOwnedCount(count);
        n = n * 10 + (c - '0');
    }
    return n;
}

// The owned copies per definition code. A code of the index is counted at
// its slot, so a reply of thousands of rows makes no string and no node per
// row, and emptying the counts for a new tab frees nothing; a code the index
// lacks (a definition the catalogue does not know yet) is kept by name.
class OwnedCounts {
  public:
    // Counts read from now on by the slots of that index; the ones held
    // move to their codes' new slots.
    void useIndex(const std::shared_ptr<const IndexedCards>& cards);
    void clear();
    // How many definitions have a count.
    size_t size() const { return inIndex_ + others_.size(); }
    bool empty() const { return size() == 0; }
    // The count of that code; none when it has none.
    std::optional<int> countOf(std::string_view code) const;
    // Sets the count of that code; a count below 0 is kept as 0.
    void set(std::string_view code, int count);
    // The same for `count` rows of a reply in order (a later row of a code
    // stands), row i's code and its count's text given by rowAt(i) (a row
    // of no code is passed over); faster than one by one for thousands.
    template <class RowAt>
    void setAll(size_t count, RowAt rowAt);
    void erase(std::string_view code);
    template <class F>
    void forEach(F&& each) const {
        for (size_t entry = 0; entry < byEntry_.size(); ++entry) {
            if (byEntry_[entry] >= 0) {
                each(cards_->entryCode(static_cast<uint32_t>(entry)), byEntry_[entry]);
            }
        }
        for (const auto& [code, count] : others_) each(std::string_view(code), count);
    }

  private:
    struct TextHash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    std::shared_ptr<const IndexedCards> cards_;
    // A count for each entry of the index (the catalogue's order), -1
    // where the definition has none: the rows of a reply that follows the
    // catalogue write their counts one after the other, and the counts of
    // a catalogue of thousands stay within a few pages.
    std::vector<int32_t> byEntry_;
    // Where the count of a code of the index is kept; kNone for any other.
    uint32_t entryOf(std::string_view code) const {
        if (!cards_) return IndexedCards::kNone;
        const uint32_t at = cards_->placeOf(code, IndexedCards::hashOf(code));
        return at == IndexedCards::kNone ? at : cards_->entryAt(at);
    }
    size_t inIndex_ = 0;
    std::unordered_map<std::string, int, TextHash, std::equal_to<>> others_;
};

template <class RowAt>
void OwnedCounts::setAll(size_t count, RowAt rowAt) {
    if (!cards_ || cards_->size() == 0) {
        for (size_t i = 0; i < count; ++i) {
            const auto [code, text] = rowAt(i);
            if (!code.empty()) set(code, ownedCount(text));
        }
        return;
    }
    // A row is taken and its code's text asked for twice this many rows
    // ahead, its code hashed and its place asked for this many:
    // far enough for a fetch from memory to end in time, near enough that
    // what was fetched is still at hand. One pass, the rows read where the
    // reply holds them: the rows of a large reply do not stay in the cache
    // for a second one.
    //
    // While the rows follow the catalogue's order, a row is first compared
    // with the entry after the last row's, read in step with the rows, and
    // the rows ahead are neither hashed nor searched for; a row that is not
    // that entry is searched for by its hash, which tells where the rows
    // are from then on. Rows in any other order are all hashed ahead.
    constexpr size_t kAhead = 16;
    constexpr size_t kRing = 2 * kAhead;
    struct Pending {
        std::string_view code, text;
        uint64_t hash = 0;
        bool hashed = false;
    };
    std::array<Pending, kRing> ring;
    const IndexedCards& cards = *cards_;
    const auto entries = static_cast<uint32_t>(cards.size());
    // Field by field: a whole Pending built and copied in is read back in
    // pieces that straddle its stores, which stalls on them each row.
    const auto take = [&](size_t i) {
        const auto [code, text] = rowAt(i);
        Pending& row = ring[i % kRing];
        row.code = code;
        row.text = text;
        row.hashed = false;
        __builtin_prefetch(code.data());
    };
    const auto askHashed = [&](size_t i) {
        Pending& row = ring[i % kRing];
        row.hash = IndexedCards::hashOf(row.code);
        row.hashed = true;
        cards.fetchPlace(row.hash);
    };
    for (size_t i = 0; i < std::min(kRing, count); ++i) take(i);
    for (size_t i = 0; i < std::min(kAhead, count); ++i) askHashed(i);
    uint32_t next = IndexedCards::kNone;  // the entry the next row is expected at
    bool inStep = false;
    for (size_t i = 0; i < count; ++i) {
        const Pending row = ring[i % kRing];
        if (i + kRing < count) take(i + kRing);
        uint32_t entry = IndexedCards::kNone;
        if (!row.code.empty()) {
            if (!row.hashed && next < entries && cards.entryIs(next, row.code)) {
                entry = next;
            } else {
                const uint32_t at =
                    cards.placeOf(row.code, row.hashed ? row.hash : IndexedCards::hashOf(row.code));
                if (at != IndexedCards::kNone) entry = cards.entryAt(at);
            }
            inStep = entry != IndexedCards::kNone && entry == next;
            if (entry != IndexedCards::kNone) next = entry + 1;
        }
        if (i + kAhead < count && !inStep) askHashed(i + kAhead);
        if (row.code.empty()) continue;
        const int owned = ownedCount(row.text);
        if (entry != IndexedCards::kNone) {
            int32_t& held = byEntry_[entry];
            if (held < 0) ++inIndex_;
            held = owned;
        } else {
            set(row.code, owned);
        }
    }
}

}  // namespace vh::album
