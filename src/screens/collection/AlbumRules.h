#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cards/CardDefinition.h"

namespace vh::album {

// The six tabs, by the label each shows; tab n covers levels n - 9 to n,
// and the last one every level above the fifth.
inline constexpr std::array<int, 6> kTabs = {10, 20, 30, 40, 50, 200};
struct LevelRange {
    int min = 0;
    int max = 0;
    bool operator==(const LevelRange&) const = default;
};
LevelRange tabRange(int tab);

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
    std::vector<CardPtr> range(LevelRange levels) const;
    size_t indexedCount() const { return count_; }

  private:
    const CardTable* source_ = nullptr;
    size_t sourceSize_ = 0;
    size_t count_ = 0;
    // Level -> the definitions of that level, by type (2, 3, 4).
    std::map<int, std::array<std::vector<CardPtr>, 3>> byLevel_;
};

// The thumbnail page on a stage of that design size: groups of 3 x 2
// thumbnails, `groupsPerRow` across, `rows` of groups down.
struct ThumbGrid {
    int groupsPerRow = 1;
    int rows = 1;
    // Design units: where the first group of a row begins.
    float firstX = 0;
    int capacity() const { return groupsPerRow * rows * 6; }
};
inline constexpr float kGroupW = 73;  // 3 x 21 + 10
inline constexpr float kGroupH = 72;  // 2 x 26 + 2 x 5 + 10
inline constexpr float kThumbStepX = 21;
inline constexpr float kThumbStepY = 31;
inline constexpr float kFirstRowY = 65;
ThumbGrid thumbGrid(float designW, float designH);
// Where thumbnail `i` of a page stands (design units), and which group it
// belongs to.
struct ThumbPlace {
    float x = 0;
    float y = 0;
    int group = 0;
    bool firstOfGroup = false;
};
ThumbPlace thumbPlace(const ThumbGrid& grid, int i);

// The zoomed page: six card slots, filled column by column, top then
// bottom, on a stage of that design size.
struct ZoomedPage {
    float w = 0;
    float h = 0;
    float slotX(int slot) const { return x0 + (slot / 2) * (w + 30); }
    float slotY(int slot) const { return y0 + (slot % 2) * (h + 20); }
    float x0 = 0;
    float y0 = 0;
};
ZoomedPage zoomedPage(float designW, float designH);
inline constexpr int kZoomedPerPage = 6;

// Whether the album asks for its sales' gold: more than four minutes since
// it last asked.
inline constexpr int64_t kPendingGoldEvery = 240000;
bool pendingGoldDue(int64_t nowMs, int64_t lastCheckMs);

// An owned count as a number (cut toward zero; 0 when absent or not a
// number, never below 0).
int ownedCount(const std::optional<std::string>& count);
// One copy less: none once the last copy is gone.
std::optional<std::string> oneLess(const std::optional<std::string>& count);
// One copy more: "1" when none was owned.
std::string oneMore(const std::optional<std::string>& count);

// The gold of a pending-gold answer when it is one to tell: a positive
// number, shown as plain digits.
std::optional<std::string> pendingGoldText(std::optional<std::string_view> gold);

// A card id from the server that may go into a request.
bool isUsableId(std::string_view id);

}  // namespace vh::album
