/*
 * Reads the server's duel rows, gathers them into one list without duplicates, cuts that list into
 * pages and builds the request text of a new duel. Every cell is read through column, so the
 * predicates and merge cope with short rows. merge sorts rows into three vectors and notes their
 * ids in ids_; at then presents the vectors as one list, on which indexOf and nextCandidate walk.
 */
#include "screens/hub/DuelRows.h"

#include <algorithm>
#include <charconv>

#include "utils/RequestText.h"

namespace vh::duels {

namespace {

constexpr std::string_view kNone = "NONE";

// from_chars takes no leading space or plus sign, and the test of the end pointer refuses trailing
// text, so "12a" gives none just as "" does.
std::optional<long> number(std::string_view text) {
    long value = 0;
    const char* end = text.data() + text.size();
    auto [at, ec] = std::from_chars(text.data(), end, value);
    if (ec != std::errc() || at != end || text.empty()) return std::nullopt;
    return value;
}

}  // namespace

const std::string& column(const DuelRow& row, size_t index) {
    // Static, because the function returns a reference that must outlive the call.
    static const std::string empty;
    return index < row.size() ? row[index] : empty;
}

bool isFree(const DuelRow& row) {
    return column(row, kNick2) == kNone;
}

bool isTrainer(const DuelRow& row) {
    return column(row, kNick1).starts_with("TRAIN");
}

bool isStarted(const DuelRow& row) {
    // A missing state reads empty and so counts as started.
    return column(row, kState) != "1";
}

bool levelWithin(std::string_view level, std::string_view lowest, std::string_view highest) {
    auto l = number(level);
    auto lo = number(lowest);
    auto hi = number(highest);
    return l && lo && hi && *lo <= *l && *l <= *hi;
}

void DuelList::merge(const std::vector<DuelRow>& reply, const Viewer& viewer) {
    const std::string level = std::to_string(viewer.level);
    for (const DuelRow& row : reply) {
        const std::string& id = column(row, kId);
        if (id.empty()) continue;
        const bool free = isFree(row);
        // Under a filter, a full duel of another tournament still passes as long as its state is
        // "1".
        if (viewer.tournament && column(row, kMatch) != *viewer.tournament &&
            !(!free && !isStarted(row))) {
            continue;
        }
        if (ids_.count(id)) continue;
        if (free) {
            if (!levelWithin(level, column(row, kMinLevel), column(row, kMaxLevel))) continue;
            (isTrainer(row) ? trainers_ : humans_).push_back(row);
        } else {
            full_.push_back(row);
        }
        // Noted only once the row is stored: a free duel refused for its level can still enter
        // from a later reply, for instance when it has become full.
        ids_.insert(id);
    }
}

void DuelList::clear() {
    humans_.clear();
    trainers_.clear();
    full_.clear();
    ids_.clear();
}

const DuelRow& DuelList::at(size_t index) const {
    // The newest row sits at the back, so the index is mirrored. With 3 humans and 2 trainers,
    // index 0 is humans_[2], index 3 is trainers_[1] and index 5 is full_[0]. An index past the
    // end makes full_.at throw.
    if (index < humans_.size()) return humans_[humans_.size() - 1 - index];
    index -= humans_.size();
    if (index < trainers_.size()) return trainers_[trainers_.size() - 1 - index];
    return full_.at(index - trainers_.size());
}

std::optional<size_t> DuelList::indexOf(std::string_view id) const {
    // Spares the walk over the whole list when the id was never stored.
    if (!ids_.count(std::string(id))) return std::nullopt;
    for (size_t i = 0; i < size(); ++i) {
        if (column(at(i), kId) == id) return i;
    }
    return std::nullopt;
}

Page pageAt(size_t rows, size_t first) {
    Page p;
    p.first = first;
    // The comparison keeps the unsigned subtraction from wrapping when first lies past the end.
    // For 13 rows and first 12, the page has 1 row, is number 3 of 3 and has no right neighbour;
    // with no rows there is still 1 page.
    p.count = first < rows ? std::min(Page::kRows, rows - first) : 0;
    p.number = static_cast<int>(first / Page::kRows) + 1;
    p.pages = std::max<int>(1, static_cast<int>((rows + Page::kRows - 1) / Page::kRows));
    p.left = first > 0;
    p.right = first + Page::kRows < rows;
    return p;
}

std::optional<size_t> nextCandidate(const DuelList& list, size_t from, std::string_view lowest,
                                    std::string_view highest) {
    for (size_t i = from; i < list.size(); ++i) {
        const DuelRow& row = list.at(i);
        const std::string& creator = column(row, kNick1);
        if (isFree(row) && !creator.empty() && creator != kNone &&
            levelWithin(column(row, kLevel1), lowest, highest)) {
            return i;
        }
    }
    return std::nullopt;
}

std::string createDuelParams(const NewDuel& duel) {
    std::string text;
    // Level 1 comes first, so a pattern given for such a player is ignored.
    if (duel.level == 1) {
        text += "allow_pattern=TRAINERVH2&";
    } else if (duel.pattern) {
        text += "allow_pattern=" + withoutRequestSeparators(*duel.pattern) + "&";
    }
    if (duel.broadcast) text += "broadcast=1&";
    if (!duel.trainers) text += "allowtrain=1&";
    text += "max_players=2&terrain=TER-GRASS-BASIC&max_teams=2&maxlevel=" + duel.maxLevel +
            "&initmode=" + (duel.level < 3 ? "1" : "0") +
            "&isprivate=0&name=Vorhast&type=vh_d_adv_duel&minlevel=" + duel.minLevel + "&";
    return text;
}

}  // namespace vh::duels
