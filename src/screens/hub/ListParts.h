#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/Vorhast.h"
#include "platform/runtime/Timer.h"
#include "screens/hub/DuelRows.h"

namespace vh {

class Container;
class DisplayObject;
class KitLabel;
class VHBitmap;

// The pieces the hub's paged lists (the duels, the tournaments) are made of.
namespace lists {

// The box of a list and its rows, in design units.
inline constexpr float kBoxW = 460;
inline constexpr float kBoxH = 275;
inline constexpr float kRowX = 30;
inline constexpr float kRowY = 56;
inline constexpr float kRowW = 400;
inline constexpr float kRowH = 26;
inline constexpr float kRowGap = 3;
inline constexpr float kRowsH = duels::Page::kRows * (kRowH + kRowGap);
// The top of the box's bottom row of buttons.
inline constexpr float kBottomY = kBoxH - 44;

// The refresh button over the box's top right corner.
std::shared_ptr<DisplayObject> refreshButton(Vorhast& app, Container& box);

// The page line over the rows, filled by showPage.
std::shared_ptr<KitLabel> pageLabel(Vorhast& app, Container& box, std::string name);

// The text "while loading" across the middle of the box.
void loadingLabel(Vorhast& app, Container& box, std::string name, const char* key);

// Row `index` of the box, hidden until a page shows it.
void placeRow(Vorhast& app, Container& box, const std::shared_ptr<DisplayObject>& row,
              const std::string& prefix, size_t index);

// A square content button of the bottom row with the text of `key` at its
// right.
std::shared_ptr<DisplayObject> labelledButton(Vorhast& app, Container& box, const std::string& name,
                                              const std::string& labelName, const char* key,
                                              const std::string& up, const std::string& down,
                                              float x,
                                              std::vector<std::shared_ptr<VHBitmap>>& loaders);

// The page's number in the page line, and the arrows where there is a page
// to go to.
void showPage(Vorhast& app, Container& box, KitLabel& label, const duels::Page& page);

// The first row of the page before, and of the page after while there is one.
size_t pageBefore(size_t first);
size_t pageAfter(size_t first, size_t rows);

// What a refusal says: the text of its code, or none (something unknown
// went wrong) when the server gave no code.
std::optional<std::string> refusal(Vorhast& app, const std::optional<std::string>& error);

// The action of a row: the join button, the watch button over it, and
// their text.
struct RowAction {
    std::shared_ptr<DisplayObject> act;
    std::shared_ptr<DisplayObject> watch;
    std::shared_ptr<KitLabel> text;
};
RowAction rowAction(Vorhast& app, Container& row);

// The list a row's tap may act for: linked, loaded and taking taps; the tap
// sounds.
template <class List>
std::shared_ptr<List> actingList(const std::weak_ptr<List>& parent) {
    auto list = parent.lock();
    if (!list || !list->parentVorhast || !list->allowClicks) return nullptr;
    list->parentVorhast->playSound("btnLPressed");
    return list;
}

}  // namespace lists
}  // namespace vh
