/*
 * Checks the fixed tables of maps and constructions and the reading of a status reply against
 * them. Constructions are found by code, maps by code or by player level, and a lookup that finds
 * nothing gives an empty result instead of a default row. The status tests build a reply as text
 * and read it back, which pins the numbering of entries, the stop at the first gap and the upper
 * limit. No screen is opened here, so a failure points at the tables or the reading itself.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "api/APIPackage.h"
#include "screens/conquest/ConquestTables.h"

namespace vh::conquest {
namespace {

using ::testing::ElementsAre;

TEST(ConquestTables, HoldEveryConstructionOnceWithItsTenFieldsOnAMapOfTheTable) {
    int count = 0;
    for (std::string_view row : fortress) {
        SCOPED_TRACE(std::string(row));
        // The code starts at 9 because a map name such as MAPCODE4 has eight characters and a
        // comma follows. In "MAPCODE4,CON-VH-4-C1,F2" the next comma is at 20, so 20 - 9 = 11
        // characters are taken, giving CON-VH-4-C1. A longer map name would shift this.
        const auto code = std::string(row.substr(9, row.find(',', 9) - 9));
        const auto record = getConstructionLocalInfo(code);
        ASSERT_TRUE(record);
        EXPECT_EQ(record->size(), size_t{kConstructionFields});
        EXPECT_EQ((*record)[kCode], code);
        EXPECT_TRUE(getMapLocalInfo((*record)[kMap]));
        ++count;
    }
    // Pins the number of rows, so adding or removing a construction means changing this number
    // too.
    EXPECT_EQ(count, 37);
}

TEST(ConquestTables, FindAConstructionByItsWholeCodeOnly) {
    EXPECT_THAT(*getConstructionLocalInfo("CON-VH-4-C1"),
                ElementsAre("MAPCODE4", "CON-VH-4-C1", "F2", "FORTRESS", "320", "70", "65", "65",
                            "NONE", "NOENTRY"));
    // Near misses: an unknown code, an empty one, one cut short, one with a blank after it, and a
    // map's code, which stands in the rows but not in the code field.
    for (const char* code : {"CON-VH-6-V1", "", "CON-VH-1-V", "CON-VH-1-V1 ", "MAPCODE1"}) {
        SCOPED_TRACE(code);
        EXPECT_FALSE(getConstructionLocalInfo(code));
    }
    // Connections to another map and to itself are kept as written.
    EXPECT_EQ((*getConstructionLocalInfo("CON-VH-2-V1"))[kConnections],
              "CON-VH-1-ENTRY1@CON-VH-2-V2");
    EXPECT_EQ((*getConstructionLocalInfo("CON-VH-2-V3"))[kConnections], "CON-VH-1-ENTRY1");
    EXPECT_EQ((*getConstructionLocalInfo("CON-VH-3-F1"))[kConnections], "CON-VH-3-F1");
}

TEST(ConquestTables, ListAMapsConstructionsInTableOrderAsTheStatusFilter) {
    EXPECT_EQ(getConstructionsParsedForMap("MAPCODE3"),
              "CON-VH-3-F1,CON-VH-3-ENTRY1,CON-VH-3-ENTRY2,CON-VH-3-ENTRY3,CON-VH-3-ENTRY4,"
              "CON-VH-3-ENTRY5,CON-VH-3-V1,CON-VH-3-V2");
    // An unknown map gives the word NONE and not an empty string, so callers must compare with it.
    EXPECT_EQ(getConstructionsParsedForMap("MAPCODE9"), "NONE");
    EXPECT_EQ(getConstructionsParsedForMap(""), "NONE");
    EXPECT_EQ(constructionsOfMap("MAPCODE1").size(), 8u);
}

TEST(ConquestTables, ChooseTheMapOfTheLevelBandBothEndsIncluded) {
    // The pairs sit on the edges: 19 is still the first map and 20 already the second, while 9 and
    // 201 fall just outside. A null map stands for a level without one.
    const std::pair<int, const char*> cases[] = {
        {10, "MAPCODE1"},  {19, "MAPCODE1"}, {20, "MAPCODE2"}, {39, "MAPCODE3"}, {40, "MAPCODE4"},
        {200, "MAPCODE4"}, {9, nullptr},     {201, nullptr},   {0, nullptr},     {-5, nullptr}};
    for (const auto& [level, map] : cases) {
        SCOPED_TRACE(level);
        const auto got = getMapForLevel(level);
        if (map) {
            EXPECT_EQ(got, map);
        } else {
            EXPECT_FALSE(got);
        }
    }
}

TEST(ConquestTables, GiveEachMapItsPictureAndNeighbours) {
    const auto four = getMapLocalInfo("MAPCODE4");
    ASSERT_TRUE(four);
    EXPECT_EQ((*four)[kMapPicture], "map2.jpg");
    EXPECT_EQ(neighbourOf(*four, 0), "MAPCODE5");
    EXPECT_FALSE(neighbourOf(*four, 1));
    EXPECT_FALSE(neighbourOf(*four, 2));
    EXPECT_EQ(neighbourOf(*four, 3), "MAPCODE3");
    // Directions run from 0 to 3; a larger one gives no neighbour instead of reading on in the
    // row.
    EXPECT_FALSE(neighbourOf(*four, 4));
    EXPECT_FALSE(getMapLocalInfo("MAPCODE"));
    EXPECT_FALSE(getMapLocalInfo(""));
}

TEST(ConquestTables, ReadAConstructionsStatusFieldByFieldUpToTheFirstGap) {
    // The number after the dot ties fields together: state.0 and clan_id.0 belong to code.0. Entry
    // 1 has a code and nothing else, and the numbers jump from 2 to 7 to make the gap.
    const APIPackage reply(
        "rc,city.getconstructionsstatus,0,0,\"rc=true&code.0=CON-VH-1-V1&state.0=3&clan_id.0=K1&"
        "enemy_clan_id.0=K2&challenge_id.0=D7&clan_name.0=North, and South&code.1=CON-VH-1-V2&"
        "code.2=CON-VH-1-V3&code.7=CON-VH-1-V5&\"");
    const auto besieged = getConstructionRemoteInfo(&reply, "CON-VH-1-V1");
    ASSERT_TRUE(besieged);
    EXPECT_TRUE(besieged->underSiege());
    EXPECT_EQ(besieged->clanId, "K1");
    EXPECT_EQ(besieged->enemyClanId, "K2");
    EXPECT_EQ(besieged->challengeId, "D7");
    // A comma in the name shifts nothing.
    EXPECT_EQ(besieged->clanName, "North, and South");

    const auto empty = getConstructionRemoteInfo(&reply, "CON-VH-1-V2");
    ASSERT_TRUE(empty);
    EXPECT_FALSE(empty->underSiege());
    // Fields absent from the reply stay unset, so a caller can tell a missing owner from an empty
    // name.
    EXPECT_FALSE(empty->clanId || empty->enemyClanId || empty->challengeId || empty->clanName);
    EXPECT_FALSE(empty->hasOwnerName());

    // Past the gap at 3 the map draws nothing, and the lookups agree.
    EXPECT_EQ(statusEntryCount(reply), 3);
    EXPECT_FALSE(getConstructionRemoteInfo(&reply, "CON-VH-1-V5"));
    EXPECT_FALSE(getConstructionRemoteInfo(&reply, "CON-VH-1-V4"));
    // A null reply counts as no information, so a lookup made before the first status needs no
    // check of its own.
    EXPECT_FALSE(getConstructionRemoteInfo(nullptr, "CON-VH-1-V1"));
}

TEST(ConquestTables, ReadNoMoreThanFiftyEntries) {
    std::string text = "rc,city.getconstructionsstatus,0,0,\"rc=true&";
    for (int n = 0; n < 60; ++n) {
        // The 60 entries have no gap, so only the limit can end the reading. V4 stands at 55, past
        // the last entry read, 49, and must not be found although the reply contains it.
        text += "code." + std::to_string(n) + "=CON-VH-1-" + (n == 55 ? "V4" : "X") + "&";
    }
    const APIPackage reply(text + "\"");
    EXPECT_EQ(statusEntryCount(reply), kMaxStatusEntries);
    EXPECT_FALSE(getConstructionRemoteInfo(&reply, "CON-VH-1-V4"));
}

TEST(ConquestTables, ServeTheCoresBroadcastsTheSameRows) {
    const auto table = makeConstructionTable();
    // The table object handed to the core must give the same record as the free function, and
    // likewise nothing for an unknown code.
    EXPECT_EQ(table->getConstructionLocalInfo("CON-VH-5-C2"),
              getConstructionLocalInfo("CON-VH-5-C2"));
    EXPECT_FALSE(table->getConstructionLocalInfo("nothing"));
}

}  // namespace
}  // namespace vh::conquest
