/*
 * Feeds the deck screen hand-written replies and checks what it keeps, shows and asks for next.
 * Reserve rows are written as id, code, bag and new mark, and page sends rows with a stated total.
 * The sent call returns the requests written since it was last called, so a bare call clears what
 * a later check should not see. Tests that repeat a scenario leave the screen before loading it
 * again.
 */
#include <random>
#include <set>
#include <string>
#include <vector>

#include "DeckFixture.h"

namespace vh::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

TEST_F(Deck, TheLoadingChainAsksForEachPartOnceTheOneBeforeItNamedIt) {
    ASSERT_TRUE(open());
    EXPECT_THAT(sent(), ElementsAre("player.getplayerinfo getreserveid=1"));
    EXPECT_TRUE(shown("LOADING_ACTIVE_CARDS"));
    EXPECT_FALSE(shown("btnDecks"));
    answer("player.getplayerinfo",
           "rc=true&nick=Ann&default_vh_bag=45&default_vh_r_bag=46&default_vh_bag_deck_config="
           "DEFAULT&");
    EXPECT_THAT(sent(), ElementsAre("rune.getbagrunes bag=45"));
    EXPECT_EQ(label("selectedDeckConfigLabel"), " - Default - ");
    page("rune.getbagrunes", 3, {"1,C1", "2,P1", "3,C1"});
    EXPECT_THAT(sent(), ElementsAre("rune.getmaxbagunits bag=45", "rune.getallreserverunes "));
    // Powers stand before creatures, and a later copy before an earlier one of the same code: 2 is
    // P1, then 3 and 1 are C1.
    EXPECT_EQ(ids(deck->activeCards), "2 3 1");
    EXPECT_FALSE(shown("LOADING_ACTIVE_CARDS"));
    EXPECT_TRUE(shown("btnDecks"));
    EXPECT_EQ(label("activeCardsLabel"), "") << "written first by the maximum";
    answer("rune.getmaxbagunits", "rc=true&max=30&");
    EXPECT_EQ(label("activeCardsLabel"), "Active (3 of 30)  ");
    EXPECT_FALSE(deck->allowClicks);
    page("rune.getallreserverunes", 2, {"10,O1,46,0", "11,P2,46,1"});
    EXPECT_TRUE(deck->allowClicks);
    EXPECT_EQ(label("reserveCardsLabel"), "Reserve (2)  ");
    EXPECT_EQ(ids(deck->reserveCards), "11 10");
    EXPECT_THAT(sent(), ElementsAre("rune.unsetnew id=11")) << "the new copy, shown on the page";
    EXPECT_TRUE(deck->childByName("newImage0"));
    // A later player information refreshes the gold and configuration only.
    deck->fetchPlayerInfo();
    sent();
    answer("player.getplayerinfo",
           "rc=true&nick=Ann&gold=77&default_vh_bag=99&default_vh_bag_deck_config=D2&");
    EXPECT_EQ(label("goldLabel"), "77");
    // The reply names bag 99, but the bag from the first answer stays: the cards on screen were
    // read from it.
    EXPECT_EQ(deck->duelBagId, "45");
    EXPECT_EQ(label("selectedDeckConfigLabel"), " - D2 - ");
}

TEST_F(Deck, NewCopiesBeyondTheTwoShownOfAStackAreUnmarkedAndBannered) {
    // Stacks C2, C1, O1 on places 0 to 2; the new copies lie behind those
    // a stack shows, and a stack without one has none.
    loadActive({"1,C1"});
    page("rune.getallreserverunes", 9,
         {"10,C1,46,1", "11,C1,46,0", "12,C2,46,0", "13,C1,46,0", "14,C2,46,0", "15,O1,46,1",
          "16,O1,46,0", "17,O1,46,1", "18,C1,46,0"});
    // Copies of a code stand newest first. C1 gives 18 13 11 10, so its new copy 10 lies behind
    // the two on show; O1 gives 17 16 15, of which 17 and 15 are new.
    EXPECT_EQ(ids(deck->reserveCards), "14 12 18 13 11 10 17 16 15");
    EXPECT_THAT(sent(),
                ElementsAre("rune.unsetnew id=10", "rune.unsetnew id=15", "rune.unsetnew id=17"))
        << "oldest copy first, stacks in row order";
    EXPECT_FALSE(deck->childByName("newImage0"));
    auto one = deck->childByName("newImage1");
    auto two = deck->childByName("newImage2");
    ASSERT_TRUE(one && two);
    EXPECT_LT(two->y(), one->y()) << "a stack's second new copy raises its banner";
    // Keys are places in the row and values the codes there. C2 on place 0 has no new copy and so
    // no entry.
    EXPECT_EQ(deck->newBannesPos, (std::map<std::string, std::string>{{"1", "C1"}, {"2", "O1"}}));
    deck->reorderReserveCards();
    EXPECT_THAT(sent(), IsEmpty()) << "each copy is unmarked once";
    EXPECT_TRUE(deck->childByName("newImage1"));
}

TEST_F(Deck, ReservesArriveInPagesAndAreLaidOutOnceComplete) {
    struct Case {
        const char* what;
        // A total of -1 is a page that states none. The rows add up over the pages: 10 + 10 + 10
        // reaches 30 and is laid out, while 20 + 9 stops at 29 of 30, yet those cards are counted
        // and clicks are on.
        std::vector<std::pair<int, int>> pages;  // stated total, rows
        std::string counter;
        bool laidOut;
    };
    const Case cases[] = {
        {"an empty reserve stating 0", {{0, 0}}, "Reserve (0)  ", true},
        {"an empty reserve stating nothing", {{-1, 0}}, "Reserve (0)  ", true},
        {"one card", {{1, 1}}, "Reserve (1)  ", true},
        {"30 in three pages", {{30, 10}, {-1, 10}, {-1, 10}}, "Reserve (30)  ", true},
        {"29 of 30", {{30, 20}, {-1, 9}}, "Reserve (29)  ", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        loadActive({"1,C1"});
        // Ids run on from page to page and start clear of the deck's id 1, since a repeated id
        // would be dropped and the total missed.
        int first = 100;
        for (auto [total, n] : c.pages) {
            page("rune.getallreserverunes", total, reserveRows(n, first, {"C1", "C2", "O1"}));
            first += n;
        }
        EXPECT_EQ(label("reserveCardsLabel"), c.counter);
        EXPECT_TRUE(deck->allowClicks);
        EXPECT_EQ(reserveOnScreen() > 0 || c.counter == "Reserve (0)  ", c.laidOut);
        deck->btnExitClicked();
        runFrames(2);
    }
}

TEST_F(Deck, RowsWithUnsafeOrRepeatedIdsAreDropped) {
    // In the deck, 1&x=2, C.1 and O 1 fail on their characters and the second 3 as a repeat,
    // leaving 3 and 1. In the reserve, C=2 and the second 10 go. Row 11 stays: a bad mark costs
    // only the mark.
    load({"1,C1", "1&x=2,C1", "2,C.1", "3,P1", "3,P1", "4,O 1"},
         {"10,C2,46,0", "11,C2,46,1&", "12,C=2,46,0", "10,C2,46,0"});
    EXPECT_EQ(ids(deck->activeCards), "3 1");
    EXPECT_EQ(ids(deck->reserveCards), "11 10");
    EXPECT_EQ(deck->newCards.count("11"), 0u) << "a mark that is not \"1\" is no mark";
}

// A repeated row is dropped whole: neither its 'new' mark nor its bag
// counts, though it comes before the row that names the bag kept.
TEST_F(Deck, ARepeatedRowGivesNeitherItsMarkNorItsBag) {
    ASSERT_TRUE(open());
    // No reserve bag is named here, so it has to come from the rows.
    answer("player.getplayerinfo", "rc=true&nick=Ann&default_vh_bag=45&");
    page("rune.getbagrunes", 1, {"1,C1"});
    answer("rune.getmaxbagunits", "rc=true&max=40&");
    sent();
    // The first 10 is kept but brings no bag or mark. The second 10 would give bag 47, and 1,
    // already in the duel deck, would give 49. Row 11 is the first kept one with a bag, so 48
    // stands.
    page("rune.getallreserverunes", 4, {"10,C2", "10,C2,47,1", "1,C2,49,1", "11,C2,48,0"});
    EXPECT_EQ(ids(deck->reserveCards), "11 10");
    EXPECT_EQ(deck->reserverBagId, std::optional<std::string>("48"));
    EXPECT_TRUE(deck->newCards.empty());
    EXPECT_THAT(sent(), IsEmpty());
}

// Reserve pages of random rows, missing, short, unsafe, repeated (within a
// page, across pages and with the duel deck) and of more definitions than
// the id table walks, read into the row as one copy at a time would be:
// the same copies in the same order, the same ones marked new.
TEST_F(Deck, ReservePagesOfRandomRowsGiveTheRowsOfOneCopyAtATime) {
    const std::vector<std::string> codes = {"P1", "P2", "C1", "C2", "C3", "O1",
                                            "O2", "X1", "X2", "X3", "X4", "X5"};
    const auto kindOf = [](const std::string& code) {
        return code[0] == 'P'   ? deck::Kind::Power
               : code[0] == 'O' ? deck::Kind::Object
                                : deck::Kind::Creature;  // X: no definition
    };
    std::mt19937 random(23);
    for (int round = 0; round < 6; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const std::vector<std::string> active = {"5,C1", "6,P1"};
        loadActive(active);
        deck::KindRow<std::string> expected;
        // Starts with the duel deck's ids, since a reserve row repeating one is dropped. Random
        // ids stay below 120, so up to 270 rows are bound to collide in the longer rounds.
        std::set<std::string> seen = {"5", "6"};
        std::set<std::string> marked;
        const int pages = 1 + static_cast<int>(random() % 3);
        for (int pageNo = 0; pageNo < pages; ++pageNo) {
            std::vector<std::string> rows;
            const int n = 1 + static_cast<int>(random() % 90);
            for (int i = 0; i < n; ++i) {
                std::string id = std::to_string(random() % 120);
                std::string code = codes[random() % codes.size()];
                switch (random() % 12) {
                    case 0:
                        id = "x.y";
                        break;
                    case 1:
                        code = "C 1";
                        break;
                    case 2:
                        id.clear();
                        break;
                    default:
                        break;
                }
                const char* marks[] = {"0", "1", "1&", ""};
                switch (random() % 8) {
                    case 0:
                        rows.push_back(id);
                        // The id is not added to seen: a row without a code is dropped, and a
                        // later full row with that id still counts.
                        continue;  // one column only
                    case 1:
                        rows.push_back(id + "," + code);
                        break;
                    default:
                        rows.push_back(id + "," + code + ",46," + marks[random() % 4]);
                        break;
                }
                const bool plain = !id.empty() && id != "x.y" && code != "C 1";
                // The plain check must come before the insert. When 7,C 1 is followed by 7,C1, the
                // first must not take the id, or the second would count as a repeat.
                if (!plain || !seen.insert(id).second) continue;
                // The comma matters: 7,C1 ends in 1 but has no mark column, while 7,C1,46,1 is
                // marked.
                if (rows.back().ends_with(",1")) marked.insert(id);
                expected.push(id, code, kindOf(code));
            }
            const int total = pageNo == 0 ? 1000 : -1;  // never reached: no layout
            page("rune.getallreserverunes", total, rows);
        }
        std::string order;
        expected.forEach([&](const std::string& id) { order += (order.empty() ? "" : " ") + id; });
        EXPECT_EQ(ids(deck->reserveCards), order);
        std::set<std::string> newIds;
        for (const auto& [id, unused] : deck->newCards) newIds.insert(id);
        EXPECT_EQ(newIds, marked);
        for (const std::string& code : codes) {
            EXPECT_EQ(deck->reserveCards->copies(code), expected.copies(code)) << code;
        }
        deck->btnExitClicked();
        runFrames(2);
    }
}

TEST_F(Deck, ABagIdThatCouldSplitARequestIsNotUsed) {
    ASSERT_TRUE(open());
    sent();
    // The dot makes 4.5 unfit as an id. The usable reserve bag 46 changes nothing: without a duel
    // bag no further request goes out.
    answer("player.getplayerinfo", "rc=true&default_vh_bag=4.5&default_vh_r_bag=46&");
    EXPECT_THAT(sent(), IsEmpty());
    EXPECT_FALSE(deck->duelBagId);
}

TEST_F(Deck, ACardFromAnUnknownDefinitionCountsAsACreature) {
    // ZZZ has no definition and lands between the power and the object, where creatures stand; the
    // creature filter then counts that one card.
    load({"1,P1", "2,ZZZ", "3,O1"}, {});
    EXPECT_EQ(ids(deck->activeCards), "1 2 3");
    deck->isCreFilter = true;
    EXPECT_EQ(deck->getActiveCardsCntWithFilters(true), 1);
}

}  // namespace
}  // namespace vh::test
