/*
 * Checks the rules of the catalogue text by feeding short texts to parseCardCatalogue and
 * comparing the resulting table. The parse cases go through describe, which flattens a table into
 * one string, so a case is just a text and the string expected from it. Single tests then cover
 * what that string leaves out: the code stored in a record, the built-in default card and the
 * difference between an absent key and an empty value. The remaining tests cover the version
 * comparison, tried in both argument orders, and the percent encoding.
 */
#include <gtest/gtest.h>

#include "cards/CardDefinition.h"

namespace vh {
namespace {

// The table as "code{key=value;...}" per record, "default" left out.
std::string describe(const CardTable& table) {
    std::string out;
    for (const auto& [code, card] : table) {
        if (code == "default") continue;
        out += code + "{";
        // Items come out in key order, not in the order of the text: "TYPE=3,LEVEL=1" is described
        // as "LEVEL=1;TYPE=3;". Expected strings must be written that way.
        for (const auto& [k, v] : card->items())
            if (k != "DEFINITION_CODE") out += k + "=" + v + ";";
        out += "}";
    }
    return out;
}

struct ParseCase {
    const char* name;
    std::string_view text;
    std::string expected;
};

// GoogleTest finds this overload by argument-dependent lookup, so it must stay in the namespace of
// ParseCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const ParseCase& c, std::ostream* os) {
    *os << c.name;
}

class CardParseTest : public ::testing::TestWithParam<ParseCase> {};

TEST_P(CardParseTest, KeepsOnlyWellFormedLinesAndItems) {
    EXPECT_EQ(describe(parseCardCatalogue(GetParam().text)), GetParam().expected);
}

// A later line replaces the whole record, so L is gone in "later_line_wins", while a later item
// replaces only its own key. In "separator_overlapping_equals" the first "*=*" ends the code and
// leaves "=*K=v", which holds no second full separator. That item splits at its equals signs into
// an empty key, the value "*K" and a dropped "v", described as "=*K;".
INSTANTIATE_TEST_SUITE_P(
    Lines, CardParseTest,
    ::testing::Values(ParseCase{"two_records_final_line_feed", "A*=*TYPE=3,LEVEL=1\nB*=*TYPE=2\n",
                                "A{LEVEL=1;TYPE=3;}B{TYPE=2;}"},
                      ParseCase{"empty_text", "", ""},
                      ParseCase{"line_without_separator", "A TYPE=3\nB*=*TYPE=2", "B{TYPE=2;}"},
                      ParseCase{"separator_twice", "A*=*TYPE=3*=*X=1\nB*=*TYPE=2", "B{TYPE=2;}"},
                      ParseCase{"empty_body", "A*=*", "A{}"},
                      ParseCase{"second_equals_cuts_value", "A*=*K=v1=v2,L=x", "A{K=v1;L=x;}"},
                      ParseCase{"item_without_equals", "A*=*JUNK,K=v", "A{K=v;}"},
                      ParseCase{"later_item_wins", "A*=*K=1,K=2", "A{K=2;}"},
                      ParseCase{"later_line_wins", "A*=*K=1,L=1\nA*=*K=2", "A{K=2;}"},
                      ParseCase{"carriage_return_stays", "A*=*K=v\r\n", "A{K=v\r;}"},
                      ParseCase{"empty_value_kept", "A*=*LEGEND.en=", "A{LEGEND.en=;}"},
                      ParseCase{"code_taken_exactly", " a b*=*K=v", " a b{K=v;}"},
                      ParseCase{"separator_overlapping_equals", "A*=*=*K=v", "A{=*K;}"}),
    [](const auto& c) { return std::string(c.param.name); });

// The code before the separator overrides a DEFINITION_CODE among the items, and a line coded
// "default" cannot replace the built-in unknown card.
TEST(CardParse, DefinitionCodeIsTheLineCodeAndDefaultIsTheUnknownCard) {
    const CardTable table = parseCardCatalogue(
        "CRE-WOLF*=*DEFINITION_CODE=FAKE,TYPE=3\ndefault*=*TYPE=2,NAME.en=Mine\n");
    EXPECT_EQ(table.at("CRE-WOLF")->get("DEFINITION_CODE"), "CRE-WOLF");
    const auto& fallback = *table.at("default");
    EXPECT_EQ(fallback.get("DEFINITION_CODE"), "UNKNOWN");
    EXPECT_EQ(fallback.get("NAME.en"), "Unknown");
    EXPECT_EQ(fallback.get("TYPE"), "3");
}

TEST(CardParse, AbsentKeyIsNotAnEmptyValue) {
    const CardTable table = parseCardCatalogue("A*=*LEGEND.en=");
    const auto& card = *table.at("A");
    EXPECT_EQ(card.get("LEGEND.en"), std::optional<std::string_view>(""));
    EXPECT_EQ(card.get("LEGEND.es"), std::nullopt);
    // The fallback passed to value is used because the key is absent; the lookup of LEGEND.en
    // above shows that a present key may hold an empty text.
    EXPECT_EQ(card.value("LEGEND.es", "none"), "none");
}

TEST(CardParse, SkillPairsAfterAGapAreKeptForReadersToStopAt) {
    const CardTable table = parseCardCatalogue(
        "A*=*SKILLCODE[0]=S0,SKILLVALUE[0]=1,SKILLCODE[1]=S1,SKILLVALUE[1]=2,"
        "SKILLCODE[3]=S3,SKILLVALUE[3]=4");
    const auto& card = *table.at("A");
    // Reads as a card's reader does, by rising index until one is absent. 0 and 1 are there and 2
    // is not, so the count stops at 2 and pair 3 is never reached.
    int read = 0;
    while (card.has("SKILLCODE[" + std::to_string(read) + "]")) ++read;
    EXPECT_EQ(read, 2);
}

struct VersionCase {
    const char* name;
    std::string_view a;
    std::string_view b;
    bool same;
};

void PrintTo(const VersionCase& c, std::ostream* os) {
    *os << c.name;
}

class CardVersionTest : public ::testing::TestWithParam<VersionCase> {};

TEST_P(CardVersionTest, ComparesWithoutTheFirstLineFeedOnly) {
    EXPECT_EQ(sameCardsVersion(GetParam().a, GetParam().b), GetParam().same);
    // The same pair with its sides swapped, since the line feed may be on either one.
    EXPECT_EQ(sameCardsVersion(GetParam().b, GetParam().a), GetParam().same);
}

// One line feed, the first, is taken out of each side wherever it stands: "11\n7" becomes "117"
// and matches, "117\n\n" keeps a line feed and does not, and "117\r\n" keeps its carriage return.
INSTANTIATE_TEST_SUITE_P(
    Versions, CardVersionTest,
    ::testing::Values(VersionCase{"equal", "117", "117", true},
                      VersionCase{"line_feed_on_one", "117\n", "117", true},
                      VersionCase{"crlf_against_bare", "117\r\n", "117", false},
                      VersionCase{"second_line_feed_counts", "117\n\n", "117", false},
                      VersionCase{"line_feed_inside", "11\n7", "117", true},
                      VersionCase{"different", "117", "118", false},
                      VersionCase{"both_empty", "", "\n", true}),
    [](const auto& c) { return std::string(c.param.name); });

TEST(CardQuery, PercentEncodesEverythingButUnreserved) {
    // The encoding works on bytes, so the ñ becomes its two UTF-8 bytes, %C3%B1, and this source
    // must stay saved as UTF-8. A space becomes %20, not a plus sign.
    EXPECT_EQ(percentEncode("Linux 6.1.0-18&x=y/ñ~_"), "Linux%206.1.0-18%26x%3Dy%2F%C3%B1~_");
}

}  // namespace
}  // namespace vh
