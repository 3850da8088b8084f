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

namespace {

// A level written as a whole number; anything else falls in no range.
std::optional<int> levelOf(const CardDefinition& card) {
    const std::string text(withoutOuterBlanks(card.value("LEVEL")));
    if (text.empty()) return std::nullopt;
    const int32_t n = textToIntTruncated(text);
    if (std::to_string(n) != text) return std::nullopt;
    return n;
}

}  // namespace

void LevelIndex::update(const CardTable* table) {
    if (table == source_ && (!table || table->size() == sourceSize_)) return;
    source_ = table;
    sourceSize_ = table ? table->size() : 0;
    byLevel_.clear();
    count_ = 0;
    if (!table) return;
    for (const auto& [code, card] : *table) {
        if (code.empty() || !card) continue;
        const std::string type = card->value("TYPE");
        const int kind = type == "2" ? 0 : type == "3" ? 1 : type == "4" ? 2 : -1;
        if (kind < 0) continue;
        const auto level = levelOf(*card);
        if (!level || *level <= 0) continue;
        byLevel_[*level][kind].push_back(card);
        ++count_;
    }
}

std::vector<CardPtr> LevelIndex::range(LevelRange levels) const {
    std::vector<CardPtr> out;
    if (levels.max < levels.min) return out;
    const auto first = byLevel_.lower_bound(levels.min);
    const auto last = byLevel_.upper_bound(levels.max);
    size_t total = 0;
    for (auto it = first; it != last; ++it) {
        for (const auto& cards : it->second) total += cards.size();
    }
    out.reserve(total);
    for (int kind = 0; kind < 3; ++kind) {
        for (auto it = first; it != last; ++it) {
            const auto& cards = it->second[kind];
            out.insert(out.end(), cards.begin(), cards.end());
        }
    }
    return out;
}

ThumbGrid thumbGrid(float designW, float designH) {
    ThumbGrid grid;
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

int ownedCount(const std::optional<std::string>& count) {
    return count ? std::max(0, textToIntTruncated(*count)) : 0;
}

std::optional<std::string> oneLess(const std::optional<std::string>& count) {
    const int n = ownedCount(count);
    if (n <= 1) return std::nullopt;
    return std::to_string(n - 1);
}

std::string oneMore(const std::optional<std::string>& count) {
    const int n = ownedCount(count);
    return std::to_string(n < INT32_MAX ? n + 1 : n);
}

std::optional<std::string> pendingGoldText(std::optional<std::string_view> gold) {
    if (!gold) return std::nullopt;
    const int32_t n = textToIntTruncated(*gold);
    if (n <= 0) return std::nullopt;
    return std::to_string(n);
}

bool isUsableId(std::string_view id) {
    return isPlainToken(id) && withoutRequestSeparators(id) == id;
}

}  // namespace vh::album
