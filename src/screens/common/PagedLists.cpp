/*
 * Collects list replies into rows without duplicates, works out what one page shows and builds the
 * labels and arrows around it. Rows from rowsOf can go straight into KeyedRows, whose size is what
 * listPageAt takes as `rows`. showPage finds the arrows by their child names in the box, not
 * through the Arrows struct, so the names must match.
 */
#include "screens/common/PagedLists.h"

#include <algorithm>

#include "core/Vorhast.h"
#include "screens/common/ScreenParts.h"

namespace vh::parts {

std::vector<std::vector<std::string>> rowsOf(const APIPackage& p) {
    std::vector<std::vector<std::string>> rows;
    // A negative count would become a huge size_t, so it is raised to 0 before reserving.
    rows.reserve(static_cast<size_t>(std::max(0, p.getRowCnt())));
    for (int i = 0; i < p.getRowCnt(); ++i) {
        if (const APIPackage::Row* row = p.getRow(i)) rows.emplace_back(row->begin(), row->end());
    }
    return rows;
}

void KeyedRows::merge(const std::vector<std::vector<std::string>>& rows) {
    // Merges a copy, so the caller's rows stay intact; the temporary selects the moving overload.
    merge(std::vector<std::vector<std::string>>(rows));
}

void KeyedRows::merge(std::vector<std::vector<std::string>>&& rows) {
    for (auto& row : rows) {
        if (row.size() <= keyColumn_) continue;
        // The stored index is the place the row takes in the push_back below, so the key goes in
        // first, while the row still holds its text. On a repeated key emplace changes nothing:
        // the first row stays, even if the later one differs in other columns.
        if (!keys_.emplace(row[keyColumn_], rows_.size()).second) continue;
        rows_.push_back(std::move(row));
    }
}

void KeyedRows::clear() {
    rows_.clear();
    keys_.clear();
}

const std::vector<std::string>* KeyedRows::find(std::string_view key) const {
    const auto it = keys_.find(std::string(key));
    // The pointer leads into `rows_`, so do not keep it across a merge or clear.
    return it == keys_.end() ? nullptr : &rows_[it->second];
}

const std::string& columnOf(const std::vector<std::string>& row, size_t index) {
    // Static, so the returned reference stays valid after the call.
    static const std::string kEmpty;
    return index < row.size() ? row[index] : kEmpty;
}

ListPage listPageAt(size_t rows, size_t first, size_t perPage) {
    ListPage page;
    // Rounds up: 11 rows at 5 a page give 15 / 5 = 3 pages, and no rows still give 1. `perPage` is
    // a divisor and must not be 0.
    page.pages = std::max<size_t>(1, (rows + perPage - 1) / perPage);
    // A reload that took the last page's rows away shows the last page
    // rather than an empty one only the left arrow leads back from.
    page.first = first - first % perPage;
    // With 10 rows, 5 a page and `first` 12, the page start is 10, which is past the end, so it
    // becomes (2 - 1) * 5 = 5.
    if (page.first >= rows) page.first = (page.pages - 1) * perPage;
    page.count = std::min(perPage, rows - std::min(rows, page.first));
    page.number = page.first / perPage + 1;
    page.left = page.first > 0;
    page.right = page.first + perPage < rows;
    return page;
}

std::string pageLine(const Vorhast& app, size_t number, size_t pages) {
    return "- " + app.getNlsString("PAGE") + " " + std::to_string(number) + "/" +
           std::to_string(pages) + "-";
}

Arrows pageArrows(Vorhast& app, Container& box, float boxW, float rowsTop, float rowsH) {
    // Centres the arrows, 60 high, on the rows: a top of 40 and a height of 300 give 160.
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

std::shared_ptr<DisplayObject> refreshButton(Vorhast& app, Container& box, float boxW,
                                             std::string name) {
    return app.placeButton(
        box, "btnRefreshImgNormal", "btnRefreshImgMo",
        {.name = std::move(name), .x = boxW - 62, .y = -9, .width = 35, .height = 35});
}

std::shared_ptr<KitLabel> pageLabel(Vorhast& app, Container& box, float boxW, std::string name) {
    return label(
        app, box, app.littleCenterFormat, "",
        {.name = std::move(name), .x = (boxW - 200) / 2, .y = 22, .width = 200, .color = 0x000000});
}

void loadingLabel(Vorhast& app, Container& box, float boxW, float boxH, std::string name,
                  const std::string& text) {
    label(app, box, app.normalCenterFormat, text,
          {.name = std::move(name), .x = 0, .y = boxH / 2 - 10, .width = boxW, .color = 0x000000});
}

void showPage(Vorhast& app, Container& box, KitLabel& label, const PageShown& page,
              std::string_view leftName, std::string_view rightName) {
    label.setText(pageLine(app, page.number, page.pages));
    // An arrow name that is not in the box is passed over, so a box without arrows still gets its
    // page line.
    if (auto r = box.childByName(rightName)) r->setVisible(page.right);
    if (auto l = box.childByName(leftName)) l->setVisible(page.left);
}

}  // namespace vh::parts
