#include "screens/common/PagedLists.h"

#include <algorithm>

#include "core/Vorhast.h"

namespace vh::parts {

std::vector<std::vector<std::string>> rowsOf(const APIPackage& p) {
    std::vector<std::vector<std::string>> rows;
    rows.reserve(static_cast<size_t>(std::max(0, p.getRowCnt())));
    for (int i = 0; i < p.getRowCnt(); ++i) {
        if (const APIPackage::Row* row = p.getRow(i)) rows.emplace_back(row->begin(), row->end());
    }
    return rows;
}

std::string pageLine(const Vorhast& app, size_t number, size_t pages) {
    return "- " + app.getNlsString("PAGE") + " " + std::to_string(number) + "/" +
           std::to_string(pages) + "-";
}

Arrows pageArrows(Vorhast& app, Container& box, float boxW, float rowsTop, float rowsH) {
    const float y = rowsTop + (rowsH - 60) / 2;
    Arrows a;
    a.left = app.placeButton(box, "scrollerImageNormalL", "scrollerImageMOL",
                             {.name = "scrollerDownL", .x = 6, .y = y, .width = 20, .height = 60});
    a.right = app.placeButton(
        box, "scrollerImageNormalR", "scrollerImageMOR",
        {.name = "scrollerDownR", .x = boxW - 26, .y = y, .width = 20, .height = 60});
    a.left->setVisible(false);
    a.right->setVisible(false);
    return a;
}

}  // namespace vh::parts
