#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <iterator>
#include <list>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

#include "utils/ShortTextHash.h"

namespace vh::deck {

// The three kinds a row keeps apart, in the order the row shows them.
enum class Kind { Power = 0, Creature = 1, Object = 2 };

// A definition's TYPE as a kind: 2 a power, 4 an object, anything else
// (the unknown card included) a creature.
Kind kindOfType(int type);
// The kind of a card view (anything with isPower and isObject), alike.
template <class View>
Kind kindOfView(const View& view) {
    return view.isPower() ? Kind::Power : view.isObject() ? Kind::Object : Kind::Creature;
}

// A stack's copies, front first. They are held back to front in one block,
// so that a copy joining at the front is written after the one before it:
// a reply's thousands of copies of one definition go into one allocation,
// sized ahead when their count is known, in the order of their addresses.
// A copy may be marked as it joins (a deck's copy new when it came): the
// marks are kept as places beside the copies, so that a record needs no
// room for one and the few marked copies of a stack of thousands are found
// without reading the others.
template <class Card>
class StackCopies {
  public:
    using iterator = typename std::vector<Card>::reverse_iterator;
    using const_iterator = typename std::vector<Card>::const_reverse_iterator;

    void push_front(Card card, bool marked = false) {
        held_.push_back(std::move(card));
        if (marked) mark();
    }
    // Made in its place, not moved there, where the compiler makes an
    // aggregate from parentheses; made and moved in where it does not.
    template <class... Args>
    void emplaceFront(bool marked, Args&&... args) {
        if constexpr (std::is_constructible_v<Card, Args&&...>) {
            held_.emplace_back(std::forward<Args>(args)...);
        } else {
            held_.push_back(Card{std::forward<Args>(args)...});
        }
        if (marked) mark();
    }
    // Room for `more` copies beyond those held, so that they are written in
    // place; at least doubling, as a reserve may come in many small pages.
    void reserveMore(size_t more) {
        const size_t n = held_.size() + more;
        if (n > held_.capacity()) held_.reserve(std::max(n, 2 * held_.capacity()));
    }
    // The copy after the one erased, front first.
    iterator erase(iterator at) {
        const auto fromBack = static_cast<uint32_t>(end() - at - 1);
        std::erase(marked_, fromBack);
        for (uint32_t& m : marked_) {
            if (m > fromBack) --m;
        }
        return iterator(held_.erase(held_.begin() + fromBack));
    }

    // The marked copies' places counted from the back, the back one first:
    // the copy at place p from the back is (*this)[size() - 1 - p].
    const std::vector<uint32_t>& markedFromBack() const { return marked_; }
    // Whether the n-th copy, front first, was marked.
    bool isMarked(size_t n) const {
        return std::binary_search(marked_.begin(), marked_.end(),
                                  static_cast<uint32_t>(held_.size() - 1 - n));
    }

    // The n-th copy, front first.
    Card& operator[](size_t n) { return held_[held_.size() - 1 - n]; }
    const Card& operator[](size_t n) const { return held_[held_.size() - 1 - n]; }
    Card& front() { return held_.back(); }
    const Card& front() const { return held_.back(); }
    Card& back() { return held_.front(); }
    const Card& back() const { return held_.front(); }
    iterator begin() { return held_.rbegin(); }
    iterator end() { return held_.rend(); }
    const_iterator begin() const { return held_.rbegin(); }
    const_iterator end() const { return held_.rend(); }
    size_t size() const { return held_.size(); }
    bool empty() const { return held_.empty(); }

  private:
    void mark() { marked_.push_back(static_cast<uint32_t>(held_.size() - 1)); }

    std::vector<Card> held_;
    // Ascending: a copy joins at the highest place.
    std::vector<uint32_t> marked_;
};

// One row of the deck manager: all powers, then all creatures, then all
// objects, every copy of a definition next to the others (a stack). A card
// joins its stack in front of the copies already there; a new power
// definition goes after the other powers, a new creature or object
// definition ahead of the others of its kind. Kept as stacks so that a
// 20,000-card reserve finds a card's place by one lookup instead of a walk
// along the row.
template <class Card>
class KindRow {
  public:
    struct Stack {
        std::string code;
        Kind kind;
        // Front first, as the row shows them.
        StackCopies<Card> cards;
    };

    void push(Card card, const std::string& code, Kind kind) {
        pushOf(std::move(card), code, [kind] { return kind; });
    }
    // As push; the kind is asked only when the card starts a stack, as
    // finding a card's kind reads its definition. `marked`: the stack keeps
    // the card's place among its marked ones.
    // Returns the stack the card went onto, which stays where it is until
    // it is emptied.
    template <class KindOf>
    Stack& pushOf(Card card, std::string_view code, KindOf&& kindOf, bool marked = false) {
        auto found = byCode_.find(code);
        if (found == byCode_.end()) {
            const Kind kind = kindOf();
            auto& group = groups_[static_cast<size_t>(kind)];
            auto at = kind == Kind::Power ? group.end() : group.begin();
            auto made = group.insert(at, Stack{std::string(code), kind, {}});
            found = byCode_.emplace(std::string(code), Place{kind, made}).first;
        }
        found->second.stack->cards.push_front(std::move(card), marked);
        ++size_;
        return *found->second.stack;
    }
    // Onto a stack of this row that pushOf returned, without finding it
    // again by its code: for the many copies of few definitions of a reply.
    void pushOnto(Stack& stack, Card card) { emplaceOnto(stack, false, std::move(card)); }
    // As pushOnto, the card made from `args` in the stack's own room.
    template <class... Args>
    void emplaceOnto(Stack& stack, bool marked, Args&&... args) {
        stack.cards.emplaceFront(marked, std::forward<Args>(args)...);
        ++size_;
    }

    // Takes the card out; false when the row does not hold it.
    bool remove(const Card& card, const std::string& code) {
        return removeIf(code, [&card](const Card& c) { return c == card; });
    }
    // Takes out the first copy of that definition for which `match` holds.
    template <class Match>
    bool removeIf(const std::string& code, Match&& match) {
        auto found = byCode_.find(code);
        if (found == byCode_.end()) return false;
        auto& cards = found->second.stack->cards;
        for (auto it = cards.begin(); it != cards.end(); ++it) {
            if (!match(*it)) continue;
            cards.erase(it);
            --size_;
            if (cards.empty()) {
                groups_[static_cast<size_t>(found->second.kind)].erase(found->second.stack);
                byCode_.erase(found);
            }
            return true;
        }
        return false;
    }

    bool holds(const Card& card, const std::string& code) const {
        return find(code, [&card](const Card& c) { return c == card; }) != nullptr;
    }
    // The first copy of that definition for which `match` holds, or null.
    template <class Match>
    const Card* find(const std::string& code, Match&& match) const {
        auto found = byCode_.find(code);
        if (found == byCode_.end()) return nullptr;
        for (const auto& c : found->second.stack->cards) {
            if (match(c)) return &c;
        }
        return nullptr;
    }
    template <class Match>
    Card* find(const std::string& code, Match&& match) {
        return const_cast<Card*>(std::as_const(*this).find(code, std::forward<Match>(match)));
    }
    // Copies of that definition in the row.
    size_t copies(const std::string& code) const {
        auto found = byCode_.find(code);
        return found == byCode_.end() ? 0 : found->second.stack->cards.size();
    }

    size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    size_t stackCount() const { return byCode_.size(); }
    size_t countOf(Kind kind) const {
        size_t n = 0;
        for (const auto& s : groups_[static_cast<size_t>(kind)]) n += s.cards.size();
        return n;
    }

    // Every stack in row order.
    template <class F>
    void forEachStack(F&& f) const {
        for (const auto& group : groups_) {
            for (const auto& stack : group) f(stack);
        }
    }
    template <class F>
    void forEachStack(F&& f) {
        for (auto& group : groups_) {
            for (auto& stack : group) f(stack);
        }
    }
    // Every card in row order.
    template <class F>
    void forEach(F&& f) const {
        forEachStack([&](const Stack& s) {
            for (const auto& c : s.cards) f(c);
        });
    }
    std::vector<Card> cards() const {
        std::vector<Card> out;
        out.reserve(size_);
        forEach([&](const Card& c) { out.push_back(c); });
        return out;
    }
    void clear() {
        for (auto& g : groups_) g.clear();
        byCode_.clear();
        size_ = 0;
    }

  private:
    using Group = std::list<Stack>;
    struct Place {
        Kind kind;
        typename Group::iterator stack;
    };
    std::array<Group, 3> groups_;
    // Found by a server's text as it came, without a string made of it.
    struct CodeHash {
        using is_transparent = void;
        size_t operator()(std::string_view code) const { return shortTextHash(code); }
    };
    std::unordered_map<std::string, Place, CodeHash, std::equal_to<>> byCode_;
    size_t size_ = 0;
};

// The ids of a deck's copies with each one's definition code: one flat
// table, so that a reserve of 20,000 rows makes no allocation per row and
// finds a repeated id by one probe. The ids' bytes lie one after the other
// in one buffer, so an entry is four numbers and a row writes a few bytes
// more, not a string of its own.
//
// A reply's rows go in as a batch (beginRows, appendRow, endRows) whose
// entries are only written in order: their hashed slots, scattered over a
// table of thousands, are made when an id is first looked up, inserted or
// erased, or the next batch begins, not while the page they came for waits.
class IdIndex {
  public:
    // False, changing nothing, when the id is there already.
    bool insert(std::string_view id, std::string_view code);
    // That id's code, or null.
    const std::string* find(std::string_view id) const;
    bool contains(std::string_view id) const { return find(id) != nullptr; }

    // For the thousands of ids of a reply: an id's hash, made once; its slot
    // fetched from memory while earlier ids go in; and the insertion with
    // the hash made before, which gives the number of the id's code (the
    // same for every id of that code until clear) or kRepeated, changing
    // nothing, when the id is there already.
    static uint32_t hashOf(std::string_view id) { return static_cast<uint32_t>(shortTextHash(id)); }
    void fetchSlot(uint32_t hash) const {
        if (!slots_.empty()) __builtin_prefetch(&slots_[hash & (slots_.size() - 1)]);
        if (batchOpen_) __builtin_prefetch(&seen_[(hash >> kSeenShift) / 64], 1);
    }
    static constexpr uint32_t kRepeated = UINT32_MAX;
    uint32_t insertHashed(std::string_view id, uint32_t hash, std::string_view code);
    bool erase(std::string_view id);

    // A batch of rows, with no other call between its beginning and its
    // end. appendRow gives the code's number as insertHashed does, or
    // kRepeated for an id held before the batch began (one of a few held
    // before may be left to endRows instead); `doubtful` says whether the
    // id may repeat one held, which only endRows settles. The entries stand
    // in the order they went in.
    void beginRows();
    uint32_t appendRow(std::string_view id, uint32_t hash, std::string_view code, bool* doubtful);
    // Takes out the entries of the batch whose id an earlier entry has, the
    // order of the others kept; gives their places counted from the batch's
    // first entry, ascending.
    std::vector<uint32_t> endRows();

    // The id of the n-th entry: entries stand in the order their ids went
    // in until one is erased, when the last one takes its place.
    std::string_view idAt(size_t n) const { return idOf(entries_[n]); }
    // The code of a number insertHashed gave.
    const std::string& codeOf(uint32_t number) const { return codes_[number]; }
    void reserve(size_t n);
    void clear();
    size_t size() const { return entries_.size(); }
    // Whether every entry has its slot (for tests).
    bool indexed() const { return indexed_ == entries_.size(); }

  private:
    static constexpr size_t kNone = static_cast<size_t>(-1);
    // A batch's bit for an id is its hash's top 19 bits, of 2^19 (64 KB):
    // a reply of 20,000 rows finds a few hundred doubtful, which its end
    // reads again.
    static constexpr uint32_t kSeenShift = 13;
    static constexpr size_t kSeenWords = (size_t{1} << (32 - kSeenShift)) / 64;
    struct Entry {
        uint32_t at;  // where its id starts in the buffer of ids
        uint32_t length;
        uint32_t code;
        uint32_t hash;
    };
    std::string_view idOf(const Entry& e) const { return {ids_.get() + e.at, e.length}; }
    // Appends the id's bytes to the buffer; gives where they start.
    uint32_t keep(std::string_view id);
    // Moves the ids of the entries to the front of the buffer, in order,
    // once erased ones' bytes are the larger part of it.
    void compact();
    // A slot holds its entry's hash above the entry number + 1 (0: empty),
    // so that a probe reads an entry only when the hashes agree.
    static uint64_t slotValue(uint32_t hash, size_t entry) {
        return static_cast<uint64_t>(hash) << 32 | static_cast<uint64_t>(entry + 1);
    }
    static size_t entryOf(uint64_t slot) { return static_cast<size_t>(slot & 0xFFFFFFFFu) - 1; }
    // The slot holding that id, or kNone; `free` gets the empty slot where
    // the probe ended. Only entries that have their slots are found.
    size_t slotOf(std::string_view id, uint32_t hash, size_t* free = nullptr) const;
    void rehash(size_t slots) const;
    // Gives every entry its slot.
    void indexAll() const;
    uint32_t codeNumber(std::string_view code);

    std::vector<Entry> entries_;
    std::unique_ptr<char[]> ids_;
    size_t idsSize_ = 0;
    size_t idsCapacity_ = 0;
    size_t erasedBytes_ = 0;  // of ids erased, still in the buffer
    // A power of two long; the first indexed_ entries have theirs. Made on
    // demand, by a lookup as well.
    mutable std::vector<uint64_t> slots_;
    mutable size_t indexed_ = 0;
    // The batch: where it began, a bit for each hash of its ids so far (an
    // id whose bit was set already is doubtful), and its doubtful entries.
    size_t batchFirst_ = 0;
    bool batchOpen_ = false;
    // Whether the ids held before the batch have their bits set as well.
    bool earlierBySeen_ = false;
    std::vector<uint64_t> seen_;
    std::vector<uint32_t> doubtful_;
    // The definitions, each held once, and their numbers in open slots as
    // the ids' are. A slot holds its code's key: a code of up to 8 bytes
    // packed whole (with its length, no two alike), a longer one hashed.
    // So a row's short code is found by one word compared, with no hash
    // made and no text read but its own, however many definitions the
    // reserve holds.
    struct CodeSlot {
        uint64_t key = 0;
        uint32_t length = 0;
        uint32_t number = 0;  // the code's number + 1; 0: empty
    };
    static uint64_t codeKey(std::string_view code);
    // Where a probe for that key starts.
    static size_t codeHome(uint64_t key, size_t length, size_t mask);
    void placeCode(uint32_t number);
    std::deque<std::string> codes_;
    std::vector<CodeSlot> codeSlots_;
};

// ----- geometry, in screen units for a scale of stage width / 500

// The card size of both rows: nine tenths of the standard card, whole units.
int deckCardW(float scale);
int deckCardH(float scale);

// The x of each of n places of the duel deck row. The places are one card
// and 5 apart while all `allCards` fit side by side, else spread so the
// last ends 5.5 short of the right edge; one place needs no step.
std::vector<int> activePlaces(float stageW, float scale, int cardW, size_t allCards, size_t n);

// One reserve page: how many stacks stand on it, where the first one and
// each next one stand.
struct ReservePage {
    int perRow = 0;
    int firstX = 0;
    int step = 0;
};
ReservePage reservePage(float stageW, float scale, int cardW);

// ----- requests

// "bag=" + bag + "&" then "id.n=" + id + "&" for each card.
std::string moveParams(std::string_view bag, const std::vector<std::string>& ids);
// The form the buttons under a zoomed card send: "id.0=" + id + "&bag=" + bag.
std::string zoomMoveParams(std::string_view id, std::string_view bag);
std::string albumParams(std::string_view id);
// The skill codes of a refusal, without its empty entries.
std::vector<std::string> skillCodes(std::string_view chunk);
// "&code.n=" + code for each, then "&onlyunknown=1".
std::string skillCostParams(const std::vector<std::string>& codes);

// Whether a server id or definition code may stand in a request and in a
// child's name: a plain token, so nothing in it splits a request or a name.
bool isDeckToken(std::string_view value);

}  // namespace vh::deck
