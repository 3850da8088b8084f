/*
 * Holds the fixed conquest world as two tables of comma-joined text rows and answers lookups over
 * them. A lookup scans its table from the top, compares one field through fieldOf, and copies a
 * row into owned strings with split only when it is handed out. The status helpers at the end read
 * the server's reply instead, where entry n is spread over parameters such as "code.n" and
 * "state.n". Nothing here keeps changing state, so the lookups may run in any order.
 */
#include "screens/conquest/ConquestTables.h"

#include "api/APIPackage.h"

namespace vh::conquest {

// Each row holds ten texts in the order of ConstructionField, and a list inside a field is joined
// by "@" so that the comma split leaves it whole. The array size is part of the type and is
// repeated in the header, so a new row means changing both counts. Two adjacent literals with no
// comma between them form one row, as for CON-VH-1-V2.
const std::array<std::string_view, 37> fortress = {
    "MAPCODE1,CON-VH-1-ENTRY1,V1,VILLAGE,140,260,45,45,CON-VH-1-V1,ENTRY",
    "MAPCODE1,CON-VH-1-ENTRY2,V2,VILLAGE,280,250,45,45,NONE,ENTRY",
    "MAPCODE1,CON-VH-1-ENTRY3,V2,VILLAGE,400,260,45,45,NONE,ENTRY",
    "MAPCODE1,CON-VH-1-V1,V2,VILLAGE,80,190,45,45,CON-VH-1-ENTRY1,NOENTRY",
    "MAPCODE1,CON-VH-1-V2,V1,VILLAGE,210,155,45,45,CON-VH-1-ENTRY1@CON-VH-1-ENTRY2@CON-VH-1-V3,"
    "NOENTRY",
    "MAPCODE1,CON-VH-1-V3,V2,VILLAGE,345,165,45,45,CON-VH-1-ENTRY2@CON-VH-1-ENTRY3,NOENTRY",
    "MAPCODE1,CON-VH-1-V4,V2,VILLAGE,200,80,45,45,CON-VH-1-V2,NOENTRY",
    "MAPCODE1,CON-VH-1-V5,V1,VILLAGE,368,65,45,45,CON-VH-1-V3,NOENTRY",
    "MAPCODE2,CON-VH-2-ENTRY1,V1,VILLAGE,120,250,45,45,CON-VH-2-V1@CON-VH-2-V2,ENTRY",
    "MAPCODE2,CON-VH-2-ENTRY2,V2,VILLAGE,385,240,45,45,CON-VH-2-V4,ENTRY",
    "MAPCODE2,CON-VH-2-V1,V2,VILLAGE,74,150,45,45,CON-VH-1-ENTRY1@CON-VH-2-V2,NOENTRY",
    "MAPCODE2,CON-VH-2-V2,V1,VILLAGE,177,160,45,45,CON-VH-2-V3,NOENTRY",
    "MAPCODE2,CON-VH-2-V3,V1,VILLAGE,280,175,45,45,CON-VH-1-ENTRY1,NOENTRY",
    "MAPCODE2,CON-VH-2-V4,V2,VILLAGE,380,150,45,45,CON-VH-2-V3,NOENTRY",
    "MAPCODE2,CON-VH-2-F1,F1,FORTRESS,250,100,55,55,CON-VH-2-V3,NOENTRY",
    "MAPCODE3,CON-VH-3-F1,F1,FORTRESS,230,170,55,55,CON-VH-3-F1,NOENTRY",
    "MAPCODE3,CON-VH-3-ENTRY1,V1,VILLAGE,80,150,45,45,CON-VH-3-F1,ENTRY",
    "MAPCODE3,CON-VH-3-ENTRY2,V2,VILLAGE,90,250,45,45,CON-VH-3-F1,ENTRY",
    "MAPCODE3,CON-VH-3-ENTRY3,V1,VILLAGE,215,270,45,45,CON-VH-3-F1,ENTRY",
    "MAPCODE3,CON-VH-3-ENTRY4,V1,VILLAGE,350,245,45,45,CON-VH-3-F1,ENTRY",
    "MAPCODE3,CON-VH-3-ENTRY5,V2,VILLAGE,370,155,45,45,CON-VH-3-F1,ENTRY",
    "MAPCODE3,CON-VH-3-V1,V2,VILLAGE,255,90,45,45,CON-VH-3-F1,NOENTRY",
    "MAPCODE3,CON-VH-3-V2,V2,VILLAGE,155,65,45,45,CON-VH-3-V1,NOENTRY",
    "MAPCODE4,CON-VH-4-ENTRY1,V1,VILLAGE,95,240,45,45,CON-VH-4-V1,ENTRY",
    "MAPCODE4,CON-VH-4-ENTRY2,V2,VILLAGE,265,260,45,45,CON-VH-4-V2,ENTRY",
    "MAPCODE4,CON-VH-4-V1,V1,VILLAGE,170,180,45,45,CON-VH-4-F1,NOENTRY",
    "MAPCODE4,CON-VH-4-V2,V1,VILLAGE,375,250,45,45,CON-VH-4-F2,NOENTRY",
    "MAPCODE4,CON-VH-4-F1,F1,FORTRESS,200,100,55,55,CON-VH-4-C1,NOENTRY",
    "MAPCODE4,CON-VH-4-F2,F1,FORTRESS,340,165,55,55,CON-VH-4-C1,NOENTRY",
    "MAPCODE4,CON-VH-4-C1,F2,FORTRESS,320,70,65,65,NONE,NOENTRY",
    "MAPCODE5,CON-VH-5-F1,F1,FORTRESS,80,240,55,55,CON-VH-5-F4,ENTRY",
    "MAPCODE5,CON-VH-5-F2,F1,FORTRESS,210,250,55,55,CON-VH-5-F5,ENTRY",
    "MAPCODE5,CON-VH-5-F3,F1,FORTRESS,350,265,55,55,CON-VH-5-F5,ENTRY",
    "MAPCODE5,CON-VH-5-F4,F1,FORTRESS,100,130,55,55,CON-VH-5-C1,NOENTRY",
    "MAPCODE5,CON-VH-5-F5,F1,FORTRESS,290,180,55,55,CON-VH-5-C1@CON-VH-5-C2,NOENTRY",
    "MAPCODE5,CON-VH-5-C1,F2,FORTRESS,205,100,65,65,NONE,NOENTRY",
    "MAPCODE5,CON-VH-5-C2,F2,FORTRESS,365,110,65,65,NONE,NOENTRY",
};

// Row order matters where level bands overlap: MAPCODE4 and MAPCODE5 both span 40 to 200, so a
// lookup by level stops at MAPCODE4, and MAPCODE5 is reached as its upper neighbour.
const std::array<std::string_view, 5> maps = {
    "MAPCODE1,10,19,map2.jpg,NONE@MAPCODE2@NONE@NONE",
    "MAPCODE2,20,29,map3.jpg,NONE@MAPCODE3@NONE@MAPCODE1",
    "MAPCODE3,30,39,map1.jpg,NONE@MAPCODE4@NONE@MAPCODE2",
    "MAPCODE4,40,200,map2.jpg,MAPCODE5@NONE@NONE@MAPCODE3",
    "MAPCODE5,40,200,map3.jpg,NONE@NONE@MAPCODE4@NONE",
};

namespace {

// Gives one more piece than there are separators and keeps empty pieces, so positions stay fixed:
// "a@@b" yields "a", "" and "b", and empty text yields one empty string.
std::vector<std::string> split(std::string_view text, char by) {
    std::vector<std::string> out;
    size_t start = 0;
    while (true) {
        const size_t end = text.find(by, start);
        // npos as a length means "to the end", which takes the last piece whole.
        out.emplace_back(text.substr(start, end == std::string_view::npos ? end : end - start));
        if (end == std::string_view::npos) return out;
        start = end + 1;
    }
}

// Drops one field and its comma per step, then cuts at the next comma; the last field has none and
// runs to the end. The index must lie within the row, because npos + 1 wraps to 0 and a step with
// no comma left would drop nothing. The view points into the row's literal, so it needs no copy.
std::string_view fieldOf(std::string_view row, int index) {
    for (int i = 0; i < index; ++i) row.remove_prefix(row.find(',') + 1);
    return row.substr(0, row.find(','));
}

// Expects a field of plain digits, as the level fields are: "39" becomes 3, then 3 * 10 + 9 = 39.
int levelOf(std::string_view row, int index) {
    int value = 0;
    for (char c : fieldOf(row, index)) value = value * 10 + (c - '0');
    return value;
}

std::string indexed(const char* key, int n) {
    return std::string(key) + std::to_string(n);
}

// Offers the table lookup through an interface, so a holder of the pointer needs none of the
// conquest functions.
class BuiltInConstructions : public ConstructionTable {
  public:
    std::optional<ConstructionRecord> getConstructionLocalInfo(
        std::string_view code) const override {
        // The namespace must be written out: the bare name would find this method and recurse
        // without end.
        return conquest::getConstructionLocalInfo(code);
    }
};

}  // namespace

// "V1" and unknown kinds, the empty text included, fall through to the last line, so the result is
// never null.
const char* pictureOfKind(std::string_view kind) {
    if (kind == "V2") return "ext/conquer_village2.png";
    if (kind == "F1") return "ext/conquer_fortress1.png";
    if (kind == "F2") return "ext/conquer_fortress2.png";
    return "ext/conquer_village1.png";
}

// The copied record can be indexed with ConstructionField, since every row splits into ten texts.
std::optional<ConstructionRecord> getConstructionLocalInfo(std::string_view code) {
    if (code.empty()) return std::nullopt;
    for (std::string_view row : fortress) {
        if (fieldOf(row, kCode) == code) return split(row, ',');
    }
    return std::nullopt;
}

std::optional<MapRecord> getMapLocalInfo(std::string_view mapCode) {
    // Matched as a whole field, so no text that merely begins a code (the
    // empty text, "MAPCODE") picks a map.
    for (std::string_view row : maps) {
        if (fieldOf(row, kMapCode) == mapCode) return split(row, ',');
    }
    return std::nullopt;
}

// An unknown map gives an empty list, not a failure.
std::vector<std::string> constructionsOfMap(std::string_view mapCode) {
    std::vector<std::string> out;
    for (std::string_view row : fortress) {
        if (fieldOf(row, kMap) == mapCode) out.emplace_back(fieldOf(row, kCode));
    }
    return out;
}

// "NONE" stands in for an empty list, so the result is never empty text.
std::string getConstructionsParsedForMap(std::string_view mapCode) {
    std::string out;
    for (const std::string& code : constructionsOfMap(mapCode)) {
        if (!out.empty()) out += ',';
        out += code;
    }
    return out.empty() ? "NONE" : out;
}

// Level 25 passes over 10 to 19 and stops at MAPCODE2; a level below 10 or above 200 matches no
// row.
std::optional<std::string> getMapForLevel(int level) {
    for (std::string_view row : maps) {
        if (levelOf(row, kLowest) <= level && level <= levelOf(row, kHighest)) {
            return std::string(fieldOf(row, kMapCode));
        }
    }
    return std::nullopt;
}

// The size test comes first because the field is indexed right after it. For the MAPCODE4 row,
// side 0 gives MAPCODE5, side 3 gives MAPCODE3, and sides 1 and 2 give none.
std::optional<std::string> neighbourOf(const MapRecord& map, int side) {
    if (map.size() <= kNeighbours || side < 0 || side > 3) return std::nullopt;
    const auto sides = split(map[kNeighbours], '@');
    if (static_cast<int>(sides.size()) <= side || sides[side] == "NONE" || sides[side].empty()) {
        return std::nullopt;
    }
    return sides[side];
}

// Counts up to the first gap: with "code.0", "code.1" and "code.3" present the result is 2, and
// entry 3 is not read.
int statusEntryCount(const APIPackage& status) {
    int n = 0;
    while (n < kMaxStatusEntries && status.hasParam(indexed("code.", n))) ++n;
    return n;
}

// The index that matched the code also picks the other parameters, so the fields of one entry stay
// together. If a code is listed twice, the first entry wins.
std::optional<ConstructionStatus> getConstructionRemoteInfo(const APIPackage* status,
                                                            std::string_view code) {
    if (!status) return std::nullopt;
    const int count = statusEntryCount(*status);
    for (int n = 0; n < count; ++n) {
        if (status->getParam(indexed("code.", n)) != code) continue;
        return ConstructionStatus{status->getParam(indexed("state.", n)),
                                  status->getParam(indexed("clan_id.", n)),
                                  status->getParam(indexed("enemy_clan_id.", n)),
                                  status->getParam(indexed("challenge_id.", n)),
                                  status->getParam(indexed("clan_name.", n))};
    }
    return std::nullopt;
}

std::shared_ptr<const ConstructionTable> makeConstructionTable() {
    return std::make_shared<BuiltInConstructions>();
}

}  // namespace vh::conquest
