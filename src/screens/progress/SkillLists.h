#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace vh::skills {

// The three lists the training camp shows, fixed in the client.
enum class SkillList { Avatar, Power, Object };

// The codes of a list, in the order its rows show them.
std::span<const std::string_view> codesOf(SkillList list);

// Where a list of rows stands after a layout, in screen units: the first
// row's y, clamped between the top position and the lowest one that still
// shows the last row, and which scroll buttons lead somewhere.
struct ListPlace {
    float cameraY = 0;
    bool up = false;
    bool down = false;
};
// `unit` is one design unit on the stage; rows are `rowH` high with 1.5
// units between them, and the top position is 30 units.
ListPlace placeList(size_t rows, float rowH, float unit, float stageH, float cameraY);

// A count the server gives (a cost, learn points): a whole number of zero or
// more; anything else (a fraction, a sign, letters, "-1") is none.
std::optional<int> countOf(const std::optional<std::string>& text);

// The value a row shows as a number: the text read as a number, cut to a
// whole one; 0 for a text that is no number.
int wholeValueOf(std::string_view text);

// The skills a refused learn names as needed first ("A$$B$$"), as their
// names joined by ", ", empty parts dropped.
std::string requiredNames(std::string_view required,
                          const std::function<std::string(std::string_view code)>& nameOf);

}  // namespace vh::skills
