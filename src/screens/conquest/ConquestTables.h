#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/NeighbourSeams.h"

namespace vh {

class APIPackage;

// The conquest world as the client knows it: five maps and their 37
// constructions never change, so their places and connections are built in;
// the server reports only who holds what and how each siege stands.
namespace conquest {

// The texts of a construction row, in this order.
enum ConstructionField {
    kMap = 0,
    kCode,
    kPicture,
    kType,
    kX,
    kY,
    kWidth,
    kHeight,
    kConnections,
    kEntry,
    kConstructionFields
};
// The texts of a map row: its code, lowest and highest level, its picture
// and its neighbours up, right, down and left joined by "@".
enum MapField { kMapCode = 0, kLowest, kHighest, kMapPicture, kNeighbours, kMapFields };
using MapRecord = std::vector<std::string>;

// The tables, in their order: lookups take the first match.
extern const std::array<std::string_view, 37> fortress;
extern const std::array<std::string_view, 5> maps;

// The row of exactly that construction code; none for any other text.
std::optional<ConstructionRecord> getConstructionLocalInfo(std::string_view code);
// The content picture of a construction's picture kind ("F1", "F2", "V2",
// and the first village's for any other).
const char* pictureOfKind(std::string_view kind);
// The row of that map; none for a code the table lacks.
std::optional<MapRecord> getMapLocalInfo(std::string_view mapCode);
// The codes of the map's constructions in table order joined by ",", or
// "NONE": the status request's filter.
std::string getConstructionsParsedForMap(std::string_view mapCode);
// The same codes as a list.
std::vector<std::string> constructionsOfMap(std::string_view mapCode);
// The first map whose level band holds the level, both ends included.
std::optional<std::string> getMapForLevel(int level);
// A neighbour of a map row (0 up, 1 right, 2 down, 3 left); none for "NONE".
std::optional<std::string> neighbourOf(const MapRecord& map, int side);

// One construction's state in the last status reply, field by field, so a
// kingdom name holding a comma cannot shift the others. Absent fields stay
// absent.
struct ConstructionStatus {
    std::optional<std::string> state;
    std::optional<std::string> clanId;
    std::optional<std::string> enemyClanId;
    std::optional<std::string> challengeId;
    std::optional<std::string> clanName;

    bool underSiege() const { return state == "3"; }
    // A name of "null" is how the server writes a construction nobody holds.
    bool hasOwnerName() const { return clanName && *clanName != "null"; }
};

// The server lists at most this many entries, from 0 up to the first index
// it leaves out.
constexpr int kMaxStatusEntries = 50;
// The entries of a status reply the map reads: the same ones its drawing
// and its lookups see.
int statusEntryCount(const APIPackage& status);
// The construction's state in a status reply; none when the reply does not
// list it (or there is no reply).
std::optional<ConstructionStatus> getConstructionRemoteInfo(const APIPackage* status,
                                                            std::string_view code);

// The table as the core reads it for operator broadcasts.
std::shared_ptr<const ConstructionTable> makeConstructionTable();

}  // namespace conquest
}  // namespace vh
