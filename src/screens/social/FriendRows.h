#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "screens/common/PagedLists.h"

namespace vh::social {

// The paged rows of the kit, as the friends list has always named them.
using parts::columnOf;
using parts::KeyedRows;

// The pages of a list, as every list of the screens pages.
using parts::ListPage;
using parts::listPageAt;

// The choice of the friend picker: several nicks, each followed by a comma,
// in the order chosen; or one nick alone.
bool isChosen(std::string_view chosen, std::string_view nick, bool unique);
std::string choose(std::string chosen, const std::string& nick, bool unique);
std::string unchoose(std::string_view chosen, std::string_view nick, bool unique);

// The nicks of a comma list, empty pieces left out.
std::vector<std::string> nicksOf(std::string_view list);

}  // namespace vh::social
