/*
 * Pins down how APIPackage reads one server message into flags, a rule, and either parameters or
 * rows. The first letters choose the form: rc for an answer, exec for an event, col for a
 * collection, and anything else gives the empty package. Two tables run whole messages through all
 * the readers; the later tests cover what a table shows badly: fields moved across scan blocks,
 * storage that grows, the length guess, and packages that outlive their text.
 */
#include "api/APIPackage.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace vh {
namespace {

using Params = std::vector<std::pair<std::string, std::optional<std::string>>>;
using Columns = std::vector<std::string>;

// Builds strings of its own from the columns, so a whole row can be compared with an expected list
// and printed when it differs.
Columns columnsOf(const APIPackage::Row& row) {
    return Columns(row.begin(), row.end());
}

// Answers and events: the flags and the parameters a reader will look up.
// A parameter expected as nullopt must be absent, not empty.
struct AnswerCase {
    const char* name;
    std::string text;
    // nullopt means the message has no rule field at all, as in "rc"; "rc," has one that is empty.
    std::optional<std::string> rule;
    // Set by a pair that is exactly rc=true, and kept even when a later rc pair replaces the value
    // in the dictionary.
    bool rc;
    bool isExec;
    Params params;
    // The size of the whole dictionary, so a stray key fails the case even if `params` does not
    // list it. It differs from the length of `params` when absent keys are listed: the first case
    // names three and expects 2.
    size_t paramCount;
};

// The parameter text starts after the fourth comma and is cut at each ampersand. In
// rc,r,a,b,"k"=a"b"&" the pieces are "k"=a"b" and a lone quote. The key loses its first quote and
// becomes k", the value likewise becomes ab", and the lone quote has no equals sign, so it is
// skipped. That last step is why a closing quote after a trailing ampersand adds no parameter.
TEST(APIPackage, AnswersAndEventsReadTheirParameters) {
    // clang-format off
    const AnswerCase cases[] = {
        {"quoted pairs with trailing ampersands", R"(rc,player.getplayerinfo,x,y,"rc=true&nick=Bob&")", "player.getplayerinfo", true, false, {{"rc", "true"}, {"nick", "Bob"}, {"\"", std::nullopt}}, 2},
        {"event is read like an answer", R"(exec,duel.evt.invokerune,a,b,"id=7&card=C12")", "duel.evt.invokerune", false, true, {{"id", "7"}, {"card", "C12"}}, 2},
        {"commas inside values survive", R"(rc,r,a,b,"msg=one, two,three&x=1")", "r", false, false, {{"msg", "one, two,three"}, {"x", "1"}}, 2},
        {"empty value is not absent", R"(rc,r,a,b,"empty=&other=1&")", "r", false, false, {{"empty", ""}, {"missing", std::nullopt}}, 2},
        {"empty key is stored", R"(rc,r,a,b,"=v&")", "r", false, false, {{"", "v"}}, 1},
        {"piece without equals is skipped", R"(rc,r,a,b,"a=1&junk&b=2")", "r", false, false, {{"a", "1"}, {"b", "2"}, {"junk", std::nullopt}}, 2},
        {"value keeps only the text before its second equals", R"(rc,r,a,b,"a=b=c&")", "r", false, false, {{"a", "b"}}, 1},
        {"ampersand in a value starts a new pair", R"(rc,r,a,b,"msg=x&y=z&w")", "r", false, false, {{"msg", "x"}, {"y", "z"}}, 2},
        {"a repeated key keeps its last value", R"(rc,r,a,b,"k=1&k=2&")", "r", false, false, {{"k", "2"}}, 1},
        {"only the first quote of a key and of a value goes", R"(rc,r,a,b,"k"=a"b"&")", "r", false, false, {{"k\"", "ab\""}}, 1},
        {"closing quote without trailing ampersand", R"(rc,r,a,b,"nick=Ana")", "r", false, false, {{"nick", "Ana"}}, 1},
        {"rc stays true after a later rc pair", R"(rc,r,a,b,"rc=true&rc=false&")", "r", true, false, {{"rc", "false"}}, 1},
        {"rc other than exactly true", R"(rc,r,a,b,"rc=TRUE&")", "r", false, false, {{"rc", "TRUE"}}, 1},
        {"failed answer carries its error", R"(rc,login,a,b,"error=BAD_PASS&")", "login", false, false, {{"error", "BAD_PASS"}, {"rc", std::nullopt}}, 1},
        {"fewer than four commas: rule, no parameters", "rc,world.ping,abc", "world.ping", false, false, {}, 0},
        {"exactly four commas: empty parameter text", "rc,r,a,b,", "r", false, false, {}, 0},
        {"rc alone has no rule", "rc", std::nullopt, false, false, {}, 0},
        {"empty second field is an empty rule", "rc,", "", false, false, {}, 0},
        {"only the first two letters decide", R"(rcx,r,a,b,"k=v")", "r", false, false, {{"k", "v"}}, 1},
        {"multi-byte letters pass untouched", "rc,r,a,b,\"nick=J\xC3\xBAlia&\"", "r", false, false, {{"nick", "J\xC3\xBAlia"}}, 1},
    };
    // clang-format on
    for (const auto& c : cases) {
        // Names the case in each failure below, since all cases share the same lines.
        SCOPED_TRACE(c.name);
        APIPackage p(c.text);
        EXPECT_EQ(p.rule(), c.rule);
        EXPECT_EQ(p.rc(), c.rc);
        EXPECT_EQ(p.isExec(), c.isExec);
        // The collection readers must give their empty answers on answers and events: no total
        // (-1), no rows, and null for a row.
        EXPECT_FALSE(p.isCollection());
        EXPECT_EQ(p.totalCollectionCount(), -1);
        EXPECT_EQ(p.getRowCnt(), 0);
        EXPECT_EQ(p.getRow(0), nullptr);
        for (const auto& [key, value] : c.params) {
            EXPECT_EQ(p.getParam(key), value) << "key " << key;
            // Both readers must agree that an empty value is present, so the expected value
            // decides both checks.
            EXPECT_EQ(p.hasParam(key), value.has_value()) << "key " << key;
        }
        EXPECT_EQ(p.getDictionary().size(), c.paramCount);
    }
}

struct CollectionCase {
    const char* name;
    std::string text;
    std::optional<std::string> rule;
    // The total the header announces, or -1 without a header. It is independent of the rows that
    // came: the first case announces 25 and carries two.
    int32_t total;
    // {} expects no rows, while {{}} expects one row without columns.
    std::vector<Columns> rows;
};

// The text is cut at each @@@, and what follows the last one is dropped. If the sixth field of the
// first piece is exactly 0, that piece is a header whose seventh field is the total; otherwise it
// is a row. A row's columns start after its sixth comma, and each column loses its first two
// quotes, so "say "hi" becomes say hi". In x@@@@1,2,3,4,5,6,y the fourth at sign falls into the
// next row's first field, which is not a column, so y is read as usual.
TEST(APIPackage, CollectionsReadTheirRows) {
    // clang-format off
    const CollectionCase cases[] = {
        {"header then rows", R"(col,cards.list,a,b,c,0,25@@@1,2,3,4,5,6,"C1","3"@@@1,2,3,4,5,6,"C2","1"@@@)", "cards.list", 25, {{"C1", "3"}, {"C2", "1"}}},
        {"no header: the first piece is a row", R"(col,cards.list,a,b,c,1,"x"@@@1,2,3,4,5,6,"y"@@@)", "cards.list", -1, {{"x"}, {"y"}}},
        {"header mark must be exactly 0", R"(col,r,a,b,c,00,9@@@)", "r", -1, {{"9"}}},
        {"header total read as a number cut toward zero", "col,r,a,b,c,0,12.7@@@", "r", 12, {}},
        {"header total missing gives 0", "col,r,a,b,c,0@@@", "r", 0, {}},
        {"header total non-numeric gives 0", "col,r,a,b,c,0,many@@@", "r", 0, {}},
        {"text after the last separator is never a row", R"(col,r,a,b,c,0,2@@@1,2,3,4,5,6,"a"@@@1,2,3,4,5,6,"b")", "r", 2, {{"a"}}},
        {"no separator at all: no rows", R"(col,r,a,b,c,0,5)", "r", 5, {}},
        {"no separator and no header: no rows", R"(col,r,a,b,c,1,"x")", "r", -1, {}},
        {"two separators in a row give an empty row", "col,r,a,b,c,0,2@@@@@@", "r", 2, {{}}},
        {"a short piece gives a row without columns", "col,r,a,b,c,0,2@@@1,2@@@", "r", 2, {{}}},
        {"rows may differ in length", R"(col,r,a,b,c,0,2@@@1,2,3,4,5,6,"a"@@@1,2,3,4,5,6,"a","b","c"@@@)", "r", 2, {{"a"}, {"a", "b", "c"}}},
        {"a third quote in a column stays", R"(col,r,a,b,c,0,1@@@1,2,3,4,5,6,"say "hi"@@@)", "r", 1, {{"say hi\""}}},
        {"quotes anywhere in a column", R"(col,r,a,b,c,0,1@@@1,2,3,4,5,6,a"b"c,"ab"c,a"bc",ab",""x,"@@@)", "r", 1, {{"abc", "abc", "abc", "ab", "x", ""}}},
        {"a separator inside quotes still ends the row", R"(col,r,a,b,c,0,2@@@1,2,3,4,5,6,"a@@@b"@@@)", "r", 2, {{"a"}, {}}},
        {"four at signs: the separator is the first three", "col,r,a,b,c,0,2@@@1,2,3,4,5,6,x@@@@1,2,3,4,5,6,y@@@", "r", 2, {{"x"}, {"y"}}},
        {"an unquoted column comes out as it is", "col,r,a,b,c,0,1@@@1,2,3,4,5,6,plain,@@@", "r", 1, {{"plain", ""}}},
        {"an at sign alone among a later row's first fields", R"(col,r,a,b,c,0,2@@@1,2,3,4,5,6,"a"@@@1,2@x,4,5,6,7,"b"@@@)", "r", 2, {{"a"}, {"b"}}},
        {"a short row between long ones", R"(col,r,a,b,c,0,3@@@1,2,3,4,5,6,"a"@@@1,2@@@1,2,3,4,5,6,"b"@@@)", "r", 3, {{"a"}, {}, {"b"}}},
        {"a bare col has no rule and no rows", "col", std::nullopt, -1, {}},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        APIPackage p(c.text);
        EXPECT_TRUE(p.isCollection());
        EXPECT_FALSE(p.isExec());
        EXPECT_FALSE(p.rc());
        EXPECT_EQ(p.rule(), c.rule);
        EXPECT_EQ(p.totalCollectionCount(), c.total);
        // Fatal, because the loop below uses the package's row count to index the expected rows.
        ASSERT_EQ(p.getRowCnt(), static_cast<int>(c.rows.size()));
        for (int i = 0; i < p.getRowCnt(); ++i) {
            ASSERT_NE(p.getRow(i), nullptr);
            EXPECT_EQ(columnsOf(*p.getRow(i)), c.rows[static_cast<size_t>(i)]) << "row " << i;
        }
        // One past the last row and a negative index must both give null.
        EXPECT_EQ(p.getRow(p.getRowCnt()), nullptr);
        EXPECT_EQ(p.getRow(-1), nullptr);
        EXPECT_TRUE(p.getDictionary().empty());
    }
}

// The rows are scanned in blocks of bytes, a few blocks at a time, and the
// last few bytes alone: a field and its quotes read the same whether they
// sit inside one block or straddle two, or the end of a run of blocks, so
// every layout byte is moved across those edges by padding in front of it.
TEST(APIPackage, ColumnsReadTheSameWhereverTheyFallInTheScan) {
    // Each step shifts all that follows the padding by one byte. The padding is also used as a
    // column, quoted and unquoted, and as a piece without commas, so long fields and long
    // comma-free runs are scanned too.
    for (size_t pad = 0; pad <= 600; ++pad) {
        SCOPED_TRACE(pad);
        const std::string padding(pad, 'p');
        // Four rows: every quote form after an unquoted padding; the padding in quotes; the bare
        // padding, which has no six commas and so no columns; and one with three quotes, of which
        // the last stays. The third row ends in four at signs, so the fourth row starts with a
        // stray one. At pad 0 the paddings vanish and the same four rows must come out.
        const std::string text = "col,r,a,b,c,0,3@@@1,2,3,4,5,6," + padding +
                                 R"(,"say "hi",a"b"c,"ab"c,a"bc",ab",""x,"q",plain@@@)" +
                                 "1,2,3,4,5,6,\"" + padding + "\"@@@" + padding + "@@@@" +
                                 "1,2,3,4,5,6,\"" + padding + "\"\"@@@";
        APIPackage p(text);
        // Fatal, because the row pointers are dereferenced without a check from here on.
        ASSERT_EQ(p.getRowCnt(), 4);
        EXPECT_EQ(columnsOf(*p.getRow(0)),
                  (Columns{padding, "say hi\"", "abc", "abc", "abc", "ab", "x", "q", "plain"}));
        EXPECT_EQ(columnsOf(*p.getRow(1)), Columns{padding});
        EXPECT_EQ(columnsOf(*p.getRow(2)), Columns{});
        EXPECT_EQ(columnsOf(*p.getRow(3)), Columns{padding + "\""});
    }
}

// Room for columns is made from the first row, so rows that hold many
// more make it grow under the columns already read, which must read the
// same afterwards.
TEST(APIPackage, ColumnsSurviveLaterRowsHoldingManyMore) {
    // One row of a single column, then 40 rows of 30: 1201 columns where the first row suggests
    // about one for each row.
    std::string text = "col,r,a,b,c,0,41@@@1,2,3,4,5,6,first@@@";
    for (int row = 0; row < 40; ++row) {
        text += "1,2,3,4,5,6";
        for (int column = 0; column < 30; ++column) {
            // Each value names its own place, such as 3.7 for row 3, column 7, so a shifted or
            // overwritten column shows up in the comparison.
            text += ",\"" + std::to_string(row) + "." + std::to_string(column) + "\"";
        }
        text += "@@@";
    }
    APIPackage p(text);
    ASSERT_EQ(p.getRowCnt(), 41);
    EXPECT_EQ(columnsOf(*p.getRow(0)), Columns{"first"});
    for (int row = 0; row < 40; ++row) {
        // Moved on by one, since row 0 of the package is the short first row.
        const APIPackage::Row& columns = *p.getRow(row + 1);
        ASSERT_EQ(columns.size(), 30u);
        for (int column = 0; column < 30; ++column) {
            EXPECT_EQ(columns[static_cast<size_t>(column)],
                      std::to_string(row) + "." + std::to_string(column));
        }
    }
}

// The likely length of a message from its start is a guess for sizing a
// buffer: it comes only from a collection header and enough rows, and for
// alike rows it lands at or a little past the whole.
TEST(APIPackage, LikelyLengthComesFromACollectionsHeaderAndFirstRows) {
    // Each row is 25 bytes, so the start holds 250 bytes of rows. The header is 20 bytes and
    // announces 100 rows, which makes the whole 20 + 2500 = 2520 bytes, and the guess may be
    // anything from there to 3150.
    std::string rows;
    for (int i = 0; i < 10; ++i) rows += R"(1,2,3,4,5,6,"name","3"@@@)";
    const std::string header = "col,r,a,b,c,0,100@@@";
    const size_t whole = header.size() + rows.size() * 10;
    const size_t likely = APIPackage::likelyLength(header + rows);
    EXPECT_GE(likely, whole);
    EXPECT_LE(likely, whole + whole / 4);

    // Zero stands for no guess. The cases about the mark and the total carry the same ten rows as
    // above, so only the header can be the reason for it. An unfinished header gives none either,
    // as its 10 may still become 100.
    const struct {
        const char* name;
        std::string start;
    } unknown[] = {
        {"an answer", "rc,r,0,0,a=1&b=2"},
        {"no header mark", "col,r,a,b,c,1,100@@@" + rows},
        {"a header without rows", header},
        {"too few rows to tell", header + R"(1,2,3,4,5,6,"x"@@@)"},
        {"a total of none", "col,r,a,b,c,0,0@@@" + rows},
        {"a negative total", "col,r,a,b,c,0,-5@@@" + rows},
        {"a header still unfinished", "col,r,a,b,c,0,10"},
    };
    for (const auto& c : unknown) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(APIPackage::likelyLength(c.start), 0u);
    }
}

// A package is read long after its text arrived, and screens keep copies:
// every way of keeping one must leave all its texts readable once the text
// it was built from, and the package it came from, are gone. The texts are
// long and some lost a quote from their middle, so neither a short-string
// buffer nor a view of the message can hide a dangling read.
TEST(APIPackage, KeptPackagesStayValidWhenTheirSourceIsGone) {
    // Longer than the buffer common string implementations keep inside the object, so the text
    // lies on the heap, where a stale view would show.
    const std::string longName(64, 'n');
    // The value of mid has a quote in its middle, so the expected xy is not one unbroken stretch
    // of the message and has to be put together somewhere the package keeps alive.
    auto answerText = [&] {
        return R"(rc,player.getplayerinfo,a,b,"rc=true&nick=)" + longName + R"(&mid=x"y&empty=&")";
    };
    // The second column, a"b"c, loses two inner quotes, so here too abc does not appear as such in
    // the message.
    auto collectionText = [&] {
        return R"(col,cards.list,a,b,c,0,2@@@1,2,3,4,5,6,")" + longName +
               R"(",a"b"c@@@1,2,3,4,5,6,"C2"@@@)";
    };
    // The text is overwritten at its old length before it is freed, so a package still looking at
    // it would read # signs and fail plainly, not by chance read the right bytes from freed
    // memory.
    auto built = [](std::string text) {
        auto owner = std::make_unique<std::string>(std::move(text));
        APIPackage p(*owner);
        owner->assign(owner->size(), '#');  // the arrival's bytes are reused
        return p;
    };
    // The local message goes out of scope on return, so the package must itself hold on to
    // whatever it reads from.
    auto shared = [](std::string text) {
        ReplyText message(std::move(text));
        return APIPackage(message);
    };
    struct Keeping {
        const char* name;
        std::function<APIPackage(std::string)> keep;
    };
    const Keeping ways[] = {
        {"built from a text that is then overwritten", built},
        {"built from a shared message that is then dropped", shared},
        {"copied, original destroyed",
         [&](std::string text) {
             auto original = std::make_unique<APIPackage>(built(std::move(text)));
             APIPackage copy(*original);
             // The original is destroyed before the copy is handed back, so a copy that still
             // points into it cannot pass.
             original.reset();
             return copy;
         }},
        {"moved from",
         [&](std::string text) {
             APIPackage source = built(std::move(text));
             APIPackage target(std::move(source));
             return target;
         }},
        {"copy-assigned over another package, original destroyed",
         [&](std::string text) {
             // The target first holds a parameter k, which none of the new texts have; finding it
             // later would mean that the old contents survived the assignment.
             APIPackage target = built("rc,old,a,b,\"k=v&\"");
             {
                 APIPackage source = shared(std::move(text));
                 // The source dies at the end of this block, before the target is read.
                 target = source;
             }
             return target;
         }},
        {"move-assigned over another package",
         [&](std::string text) {
             // The target starts as a collection, so when an answer is moved over it, the change
             // of form is tested as well, and its old row must not be left among the new ones.
             APIPackage target = built("col,old,a,b,c,0,1@@@1,2,3,4,5,6,\"z\"@@@");
             target = shared(std::move(text));
             return target;
         }},
        {"assigned to itself",
         [&](std::string text) {
             APIPackage p = built(std::move(text));
             const APIPackage& same = p;
             // Both sides are the same object here, so an assignment that let go of its old text
             // before taking the new one would lose it.
             p = same;
             return p;
         }},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.name);
        // Every way of keeping is tried on both forms, since parameters and rows are read back
        // through different calls.
        const APIPackage answer = way.keep(answerText());
        EXPECT_EQ(answer.rule(), "player.getplayerinfo");
        EXPECT_TRUE(answer.rc());
        EXPECT_EQ(answer.getParam("nick"), longName);
        EXPECT_EQ(answer.getParam("mid"), "xy");
        EXPECT_EQ(answer.getParam("empty"), "");
        EXPECT_EQ(answer.getParam("k"), std::nullopt);
        // These are rc, nick, mid and empty; the closing quote after the last ampersand is no
        // pair.
        EXPECT_EQ(answer.getDictionary().size(), 4u);

        const APIPackage collection = way.keep(collectionText());
        EXPECT_EQ(collection.rule(), "cards.list");
        EXPECT_EQ(collection.totalCollectionCount(), 2);
        ASSERT_EQ(collection.getRowCnt(), 2);
        EXPECT_EQ(columnsOf(*collection.getRow(0)), (Columns{longName, "abc"}));
        EXPECT_EQ(columnsOf(*collection.getRow(1)), Columns{"C2"});
        EXPECT_EQ(collection.getParam("k"), std::nullopt);
    }
}

// Inside a collection, rc=true is just a column's text: it must not set the flag or become a
// parameter. The key is asked for with and without a leading quote, because a parser that took the
// row for pairs might have kept the quote.
TEST(APIPackage, CollectionHasNoParametersEvenWhenItsRowsLookLikePairs) {
    APIPackage p(R"(col,r,a,b,c,0,1@@@1,2,3,4,5,6,"rc=true"@@@)");
    EXPECT_FALSE(p.rc());
    EXPECT_EQ(p.getParam("rc"), std::nullopt);
    EXPECT_EQ(p.getParam("\"rc"), std::nullopt);
    ASSERT_EQ(p.getRowCnt(), 1);
    EXPECT_EQ(columnsOf(*p.getRow(0)), Columns{"rc=true"});
}

// A default package is the empty one too.
TEST(APIPackage, TextOfNoKnownFormGivesTheEmptyPackage) {
    // Near misses of the three forms: cut short, led by a space or a zero byte, or with a capital
    // letter. The last text is built with its length, since a plain literal would end at its
    // leading zero byte and become the empty string.
    const std::vector<std::string> texts = {"",
                                            "r",
                                            "ex",
                                            "exe,r,a,b,\"k=v\"",
                                            " rc,r,a,b,\"k=v\"",
                                            "co,r",
                                            "Rc,r,a,b,\"rc=true\"",
                                            std::string("\0rc,r", 5)};
    // The default package goes through the same checks as the parsed ones, so the two cannot drift
    // apart.
    std::vector<std::pair<std::string, APIPackage>> packages = {{"default", APIPackage()}};
    for (const auto& text : texts) packages.emplace_back(text, APIPackage(text));
    for (const auto& [text, p] : packages) {
        SCOPED_TRACE(text);
        EXPECT_EQ(p.rule(), std::nullopt);
        EXPECT_FALSE(p.rc());
        EXPECT_FALSE(p.isExec());
        EXPECT_FALSE(p.isCollection());
        EXPECT_EQ(p.totalCollectionCount(), -1);
        EXPECT_TRUE(p.getDictionary().empty());
        EXPECT_EQ(p.getRowCnt(), 0);
        EXPECT_EQ(p.getRow(0), nullptr);
    }
}

}  // namespace
}  // namespace vh
