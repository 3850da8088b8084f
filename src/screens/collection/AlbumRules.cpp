/*
 * Holds the album's arithmetic and small decisions as free functions without state: page layouts,
 * tab ranges, copy counts and checks on server text. Layouts take and return design units, so the
 * screen converts its stage size before the call and scales the result afterwards. Counts treat a
 * missing or negative number as zero.
 */
#include "screens/collection/AlbumRules.h"

#include <algorithm>
#include <cmath>

#include "utils/RequestText.h"
#include "utils/TextNumbers.h"

namespace vh::album {

LevelRange tabRange(int tab) {
    if (tab == 200) return {51, 200};
    return {tab - 9, tab};
}

ThumbGrid thumbGrid(float designW, float designH) {
    ThumbGrid grid;
    // On a 480 x 320 stage, 480 / 83 gives 5 groups, firstX is (480 - 365) / 2 + 5 = 62.5, and the
    // loop below stops at 3 rows.
    grid.groupsPerRow = std::max(1, static_cast<int>(std::floor(designW / (kGroupW + 10))));
    grid.firstX = (designW - grid.groupsPerRow * kGroupW) / 2 + 5;
    // A row is begun while its two thumbnail rows and the footer fit; the
    // first one always is, so a page never holds nothing.
    int rows = 1;
    while (kFirstRowY + rows * kGroupH + 2 * 26 + 2 * 5 + 15 + 5 <= designH) ++rows;
    grid.rows = rows;
    return grid;
}

ThumbPlace thumbPlace(const ThumbGrid& grid, int i) {
    const int group = i / 6;
    const int inGroup = i % 6;
    const int col = group % grid.groupsPerRow;
    const int row = group / grid.groupsPerRow;
    ThumbPlace p;
    p.group = group;
    p.firstOfGroup = inGroup == 0;
    p.x = grid.firstX + col * kGroupW + (inGroup / 2) * kThumbStepX;
    p.y = kFirstRowY + row * kGroupH + (inGroup % 2) * kThumbStepY;
    return p;
}

ZoomedPage zoomedPage(float designW, float designH) {
    ZoomedPage page;
    page.h = (designH - 41 - 30) / 2 - 10;
    page.w = page.h * 95 / 122;
    page.x0 = (designW - (3 * page.w + 60)) / 2;
    page.y0 = (designH - (2 * page.h + 10)) / 2;
    return page;
}

bool pendingGoldDue(int64_t nowMs, int64_t lastCheckMs) {
    return nowMs - lastCheckMs > kPendingGoldEvery;
}

std::optional<int> oneLess(std::optional<int> count) {
    const int n = std::max(0, count.value_or(0));
    if (n <= 1) return std::nullopt;
    return n - 1;
}

int oneMore(std::optional<int> count) {
    const int n = std::max(0, count.value_or(0));
    // The count stays at INT32_MAX, since one more would overflow a signed int.
    return n < INT32_MAX ? n + 1 : n;
}

std::optional<std::string> pendingGoldText(std::optional<std::string_view> gold) {
    if (!gold) return std::nullopt;
    const int32_t n = textToIntTruncated(*gold);
    if (n <= 0) return std::nullopt;
    return std::to_string(n);
}

bool isUsableId(std::string_view id) {
    // An id holding separators is refused, not altered: stripping them must leave it unchanged.
    return isPlainToken(id) && withoutRequestSeparators(id) == id;
}

}  // namespace vh::album
