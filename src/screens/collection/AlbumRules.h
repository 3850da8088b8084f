#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "screens/collection/AlbumCatalogue.h"

namespace vh::album {

// The six tabs, by the label each shows; tab n covers levels n - 9 to n,
// and the last one every level above the fifth.
inline constexpr std::array<int, 6> kTabs = {10, 20, 30, 40, 50, 200};
LevelRange tabRange(int tab);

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

// One copy less: none once the last copy is gone.
std::optional<int> oneLess(std::optional<int> count);
// One copy more: 1 when none was owned.
int oneMore(std::optional<int> count);

// The gold of a pending-gold answer when it is one to tell: a positive
// number, shown as plain digits.
std::optional<std::string> pendingGoldText(std::optional<std::string_view> gold);

// A card id from the server that may go into a request.
bool isUsableId(std::string_view id);

}  // namespace vh::album
