#pragma once

#include <memory>
#include <string>
#include <vector>

#include "api/APIPackage.h"
#include "screens/hub/DuelRows.h"

namespace vh {

class Container;
class DisplayObject;
class VHBitmap;
class Vorhast;

// The pieces the hub's paged lists (the duels, the tournaments) are made of.
namespace lists {

// The rows of a list reply as text columns.
std::vector<duels::DuelRow> rowsOf(const APIPackage& p);

// The two page arrows at the sides of the rows of a box, hidden until the
// first page is laid out: left first, then right.
struct Arrows {
    std::shared_ptr<DisplayObject> left;
    std::shared_ptr<DisplayObject> right;
};
Arrows pageArrows(Vorhast& app, Container& box, float boxW, float rowsTop, float rowsH);

// A square button of the box's bottom row showing the content pictures `up`
// and `down` once they arrive; their loaders are kept in `loaders` until
// then.
std::shared_ptr<DisplayObject> contentButton(Vorhast& app, Container& box, const std::string& name,
                                             const std::string& up, const std::string& down,
                                             float x, float y,
                                             std::vector<std::shared_ptr<VHBitmap>>& loaders);

}  // namespace lists
}  // namespace vh
