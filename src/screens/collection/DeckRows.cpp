#include "screens/collection/DeckRows.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>

#include "utils/RequestText.h"

namespace vh::deck {

namespace {

constexpr float kSmallCard = 0.9f;
constexpr float kFirstActiveX = 15;
constexpr float kActiveGap = 5;
constexpr float kActiveRightFree = 20.5f;
constexpr float kReserveGap = 3.7f;

int truncated(float v) {
    return static_cast<int>(std::trunc(v));
}

// An id of a few bytes copied without a call: by two word loads and stores
// that overlap where it is not a whole number of words.
void copyShort(char* to, const char* from, size_t n) {
    const auto copyTwo = [&](auto word) {
        decltype(word) first;
        decltype(word) last;
        std::memcpy(&first, from, sizeof word);
        std::memcpy(&last, from + n - sizeof word, sizeof word);
        std::memcpy(to, &first, sizeof word);
        std::memcpy(to + n - sizeof word, &last, sizeof word);
    };
    if (n > 16) {
        std::memcpy(to, from, n);
    } else if (n >= 8) {
        copyTwo(uint64_t{});
    } else if (n >= 4) {
        copyTwo(uint32_t{});
    } else {
        for (size_t i = 0; i < n; ++i) to[i] = from[i];
    }
}

// Erased ids' bytes are moved out once they are this many, and more than
// the live ones.
constexpr size_t kLeastCompacted = 4096;

// Ids held before a batch that are told apart by their bits, at most.
constexpr size_t kEarlierBySeen = 256;

// The end of a batch marks the doubtful ids' hashes by their low bits, 2^16
// of them (8 KB): a few of the batch's other ids fall on them as well.
constexpr size_t kNearWords = 1024;

}  // namespace

Kind kindOfType(int type) {
    if (type == 2) return Kind::Power;
    if (type == 4) return Kind::Object;
    return Kind::Creature;
}

size_t IdIndex::slotOf(std::string_view id, uint32_t hash, size_t* free) const {
    if (slots_.empty()) return kNone;
    const size_t mask = slots_.size() - 1;
    for (size_t i = hash & mask;; i = (i + 1) & mask) {
        const uint64_t at = slots_[i];
        if (at == 0) {
            if (free) *free = i;
            return kNone;
        }
        if (at >> 32 == hash && idOf(entries_[entryOf(at)]) == id) return i;
    }
}

void IdIndex::rehash(size_t slots) const {
    slots_.assign(slots, 0);
    indexed_ = 0;
    indexAll();
}

void IdIndex::indexAll() const {
    if (indexed_ == entries_.size()) return;
    // At most three quarters full.
    size_t slots = std::max(slots_.size(), size_t{16});
    while (slots / 4 * 3 < entries_.size()) slots *= 2;
    if (slots != slots_.size()) {
        rehash(slots);
        return;
    }
    const size_t mask = slots - 1;
    for (size_t n = indexed_; n < entries_.size(); ++n) {
        size_t i = entries_[n].hash & mask;
        while (slots_[i] != 0) i = (i + 1) & mask;
        slots_[i] = slotValue(entries_[n].hash, n);
    }
    indexed_ = entries_.size();
}

void IdIndex::reserve(size_t n) {
    // Doubling at least: a reserve that comes in many small pages would
    // otherwise move every entry at each page.
    if (n > entries_.capacity()) entries_.reserve(std::max(n, entries_.capacity() * 2));
}

uint64_t IdIndex::codeKey(std::string_view code) {
    const char* p = code.data();
    const size_t n = code.size();
    if (n > 8) return shortTextHash(code);
    if (n == 8) {
        uint64_t w;
        std::memcpy(&w, p, sizeof w);
        return w;
    }
    // By whole-word loads as the hash makes them: two words that overlap
    // cover 4 to 7 bytes, the first, middle and last byte 1 to 3.
    if (n >= 4) {
        uint32_t first;
        uint32_t last;
        std::memcpy(&first, p, sizeof first);
        std::memcpy(&last, p + n - 4, sizeof last);
        return static_cast<uint64_t>(first) << 32 | last;
    }
    if (n == 0) return 0;
    const auto byte = [p](size_t i) {
        return static_cast<uint64_t>(static_cast<unsigned char>(p[i]));
    };
    return byte(0) | byte(n / 2) << 8 | byte(n - 1) << 16;
}

size_t IdIndex::codeHome(uint64_t key, size_t length, size_t mask) {
    uint64_t h = (key ^ (length * 0x9E3779B97F4A7C15u)) * 0xBF58476D1CE4E5B9u;
    return static_cast<size_t>(h ^ (h >> 32)) & mask;
}

void IdIndex::placeCode(uint32_t number) {
    const std::string& code = codes_[number];
    const uint64_t key = codeKey(code);
    const size_t mask = codeSlots_.size() - 1;
    size_t i = codeHome(key, code.size(), mask);
    while (codeSlots_[i].number != 0) i = (i + 1) & mask;
    codeSlots_[i] = {key, static_cast<uint32_t>(code.size()), number + 1};
}

uint32_t IdIndex::codeNumber(std::string_view code) {
    if (codeSlots_.empty()) codeSlots_.assign(16, {});
    const uint64_t key = codeKey(code);
    const size_t mask = codeSlots_.size() - 1;
    for (size_t i = codeHome(key, code.size(), mask); codeSlots_[i].number != 0;
         i = (i + 1) & mask) {
        const CodeSlot& at = codeSlots_[i];
        if (at.key != key || at.length != code.size()) continue;
        // A short code's key is the code; a long one's only its hash.
        if (code.size() <= 8 || codes_[at.number - 1] == code) return at.number - 1;
    }
    const auto n = static_cast<uint32_t>(codes_.size());
    codes_.emplace_back(code);
    // At most half full, so that a probe for a code ends soon.
    if (codes_.size() * 2 > codeSlots_.size()) {
        codeSlots_.assign(codeSlots_.size() * 2, {});
        for (uint32_t c = 0; c < codes_.size(); ++c) placeCode(c);
    } else {
        placeCode(n);
    }
    return n;
}

bool IdIndex::insert(std::string_view id, std::string_view code) {
    return insertHashed(id, hashOf(id), code) != kRepeated;
}

uint32_t IdIndex::insertHashed(std::string_view id, uint32_t hash, std::string_view code) {
    indexAll();
    if ((entries_.size() + 1) * 4 > slots_.size() * 3) {
        rehash(std::max(slots_.size() * 2, size_t{16}));
    }
    size_t free = kNone;
    if (slotOf(id, hash, &free) != kNone) return kRepeated;
    const uint32_t number = codeNumber(code);
    const uint32_t at = keep(id);
    entries_.push_back({at, static_cast<uint32_t>(id.size()), number, hash});
    slots_[free] = slotValue(hash, entries_.size() - 1);
    indexed_ = entries_.size();
    return number;
}

void IdIndex::beginRows() {
    indexAll();
    batchFirst_ = entries_.size();
    doubtful_.clear();
    if (seen_.empty()) seen_.assign(kSeenWords, 0);
    batchOpen_ = true;
    // A few ids held before (a duel deck's) are told apart by their bits
    // as the batch's own are, not by a probe a row; the many of earlier
    // pages by their slots, as their end would read them all again.
    earlierBySeen_ = batchFirst_ <= kEarlierBySeen;
    if (earlierBySeen_) {
        for (const Entry& e : entries_) {
            const uint32_t bit = e.hash >> kSeenShift;
            seen_[bit / 64] |= uint64_t{1} << (bit % 64);
        }
    }
}

uint32_t IdIndex::appendRow(std::string_view id, uint32_t hash, std::string_view code,
                            bool* doubtful) {
    if (!batchOpen_) beginRows();
    // The batch's own ids are told apart by a bit of their hash, a table
    // that stays in the cache, so a row writes no slot of its own.
    if (!earlierBySeen_ && slotOf(id, hash) != kNone) return kRepeated;
    const uint32_t bit = hash >> kSeenShift;
    uint64_t& word = seen_[bit / 64];
    const uint64_t mask = uint64_t{1} << (bit % 64);
    *doubtful = (word & mask) != 0;
    word |= mask;
    const uint32_t number = codeNumber(code);
    const uint32_t at = keep(id);
    entries_.push_back({at, static_cast<uint32_t>(id.size()), number, hash});
    if (*doubtful) doubtful_.push_back(static_cast<uint32_t>(entries_.size() - 1));
    return number;
}

std::vector<uint32_t> IdIndex::endRows() {
    std::vector<uint32_t> gone;
    if (!doubtful_.empty()) {
        // A repeated id is doubtful, as its first entry set its bit. The
        // entries of the batch that may share a doubtful one's hash (by its
        // low bits, a table of 8 KB) are ordered by hash, id and place, so
        // that each id after the first of it stands next to an equal one.
        std::vector<uint64_t> near(kNearWords, 0);
        const auto bitOf = [](uint32_t hash) { return hash & (kNearWords * 64 - 1); };
        for (const uint32_t e : doubtful_) {
            const uint32_t bit = bitOf(entries_[e].hash);
            near[bit / 64] |= uint64_t{1} << (bit % 64);
        }
        std::vector<uint32_t> alike;
        for (size_t e = earlierBySeen_ ? 0 : batchFirst_; e < entries_.size(); ++e) {
            const uint32_t bit = bitOf(entries_[e].hash);
            if (near[bit / 64] >> (bit % 64) & 1) alike.push_back(static_cast<uint32_t>(e));
        }
        std::sort(alike.begin(), alike.end(), [this](uint32_t a, uint32_t b) {
            const Entry& x = entries_[a];
            const Entry& y = entries_[b];
            if (x.hash != y.hash) return x.hash < y.hash;
            const int order = idOf(x).compare(idOf(y));
            return order != 0 ? order < 0 : a < b;
        });
        for (size_t k = 1; k < alike.size(); ++k) {
            const Entry& before = entries_[alike[k - 1]];
            const Entry& e = entries_[alike[k]];
            if (e.hash == before.hash && idOf(e) == idOf(before)) {
                gone.push_back(static_cast<uint32_t>(alike[k] - batchFirst_));
            }
        }
        std::sort(gone.begin(), gone.end());
        size_t to = batchFirst_;
        size_t next = 0;
        for (size_t e = batchFirst_; e < entries_.size(); ++e) {
            if (next < gone.size() && e - batchFirst_ == gone[next]) {
                erasedBytes_ += entries_[e].length;
                ++next;
                continue;
            }
            entries_[to++] = entries_[e];
        }
        entries_.resize(to);
        if (erasedBytes_ >= kLeastCompacted && 2 * erasedBytes_ > idsSize_) compact();
    }
    std::fill(seen_.begin(), seen_.end(), 0);
    doubtful_.clear();
    batchFirst_ = entries_.size();
    batchOpen_ = false;
    return gone;
}

uint32_t IdIndex::keep(std::string_view id) {
    if (idsSize_ + id.size() > idsCapacity_) {
        const size_t capacity = std::max({idsSize_ + id.size(), 2 * idsCapacity_, size_t{256}});
        auto more = std::make_unique_for_overwrite<char[]>(capacity);
        if (idsSize_ > 0) std::memcpy(more.get(), ids_.get(), idsSize_);
        ids_ = std::move(more);
        idsCapacity_ = capacity;
    }
    const size_t at = idsSize_;
    copyShort(ids_.get() + at, id.data(), id.size());
    idsSize_ += id.size();
    return static_cast<uint32_t>(at);
}

void IdIndex::compact() {
    // Into a new buffer: the entries' order is not that of their bytes, as
    // an erased entry's place went to the last one.
    const size_t live = idsSize_ - erasedBytes_;
    auto kept = std::make_unique_for_overwrite<char[]>(std::max(live, size_t{256}));
    size_t to = 0;
    for (Entry& e : entries_) {
        std::memcpy(kept.get() + to, ids_.get() + e.at, e.length);
        e.at = static_cast<uint32_t>(to);
        to += e.length;
    }
    ids_ = std::move(kept);
    idsCapacity_ = std::max(live, size_t{256});
    idsSize_ = to;
    erasedBytes_ = 0;
}

const std::string* IdIndex::find(std::string_view id) const {
    indexAll();
    const size_t i = slotOf(id, hashOf(id));
    return i == kNone ? nullptr : &codes_[entries_[entryOf(slots_[i])].code];
}

bool IdIndex::erase(std::string_view id) {
    indexAll();
    size_t hole = slotOf(id, hashOf(id));
    if (hole == kNone) return false;
    const size_t gone = entryOf(slots_[hole]);
    const size_t mask = slots_.size() - 1;
    // Later slots of the same run move back into the hole, so that no probe
    // stops short of them.
    slots_[hole] = 0;
    for (size_t j = (hole + 1) & mask; slots_[j] != 0; j = (j + 1) & mask) {
        const size_t home = (slots_[j] >> 32) & mask;
        const bool stays = hole <= j ? (home > hole && home <= j) : (home > hole || home <= j);
        if (stays) continue;
        slots_[hole] = slots_[j];
        slots_[j] = 0;
        hole = j;
    }
    // The last entry takes the place of the erased one.
    const size_t last = entries_.size() - 1;
    erasedBytes_ += entries_[gone].length;
    if (gone != last) {
        const uint32_t hash = entries_[last].hash;
        size_t i = hash & mask;
        while (slots_[i] != slotValue(hash, last)) i = (i + 1) & mask;
        slots_[i] = slotValue(hash, gone);
        entries_[gone] = entries_[last];
    }
    entries_.pop_back();
    indexed_ = entries_.size();
    if (erasedBytes_ >= kLeastCompacted && 2 * erasedBytes_ > idsSize_) compact();
    return true;
}

void IdIndex::clear() {
    entries_.clear();
    idsSize_ = 0;
    erasedBytes_ = 0;
    std::fill(slots_.begin(), slots_.end(), 0);
    indexed_ = 0;
    batchFirst_ = 0;
    batchOpen_ = false;
    std::fill(seen_.begin(), seen_.end(), 0);
    doubtful_.clear();
    codes_.clear();
    std::fill(codeSlots_.begin(), codeSlots_.end(), CodeSlot{});
}

int deckCardW(float scale) {
    return truncated(95 * kSmallCard * scale);
}

int deckCardH(float scale) {
    return truncated(122 * kSmallCard * scale);
}

std::vector<int> activePlaces(float stageW, float scale, int cardW, size_t allCards, size_t n) {
    std::vector<int> out;
    if (n == 0) return out;
    out.reserve(n);
    int step = 0;
    if (static_cast<float>(allCards) * static_cast<float>(cardW) <
        stageW - static_cast<float>(cardW) / 2) {
        step = truncated(static_cast<float>(cardW) + kActiveGap * scale);
    } else if (n > 1) {
        step = truncated((stageW - static_cast<float>(cardW) - kActiveRightFree * scale) /
                         static_cast<float>(n - 1));
    }
    int x = truncated(kFirstActiveX * scale);
    for (size_t i = 0; i < n; ++i, x += step) out.push_back(x);
    return out;
}

ReservePage reservePage(float stageW, float scale, int cardW) {
    ReservePage page;
    const int gap = truncated(kReserveGap * scale);
    page.step = cardW + gap;
    if (page.step <= 0) return page;
    page.perRow = static_cast<int>(std::floor(stageW / static_cast<float>(page.step)));
    page.firstX = truncated((stageW - static_cast<float>(page.perRow * page.step)) / 2);
    return page;
}

std::string moveParams(std::string_view bag, const std::vector<std::string>& ids) {
    std::string out = "bag=";
    out.append(bag).append("&");
    for (size_t n = 0; n < ids.size(); ++n) {
        out.append("id.").append(std::to_string(n)).append("=").append(ids[n]).append("&");
    }
    return out;
}

std::string zoomMoveParams(std::string_view id, std::string_view bag) {
    std::string out = "id.0=";
    out.append(id).append("&bag=").append(bag);
    return out;
}

std::string albumParams(std::string_view id) {
    std::string out = "cardid=";
    out.append(id);
    return out;
}

std::vector<std::string> skillCodes(std::string_view chunk) {
    std::vector<std::string> out;
    size_t start = 0;
    while (start <= chunk.size()) {
        size_t end = chunk.find(',', start);
        if (end == std::string_view::npos) end = chunk.size();
        if (end > start) out.emplace_back(chunk.substr(start, end - start));
        start = end + 1;
    }
    return out;
}

std::string skillCostParams(const std::vector<std::string>& codes) {
    std::string out;
    for (size_t n = 0; n < codes.size(); ++n) {
        out.append("&code.").append(std::to_string(n)).append("=").append(codes[n]);
    }
    out.append("&onlyunknown=1");
    return out;
}

bool isDeckToken(std::string_view value) {
    return isPlainToken(value) && withoutRequestSeparators(value) == value;
}

}  // namespace vh::deck
