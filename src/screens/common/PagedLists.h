#pragma once

#include <memory>
#include <string>
#include <vector>

#include "api/APIPackage.h"

namespace vh {

class Container;
class DisplayObject;
class Vorhast;

namespace parts {

// The rows of a list reply as text columns; a row the reply lacks is left
// out.
std::vector<std::vector<std::string>> rowsOf(const APIPackage& p);

// The page line over a list's rows: "- Page 2/5-".
std::string pageLine(const Vorhast& app, size_t number, size_t pages);

// The two page arrows at the sides of the rows of a box, hidden until the
// first page is laid out: left first, then right.
struct Arrows {
    std::shared_ptr<DisplayObject> left;
    std::shared_ptr<DisplayObject> right;
};
Arrows pageArrows(Vorhast& app, Container& box, float boxW, float rowsTop, float rowsH);

}  // namespace parts
}  // namespace vh
