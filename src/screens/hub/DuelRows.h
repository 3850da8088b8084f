#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace vh::duels {

// One open duel as the server lists it: its text columns.
using DuelRow = std::vector<std::string>;

// The columns the list reads.
enum Column : size_t {
    kId = 0,
    kMinLevel = 4,
    kMaxLevel = 5,
    kNick1 = 8,
    kLevel1 = 9,
    kProfession1 = 10,
    kNick2 = 11,
    kLevel2 = 12,
    kProfession2 = 13,
    kState = 14,
    kRoom = 15,
    kMatch = 16,
    kKingdom1 = 17,
    kKingdom2 = 18,
};

// A column the server left out reads empty, so a short row never reads
// past its end.
const std::string& column(const DuelRow& row, size_t index);

// A seat 2 the server says is empty; a missing column counts as taken, so a
// short row is never offered for joining.
bool isFree(const DuelRow& row);
bool isTrainer(const DuelRow& row);
bool isStarted(const DuelRow& row);
// A decimal level text between `lowest` and `highest`, both included; a
// text that is not a whole number lies in no range.
bool levelWithin(std::string_view level, std::string_view lowest, std::string_view highest);

// The rows of every reply merged in the list's order: free duels of human
// creators, the latest arrival first; then free trainer duels, likewise;
// then the full duels in arrival order. Each section grows at its own end,
// so merging is linear in the rows however long the list gets.
class DuelList {
  public:
    // Whom the list is for: the player's level decides which free duels it
    // shows, and a tournament filter which duels at all.
    struct Viewer {
        int level = 0;
        std::optional<std::string> tournament;
    };

    // Adds the rows of one reply, in reply order; a row without an id, a
    // duplicate of a listed id (the first listing stays), a free duel
    // outside the player's level and, under a filter, a duel of another
    // tournament that is running or free are left out.
    void merge(const std::vector<DuelRow>& reply, const Viewer& viewer);
    void clear();

    size_t size() const { return humans_.size() + trainers_.size() + full_.size(); }
    const DuelRow& at(size_t index) const;
    // The position of a listed id; none when it is not listed.
    std::optional<size_t> indexOf(std::string_view id) const;

  private:
    std::vector<DuelRow> humans_;
    std::vector<DuelRow> trainers_;
    std::vector<DuelRow> full_;
    std::unordered_set<std::string> ids_;
};

// What one page of six rows shows.
struct Page {
    static constexpr size_t kRows = 6;
    size_t first = 0;
    size_t count = 0;
    int number = 1;
    int pages = 1;
    bool left = false;
    bool right = false;
};
Page pageAt(size_t rows, size_t first);

// The next duel a search tries, from `from` on in list order: a free duel
// with a creator whose level lies in the wanted range.
std::optional<size_t> nextCandidate(const DuelList& list, size_t from, std::string_view lowest,
                                    std::string_view highest);

// The parameter text of a new duel: the invite (a trainer for a player at
// level 1, the separators taken out of any other), broadcast, trainers
// refused, then the fixed part with the wanted level range.
struct NewDuel {
    int level = 0;
    bool trainers = true;
    bool broadcast = true;
    std::optional<std::string> pattern;
    std::string minLevel;
    std::string maxLevel;
};
std::string createDuelParams(const NewDuel& duel);

}  // namespace vh::duels
