#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "screens/hub/DuelRows.h"

namespace vh::matches {

// One tournament as the server lists it, or one duel of a bracket round:
// text columns, read through duels::column so a short row reads empty.
using MatchRow = duels::DuelRow;

// The columns the tournament list reads.
enum Column : size_t {
    kId = 0,
    kPlayers = 2,
    kMinLevel = 4,
    kMaxLevel = 5,
    kMinutes = 7,
    kState = 9,
    kRoom = 11,
};

// The columns a bracket reads of one duel of a round.
enum RoundColumn : size_t {
    kRoundId = 0,
    kRoundNumber = 1,
    kNick1 = 2,
    kNick2 = 3,
    kOver = 4,
    kWinner = 5,
    kProfession1 = 12,
    kProfession2 = 13,
    kKingdom1 = 15,
    kKingdom2 = 16,
};

// The tournament states, the same for sieges.
inline constexpr std::string_view kOpen = "0";
inline constexpr std::string_view kStarted = "5";
inline constexpr std::string_view kFinished = "2";
inline constexpr std::string_view kCancelled = "3";

// The tournaments of every list reply in arrival order, each listed once
// as first received; a historical reply leaves out the open and started
// ones, which the current view shows.
class MatchList {
  public:
    void merge(const std::vector<MatchRow>& reply, bool historical);
    void clear();
    size_t size() const { return rows_.size(); }
    const MatchRow& at(size_t index) const { return rows_.at(index); }

  private:
    std::vector<MatchRow> rows_;
    std::unordered_set<std::string> ids_;
};

// A number as the server writes it: the fraction cut, anything unreadable
// 0, and a value beyond an int held at its end instead of wrapping.
int numberOf(std::string_view text);

// Minutes still to wait for a start `timeToStart` minutes after `stampMs`,
// at `nowMs`: whole minutes gone are taken off, and at least one is left,
// however late the start comes.
int minutesLeft(int timeToStart, int64_t stampMs, int64_t nowMs);

// A life bar's width in design units for a percentage: 40 stands for
// 100 %, nothing below 0, and more than 100 grows past the full width.
float lifeBarWidth(std::string_view percent);

}  // namespace vh::matches
