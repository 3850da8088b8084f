#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "api/APIPackage.h"

namespace vh {

class Container;
class DisplayObject;
class KitLabel;
class Vorhast;

namespace parts {

// The rows of a list reply as text columns; a row the reply lacks is left
// out.
std::vector<std::vector<std::string>> rowsOf(const APIPackage& p);

// Rows of a paged list in arrival order, no two with the same key (column
// `keyColumn`); merging stays linear in the rows however long the list
// gets.
class KeyedRows {
  public:
    explicit KeyedRows(size_t keyColumn) : keyColumn_(keyColumn) {}
    // Appends the rows whose key is not yet listed; a row without the key
    // column is left out.
    void merge(const std::vector<std::vector<std::string>>& rows);
    // The same, moving the rows it keeps out of a reply's rows.
    void merge(std::vector<std::vector<std::string>>&& rows);
    void clear();
    size_t size() const { return rows_.size(); }
    const std::vector<std::string>& at(size_t i) const { return rows_.at(i); }
    std::vector<std::string>& at(size_t i) { return rows_.at(i); }
    // The row of that key; null when none.
    const std::vector<std::string>* find(std::string_view key) const;

  private:
    size_t keyColumn_;
    std::vector<std::vector<std::string>> rows_;
    std::unordered_map<std::string, size_t> keys_;
};

// A column the server left out reads empty.
const std::string& columnOf(const std::vector<std::string>& row, size_t index);

// What one page shows of `rows` from `first` on, `perPage` a page: an empty
// list is one empty page, and a first row past the end (the last page's
// rows removed) shows the last page.
struct ListPage {
    size_t first = 0;
    size_t count = 0;
    size_t number = 1;
    size_t pages = 1;
    bool left = false;
    bool right = false;
};
ListPage listPageAt(size_t rows, size_t first, size_t perPage);

// The page line over a list's rows: "- Page 2/5-".
std::string pageLine(const Vorhast& app, size_t number, size_t pages);

// The two page arrows at the sides of the rows of a box, hidden until the
// first page is laid out: left first, then right.
struct Arrows {
    std::shared_ptr<DisplayObject> left;
    std::shared_ptr<DisplayObject> right;
};
Arrows pageArrows(Vorhast& app, Container& box, float boxW, float rowsTop, float rowsH);

// The refresh button over the top right corner of a box `boxW` wide.
std::shared_ptr<DisplayObject> refreshButton(Vorhast& app, Container& box, float boxW,
                                             std::string name = "btnRefresh");

// The page line centred over the rows of a box `boxW` wide, filled by
// showPage.
std::shared_ptr<KitLabel> pageLabel(Vorhast& app, Container& box, float boxW, std::string name);

// The text shown across the middle of a box while its list loads.
void loadingLabel(Vorhast& app, Container& box, float boxW, float boxH, std::string name,
                  const std::string& text);

// A page's place among the pages of a list, and the arrows that lead on.
struct PageShown {
    size_t number = 1;
    size_t pages = 1;
    bool left = false;
    bool right = false;
};
// The page line, and the arrows of pageArrows (by these names) where there
// is a page to go to.
void showPage(Vorhast& app, Container& box, KitLabel& label, const PageShown& page,
              std::string_view leftName = "scrollerDownL",
              std::string_view rightName = "scrollerDownR");

}  // namespace parts
}  // namespace vh
