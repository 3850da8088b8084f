/*
 * Builds the shared pieces of the hub's paged lists by passing the common box measurements on to
 * the general screen parts. It also holds the paging arithmetic, which works on the index of a
 * page's first row rather than on page numbers. Rows are placed once and start hidden, so turning
 * a page needs no new layout.
 */
#include "screens/hub/ListParts.h"

#include "core/Vorhast.h"
#include "screens/common/ContentPictures.h"
#include "screens/common/PagedLists.h"
#include "screens/common/ScreenParts.h"
#include "screens/hub/VHDuels.h"

namespace vh::lists {

std::shared_ptr<DisplayObject> refreshButton(Vorhast& app, Container& box) {
    return parts::refreshButton(app, box, kBoxW);
}

std::shared_ptr<KitLabel> pageLabel(Vorhast& app, Container& box, std::string name) {
    return parts::pageLabel(app, box, kBoxW, std::move(name));
}

void loadingLabel(Vorhast& app, Container& box, std::string name, const char* key) {
    parts::loadingLabel(app, box, kBoxW, kBoxH, std::move(name), app.getNlsString(key));
}

// Row 2 stands at y = 56 + 2 * (26 + 3) = 114 design units. The name is the prefix followed by the
// index, so the prefix must be unique within the box.
void placeRow(Vorhast& app, Container& box, const std::shared_ptr<DisplayObject>& row,
              const std::string& prefix, size_t index) {
    row->setName(prefix + std::to_string(index));
    row->setPosition(app.scaleVNumber(kRowX),
                     app.scaleVNumber(kRowY + static_cast<float>(index) * (kRowH + kRowGap)));
    row->setVisible(false);
    box.addChild(row);
}

std::shared_ptr<DisplayObject> labelledButton(Vorhast& app, Container& box, const std::string& name,
                                              const std::string& labelName, const char* key,
                                              const std::string& up, const std::string& down,
                                              float x,
                                              std::vector<std::shared_ptr<VHBitmap>>& loaders) {
    auto button = parts::contentButton(
        app, box, up, down, {.name = name, .x = x, .y = kBottomY, .width = 36, .height = 36},
        loaders);
    // The text starts 40 units from the button's left edge, which leaves a gap of 4 after its
    // width of 36.
    parts::label(
        app, box, app.littleFormat, app.getNlsString(key),
        {.name = labelName, .x = x + 40, .y = kBottomY + 11, .width = 100, .color = 0x000000});
    return button;
}

void showPage(Vorhast& app, Container& box, KitLabel& label, const duels::Page& page) {
    // The casts expect a page number and a page count that are not negative.
    parts::showPage(app, box, label,
                    {.number = static_cast<size_t>(page.number),
                     .pages = static_cast<size_t>(page.pages),
                     .left = page.left,
                     .right = page.right});
}

// The test comes before the subtraction because size_t would wrap below zero; a first row inside
// the first page goes back to 0.
size_t pageBefore(size_t first) {
    return first >= duels::Page::kRows ? first - duels::Page::kRows : 0;
}

// On the last page the same first row comes back. With exactly two full pages, the second page's
// first row plus kRows equals rows, so there is no step to an empty third page.
size_t pageAfter(size_t first, size_t rows) {
    return first + duels::Page::kRows < rows ? first + duels::Page::kRows : first;
}

// An empty code counts as no code. Otherwise the code completes a text key, so "X" is looked up as
// "VHDuels.X".
std::optional<std::string> refusal(Vorhast& app, const std::optional<std::string>& error) {
    if (!error || error->empty()) return std::nullopt;
    return app.getNlsString("VHDuels." + *error);
}

RowAction rowAction(Vorhast& app, Container& row) {
    // 400 - 95 = 305, so a button 90 wide ends 5 units before the row's right edge. Both buttons
    // take this same rectangle, and the caller has to choose which one is visible.
    const float x = kRowW - 95;
    RowAction a;
    a.act = app.placeButton(
        row, VHDuelsSlot::btnActionIMG, VHDuelsSlot::btnActionIMGMO,
        {.name = "btnActionButton", .x = x, .y = 2, .width = 90, .height = kRowH - 4});
    a.watch = app.placeButton(
        row, VHDuelsSlot::btnActionObvIMG, VHDuelsSlot::btnActionObvIMGMO,
        {.name = "btnActionObvButton", .x = x, .y = 2, .width = 90, .height = kRowH - 4});
    a.text = parts::label(app, row, app.littleCenterFormat, "",
                          {.name = "btnActionText", .x = x, .y = 6, .width = 90});
    return a;
}

}  // namespace vh::lists
