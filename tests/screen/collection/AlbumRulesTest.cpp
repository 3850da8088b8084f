// The album's layout and counting rules, as tables.
#include <gtest/gtest.h>

#include <array>
#include <iterator>
#include <map>
#include <memory>
#include <random>

#include "screens/collection/AlbumRules.h"

namespace vh::album {
namespace {

// A tab is named by its highest level and covers ten levels, except the last, which takes all from
// 51 to 200. Both ends belong to the range.
TEST(AlbumRules, TabRanges) {
    const std::pair<int, LevelRange> cases[] = {{10, {1, 10}},  {20, {11, 20}}, {30, {21, 30}},
                                                {40, {31, 40}}, {50, {41, 50}}, {200, {51, 200}}};
    for (const auto& [tab, range] : cases) EXPECT_EQ(tabRange(tab), range) << tab;
}

// Capacity is groups times rows times six: 800 x 375 gives 9 * 4 * 6 = 216. Width decides only the
// groups and height only the rows, as the first three cases show by changing one at a time.
TEST(AlbumRules, PageCapacityByStageHeight) {
    struct Case {
        float w, h;
        int groups, rows, capacity;
    } cases[] = {{500, 312.5f, 6, 3, 108},
                 {500, 375, 6, 4, 144},
                 {800, 375, 9, 4, 216},
                 // However small the stage, a page holds one row.
                 {60, 100, 1, 1, 6}};
    for (const auto& c : cases) {
        const ThumbGrid g = thumbGrid(c.w, c.h);
        EXPECT_EQ(g.groupsPerRow, c.groups) << c.w << "x" << c.h;
        EXPECT_EQ(g.rows, c.rows) << c.w << "x" << c.h;
        EXPECT_EQ(g.capacity(), c.capacity) << c.w << "x" << c.h;
    }
    // The row is centred: six groups of 73 on 500 begin at 31 + 5.
    EXPECT_FLOAT_EQ(thumbGrid(500, 375).firstX, 36);
}

// A group is three columns of two, filled downwards first: index 1 is 31 below index 0, and index
// 2 starts the next column 21 to the right. Index 6 opens the next group 73 further on, and index
// 36, after six groups, drops to the next row at 65 + 72 = 137.
TEST(AlbumRules, ThumbnailsFillGroupsColumnByColumn) {
    const ThumbGrid g = thumbGrid(500, 375);
    struct Case {
        int i;
        float x, y;
        int group;
        bool first;
    } cases[] = {{0, 36, 65, 0, true},  {1, 36, 96, 0, false}, {2, 57, 65, 0, false},
                 {5, 78, 96, 0, false}, {6, 109, 65, 1, true}, {35, 36 + 5 * 73 + 42, 96, 5, false},
                 {36, 36, 137, 6, true}};
    for (const auto& c : cases) {
        const ThumbPlace p = thumbPlace(g, c.i);
        EXPECT_FLOAT_EQ(p.x, c.x) << c.i;
        EXPECT_FLOAT_EQ(p.y, c.y) << c.i;
        EXPECT_EQ(p.group, c.group) << c.i;
        EXPECT_EQ(p.firstOfGroup, c.first) << c.i;
    }
}

// For 500 x 375 a card is (375 - 71) / 2 - 10 = 142 high and about 110.6 wide. Slots run down
// before across: 0 and 1 share a column, so even slots are in the upper row and odd ones in the
// lower.
TEST(AlbumRules, ZoomedPageGeometry) {
    const ZoomedPage p = zoomedPage(500, 375);
    EXPECT_FLOAT_EQ(p.h, (375.f - 71) / 2 - 10);
    EXPECT_FLOAT_EQ(p.w, p.h * 95 / 122);
    EXPECT_FLOAT_EQ(p.slotX(0), (500 - (3 * p.w + 60)) / 2);
    EXPECT_FLOAT_EQ(p.slotX(1), p.slotX(0));
    EXPECT_FLOAT_EQ(p.slotX(2), p.slotX(0) + p.w + 30);
    EXPECT_FLOAT_EQ(p.slotX(5), p.slotX(0) + 2 * (p.w + 30));
    EXPECT_FLOAT_EQ(p.slotY(0), (375 - (2 * p.h + 10)) / 2);
    EXPECT_FLOAT_EQ(p.slotY(1), p.slotY(0) + p.h + 20);
    EXPECT_FLOAT_EQ(p.slotY(4), p.slotY(0));
}

// The limit is strict: a difference of exactly 240000 ms is not yet due, 240001 is. Times may be
// negative, which lets a start value force the first request even when the clock is near zero.
TEST(AlbumRules, PendingGoldIsDueAfterFourMinutes) {
    const struct {
        int64_t now, last;
        bool due;
    } cases[] = {{0, -240000, false}, {1, -240000, true},  {240000, 0, false},
                 {240001, 0, true},   {5, -2400000, true}, {100, 100, false}};
    for (const auto& c : cases) EXPECT_EQ(pendingGoldDue(c.now, c.last), c.due) << c.now;
}

// A count text loses its fraction, ignores blanks around it, becomes 0 when negative or not a
// number, and stops at INT32_MAX when too large.
TEST(AlbumRules, CountsAndGoldTexts) {
    using S = std::optional<std::string_view>;
    using N = std::optional<int>;
    const struct {
        S count;
        int owned;
        N less;
        int more;
    } cases[] = {{std::nullopt, 0, std::nullopt, 1},
                 {S("1"), 1, std::nullopt, 2},
                 {S("3"), 3, N(2), 4},
                 {S("2.9"), 2, N(1), 3},
                 {S("-4"), 0, std::nullopt, 1},
                 {S("abc"), 0, std::nullopt, 1},
                 {S(" 7 "), 7, N(6), 8},
                 {S("0"), 0, std::nullopt, 1},
                 {S("1000"), 1000, N(999), 1001},
                 {S("99999999999"), INT32_MAX, N(INT32_MAX - 1), INT32_MAX}};
    for (const auto& c : cases) {
        // A count is read from its text once, as it comes.
        const N held = c.count ? N(ownedCount(*c.count)) : std::nullopt;
        // No count and a count of 0 both read as nothing owned. Taking one away from 1 or less
        // gives no count at all rather than 0, and adding one to INT32_MAX stays there instead of
        // overflowing.
        EXPECT_EQ(held.value_or(0), c.owned) << c.count.value_or("none");
        EXPECT_EQ(oneLess(held), c.less) << c.count.value_or("none");
        EXPECT_EQ(oneMore(held), c.more) << c.count.value_or("none");
    }
    EXPECT_EQ(pendingGoldText("250"), S("250"));
    // The amount is shown as a whole number, and text that does not start as a number, such as
    // markup, yields no message and so never reaches the screen.
    EXPECT_EQ(pendingGoldText("250.7"), S("250"));
    EXPECT_EQ(pendingGoldText("<b>9</b>"), std::nullopt);
    EXPECT_EQ(pendingGoldText("0"), std::nullopt);
    EXPECT_EQ(pendingGoldText(std::nullopt), std::nullopt);
}

// Ids are put into requests of the form name=value&name=value, so an id holding a separator, a
// quote or white space could change what the request says. An empty id is refused as well.
TEST(AlbumRules, UsableIds) {
    for (const char* bad : {"", "a&b", "a=b", "a\"b", "a\nb", "a b"}) {
        EXPECT_FALSE(isUsableId(bad)) << bad;
    }
    EXPECT_TRUE(isUsableId("R-123_x"));
}

class Index : public ::testing::Test {
  protected:
    // The map key and DEFINITION_CODE are kept equal, as the tests look cards up by one and read
    // back the other.
    void add(const std::string& code, const std::string& type, const std::string& level) {
        table[code] = std::make_shared<const CardDefinition>(
            CardDefinition::Items{{"DEFINITION_CODE", code}, {"TYPE", type}, {"LEVEL", level}});
    }
    // Updates the index at each call, so definitions added since the last one are seen.
    std::vector<std::string> codes(LevelRange r) {
        index.update(&table);
        std::vector<std::string> out;
        for (const auto& c : index.range(r)) out.push_back(c->value("DEFINITION_CODE"));
        return out;
    }
    CardTable table;
    LevelIndex index;
};

// Types 2, 3 and 4 follow each other, and levels sort as numbers within a type: as text P10 would
// come before P3. X5 is left out for its type, "default" has a level below the range, and the card
// with an empty code is dropped though its type and level fit.
TEST_F(Index, PowersThenCreaturesThenObjectsByLevel) {
    add("O9", "4", "9");
    add("C2", "3", "2");
    add("P10", "2", "10");
    add("C1", "3", "1");
    add("P3", "2", "3");
    add("X5", "7", "5");
    add("default", "3", "0");
    add("", "3", "4");
    EXPECT_EQ(codes({1, 10}), (std::vector<std::string>{"P3", "P10", "C1", "C2", "O9"}));
}

// Levels on either side of a tab's edge must fall into different tabs, and 201 lies beyond the
// last. A level of 10.5 is not rounded into the first tab, a level in words gives no place at all,
// and a range whose ends are reversed is empty.
TEST_F(Index, RangeEdges) {
    add("L50", "3", "50");
    add("L51", "3", "51");
    add("L200", "3", "200");
    add("L201", "3", "201");
    add("L10", "3", "10");
    add("L11", "3", "11");
    add("HALF", "3", "10.5");
    add("TEXT", "3", "ten");
    EXPECT_EQ(codes(tabRange(50)), (std::vector<std::string>{"L50"}));
    EXPECT_EQ(codes(tabRange(200)), (std::vector<std::string>{"L51", "L200"}));
    EXPECT_EQ(codes(tabRange(10)), (std::vector<std::string>{"L10"}));
    EXPECT_EQ(codes({30, 20}), (std::vector<std::string>{}));
}

TEST_F(Index, BuiltOncePerCatalogue) {
    add("A", "3", "1");
    index.update(&table);
    EXPECT_EQ(index.indexedCount(), 1u);
    add("B", "3", "1");
    // A grown catalogue is indexed again.
    EXPECT_EQ(codes({1, 1}).size(), 2u);
    // An update without a catalogue empties the index, so a range asked for afterwards is empty
    // too.
    index.update(nullptr);
    EXPECT_TRUE(index.range({1, 200}).empty());
}

// Positions found are places within the range, not in the whole catalogue: the range reads P5, C1,
// C5, so C5 is at 2. A code that is only the beginning of another, such as "C", must not match.
TEST_F(Index, ARangeFindsItsOwnCodesOnly) {
    add("C1", "3", "1");
    add("C5", "3", "5");
    add("P5", "2", "5");
    add("O20", "4", "20");
    index.update(&table);
    const RangeCards range = index.range({1, 10});
    ASSERT_EQ(range.size(), 3u);
    EXPECT_EQ(range.code(0), "P5");
    EXPECT_EQ(range.find("C5"), std::optional<size_t>(2));
    EXPECT_EQ(range.find("P5"), std::optional<size_t>(0));
    // In the catalogue but in another range, and not in it at all.
    EXPECT_EQ(range.find("O20"), std::nullopt);
    EXPECT_EQ(range.find("C"), std::nullopt);
    // A range read before the catalogue was indexed again still reads the
    // definitions it was made of.
    add("C2", "3", "2");
    index.update(&table);
    EXPECT_EQ(range.size(), 3u);
    EXPECT_EQ(range[1]->value("DEFINITION_CODE"), "C1");
    // The fresh range now reads P5, C1, C2, C5, while the one held from before keeps its three
    // entries.
    EXPECT_EQ(index.range({1, 10}).size(), 4u);
}

// `count` definitions of one type, coded prefix + number, over `levels`.
CardTable generated(int count, const std::string& prefix, const char* type, int levels) {
    CardTable table;
    for (int i = 0; i < count; ++i) {
        const std::string code = prefix + std::to_string(i);
        // Levels go round from 1 to `levels`, so 5000 cards over 200 levels put 25 on each level
        // and leave none outside the range of the tabs.
        table[code] = std::make_shared<const CardDefinition>(CardDefinition::Items{
            {"DEFINITION_CODE", code}, {"TYPE", type}, {"LEVEL", std::to_string(1 + i % levels)}});
    }
    return table;
}

TEST(AlbumCatalogue, EveryCodeOfALargeCatalogueHasItsOwnSlot) {
    // Each card has a type and level that the index accepts, which is why its size can be compared
    // with that of the table.
    const CardTable table = generated(5000, "CRE-", "3", 200);
    const IndexedCards cards(table);
    ASSERT_EQ(cards.size(), table.size());
    for (uint32_t slot = 0; slot < cards.size(); ++slot) {
        // Goes from slot to code and back. If two codes shared a slot, or a search stopped at the
        // wrong entry, one of them would return another number.
        ASSERT_EQ(cards.slotOf(cards.code(slot)), std::optional<uint32_t>(slot)) << slot;
        ASSERT_EQ(cards.card(slot)->value("DEFINITION_CODE"), cards.code(slot));
    }
    // Near misses of real codes: the bare prefix, one past the last number 4999, an extra blank or
    // newline, and another case. The match must be on the exact bytes.
    for (const char* absent : {"", "CRE-", "CRE-5000", "CRE-12 ", "cre-12", "CRE-0\n"}) {
        EXPECT_EQ(cards.slotOf(absent), std::nullopt) << absent;
    }
}

// The batch call may work differently inside but must leave what setting the rows one at a time
// leaves, including which of two rows for the same code stands.
TEST(AlbumCatalogue, ABatchOfRowsCountsAsOneRowAfterAnother) {
    const CardTable table = generated(300, "CODE-OF-MORE-THAN-16-", "2", 50);
    LevelIndex index;
    index.update(&table);
    // Known and unknown codes, a code twice (the later row stands), texts
    // that are no plain number.
    std::vector<std::string> codes, texts;
    for (int i = 0; i < 400; ++i) {
        // Besides the UNKNOWN codes, numbers 300 to 349 name no definition either, since the
        // catalogue stops at 299. From row 350 on the numbers start again at 0, which produces the
        // repeated codes.
        codes.push_back(i % 7 == 3 ? "UNKNOWN-" + std::to_string(i % 20)
                                   : "CODE-OF-MORE-THAN-16-" + std::to_string(i % 350));
        texts.push_back(i % 11 == 5 ? "-3" : i % 13 == 0 ? " 4.5" : std::to_string(i));
    }
    // The pairs are views into the strings above, so both vectors must be complete first: growing
    // them later would move the strings and leave the views dangling.
    std::vector<std::pair<std::string_view, std::string_view>> rows;
    for (size_t i = 0; i < codes.size(); ++i) rows.emplace_back(codes[i], texts[i]);
    OwnedCounts batch, oneByOne;
    for (auto* c : {&batch, &oneByOne}) {
        c->useIndex(index.cards());
        c->clear();
    }
    batch.setAll(rows.size(), [&rows](size_t i) { return rows[i]; });
    for (const auto& [code, text] : rows) oneByOne.set(code, ownedCount(text));
    std::map<std::string, int> a, b;
    batch.forEach([&](std::string_view code, int n) { a[std::string(code)] = n; });
    oneByOne.forEach([&](std::string_view code, int n) { b[std::string(code)] = n; });
    EXPECT_EQ(a, b);
    EXPECT_EQ(batch.size(), oneByOne.size());
    // Rows 5 and 355 both name this code. The first has the text "-3" and counts 0, and the later
    // one replaces it with 355.
    EXPECT_EQ(batch.countOf("CODE-OF-MORE-THAN-16-5"), 355);
    // Row 60 has the text "-3", so the code is held with a count of 0, which is not the same as
    // having no count.
    EXPECT_EQ(batch.countOf("CODE-OF-MORE-THAN-16-60"), 0);
    EXPECT_EQ(batch.countOf("CODE-OF-MORE-THAN-16-65"), 4);
    // Rows 3, 143 and 283 share this name, and the last of them stands.
    EXPECT_EQ(batch.countOf("UNKNOWN-3"), 283);
}

// Codes of any bytes and length, rows that repeat, miss by a byte or name
// no definition, over catalogues small and large (the table's search wraps
// at its end), in runs of the catalogue's own order (with definitions left
// out, and broken off) and in none: the counts are what a plain map of the
// same rows holds.
TEST(AlbumCatalogue, RandomRowsCountAsAPlainMapOfThem) {
    // The length is given because the text has a zero byte in the middle; without it the string
    // would end there and the bytes after it would never be tried.
    const std::string alphabet("AB-9,\"\0\xff x", 10);
    // Fixed seeds make a failure repeatable with the same standard library; the distribution's
    // results may differ between libraries.
    for (const unsigned seed : {1u, 2u, 3u, 4u, 5u, 6u}) {
        std::mt19937 random(seed);
        // Needs n of at least 1: for 0 the upper bound n - 1 would wrap round to the largest
        // size_t. Callers test for empty lists first.
        const auto below = [&random](size_t n) {
            return static_cast<size_t>(std::uniform_int_distribution<size_t>(0, n - 1)(random));
        };
        const auto anyCode = [&](size_t longest) {
            std::string code(below(longest + 1), ' ');
            for (char& c : code) c = alphabet[below(alphabet.size())];
            return code;
        };
        CardTable table;
        std::vector<std::string> known;
        // One catalogue size for each seed; the last has no definitions, so there every row must
        // be counted by name.
        const size_t definitions = std::array<size_t, 6>{1, 7, 40, 300, 3000, 0}[seed - 1];
        for (size_t i = 0; i < definitions; ++i) {
            // Some fall outside the index: another type, no level.
            std::string code = anyCode(i % 5 == 0 ? 40 : 16);
            if (code.empty()) code = "E";
            table[code] = std::make_shared<const CardDefinition>(
                CardDefinition::Items{{"DEFINITION_CODE", code},
                                      {"TYPE", i % 9 == 4 ? "7" : "3"},
                                      {"LEVEL", i % 11 == 6 ? "" : std::to_string(1 + i % 30)}});
            known.push_back(code);
        }
        LevelIndex index;
        index.update(&table);
        const char* texts[] = {"0", "3", "17", "-3", " 4.5", "", "x", "999999999", "12345678901"};
        std::vector<std::string> inOrder;
        for (const auto& [code, card] : table) inOrder.push_back(code);
        std::vector<std::string> codes, counts;
        const auto row = [&](std::string code) {
            // A near miss: the same length, one byte other.
            if (!code.empty() && below(6) == 0) code[below(code.size())] ^= 1;
            codes.push_back(code);
            counts.push_back(texts[below(std::size(texts))]);
        };
        // Gives several rows for each definition, so repeats are common, and still 50 when there
        // are none. A run may carry the total a little past the limit.
        while (codes.size() < 4 * definitions + 50) {
            if (!inOrder.empty() && below(3) == 0) {
                size_t at = below(inOrder.size());
                for (size_t n = below(60); n > 0 && at < inOrder.size(); --n) {
                    row(below(20) == 0 ? anyCode(20) : inOrder[at]);
                    // Usually moves on to the next definition, sometimes skips one, and now and
                    // then stays, so the same code comes twice in a row.
                    at += below(5) == 0 ? 2 : below(20) == 0 ? 0 : 1;
                }
            } else {
                row(known.empty() || below(4) == 0 ? anyCode(20) : known[below(known.size())]);
            }
        }
        // The plain map is the reference: a later row replaces an earlier one, and rows with an
        // empty code are not counted.
        std::map<std::string, int> model;
        for (size_t i = 0; i < codes.size(); ++i) {
            if (!codes[i].empty()) model[codes[i]] = ownedCount(counts[i]);
        }

        OwnedCounts owned;
        owned.useIndex(index.cards());
        owned.clear();
        owned.setAll(codes.size(), [&](size_t i) {
            return std::pair<std::string_view, std::string_view>(codes[i], counts[i]);
        });
        std::map<std::string, int> held;
        owned.forEach([&](std::string_view code, int n) { held[std::string(code)] = n; });
        EXPECT_EQ(held, model) << "seed " << seed;
        EXPECT_EQ(owned.size(), model.size()) << "seed " << seed;
        // Covers definitions that got no row, which must read as no count, and those that fell
        // outside the index.
        for (const auto& code : known) {
            const auto it = model.find(code);
            EXPECT_EQ(owned.countOf(code),
                      it == model.end() ? std::nullopt : std::optional<int>(it->second))
                << "seed " << seed;
        }
        // There may be no indexed cards to walk, so the pointer is tested first.
        if (index.cards()) {
            for (uint32_t slot = 0; slot < index.cards()->size(); ++slot) {
                ASSERT_EQ(index.cards()->slotOf(index.cards()->code(slot)),
                          std::optional<uint32_t>(slot))
                    << "seed " << seed;
            }
        }
    }
}

class Counts : public Index {
  protected:
    void SetUp() override {
        add("A", "3", "1");
        add("B", "3", "2");
        index.update(&table);
        counts.useIndex(index.cards());
        counts.clear();
    }
    OwnedCounts counts;
};

// Setting replaces and does not add: A ends at 3, not 5. B's -5 is held as 0 and still counts
// towards the size, whereas C, never set, has no count.
TEST_F(Counts, CodesInAndOutOfTheIndexCountAlike) {
    counts.set("A", 2);
    counts.set("A", 3);
    counts.set("UNKNOWN", 1);
    counts.set("B", -5);
    EXPECT_EQ(counts.size(), 3u);
    EXPECT_EQ(counts.countOf("A"), 3);
    EXPECT_EQ(counts.countOf("UNKNOWN"), 1);
    EXPECT_EQ(counts.countOf("B"), 0);
    EXPECT_EQ(counts.countOf("C"), std::nullopt);
    counts.erase("B");
    // Erasing a code twice, or one never set, must change nothing; a size lowered on each call
    // would end below 1.
    counts.erase("B");
    counts.erase("UNKNOWN");
    counts.erase("NEVER");
    EXPECT_EQ(counts.size(), 1u);
    EXPECT_EQ(counts.countOf("B"), std::nullopt);
    counts.clear();
    EXPECT_TRUE(counts.empty());
    EXPECT_EQ(counts.countOf("A"), std::nullopt);
}

TEST_F(Counts, FollowACatalogueIndexedAgain) {
    counts.set("A", 4);
    counts.set("C", 1);
    // C comes into the catalogue, before A: every slot moves.
    add("C", "2", "1");
    index.update(&table);
    // Carries the counts over by code: A goes to its new slot, and C, until now kept by name, gets
    // one. The size of 2 shows that C is not held in both ways.
    counts.useIndex(index.cards());
    EXPECT_EQ(counts.size(), 2u);
    EXPECT_EQ(counts.countOf("A"), 4);
    EXPECT_EQ(counts.countOf("C"), 1);
    EXPECT_EQ(counts.countOf("B"), std::nullopt);
    std::map<std::string, int> seen;
    counts.forEach([&](std::string_view code, int n) { seen[std::string(code)] = n; });
    EXPECT_EQ(seen, (std::map<std::string, int>{{"A", 4}, {"C", 1}}));
    // Without a catalogue every code is kept by name.
    index.update(nullptr);
    counts.useIndex(index.cards());
    EXPECT_EQ(counts.countOf("A"), 4);
    counts.set("B", 2);
    // A and C are carried over once more, and B, newly set, makes three.
    EXPECT_EQ(counts.size(), 3u);
}

}  // namespace
}  // namespace vh::album
