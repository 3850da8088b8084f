#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "api/APIPackage.h"
#include "platform/display/Point.h"

namespace vh::shop {

// The three sections of the shop, by the code `activeSection` takes.
enum class Section { Packs, Boards, CardBacks };
struct SectionRules {
    Section section;
    const char* code;
    const char* buttonKey;
    const char* listRule;
    const char* buyRule;
    const char* buyKey;
};
const SectionRules& rulesOf(Section section);
const SectionRules* rulesOf(std::string_view code);

// The text with the first `times` occurrences of `mark` replaced by `by`;
// later ones stay as written.
std::string replacedFirst(std::string text, std::string_view mark, std::string_view by,
                          int times = 1);
// An item's name as its label shows it: the first "<br>" breaks the line.
std::string itemName(std::string_view column);
// An item's description: its first two "<coma>" become commas.
std::string itemDescription(std::string_view column);
// The description kept in a description record (code, "@", description):
// the piece after the first "@", cut at the next one.
std::string descriptionOf(std::string_view record);
// Whether `code` is one entry of the comma list of owned codes: "B1" is not
// owned because "B12" is.
bool isOwned(std::string_view owned, std::string_view code);
// The field of a comma-joined item record, or empty.
std::string recordField(std::string_view record, size_t index);

// One item of a list reply, as the shop keeps and shows it.
struct Item {
    std::string code;
    std::string name;
    std::string description;
    std::string picture;  // column 3
    std::string seal;     // column 4
    std::string price;    // column 5, shown as written
    // Code, picture, seal, price and the three columns nothing reads,
    // joined by ",".
    std::string record;
};
// The items of a list reply in order; rows without a code are left out.
std::vector<Item> itemsOf(const APIPackage& reply);

// A server-named picture under "ext/" (`folder` + name + `suffix`), when the
// name is a plain file name; none otherwise, so the placeholder stays.
std::optional<std::string> contentPicture(std::string_view folder, std::string_view name,
                                          std::string_view suffix = {});

// Where the cards of a pack are dealt, in screen units, for cards of w x h
// on a stage `stageW` wide at scale `scale`: three in a first row at y 10,
// the rest in a second row, each row centred (a sixth right of the fifth).
std::vector<Point> dealPlaces(size_t count, float w, float h, float stageW, float scale);

}  // namespace vh::shop
